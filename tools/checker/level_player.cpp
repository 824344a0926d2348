#include "tools/checker/level_player.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "game/levels/level_start.h"
#include "game/play/play.h"

namespace check {

namespace fs = std::filesystem;

namespace {

std::string MakeFolder() {
  std::string tmpl = (fs::temp_directory_path() / "glinto-check-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  return tmpl;
}

// The level is given to the game as level 1, the only one it can find: the
// attempt ends before the game would look for another.
void WriteLevel(const std::string& folder, const lvl::LevelRecord& level) {
  fs::create_directories(folder + "/Levels");
  std::string reason;
  if (!lvl::WriteLevelFile(folder + "/Levels/" + lvl::LevelFileName(1), level, reason))
    throw std::runtime_error("cannot write a level file: " + reason);
}

}  // namespace

void PlayerHost::PlayEffect(const std::string& path) {
  // Both sounds always play: the game opens the sound gate for the first and
  // never holds back the second.
  if (path == endLevelSound) throw AttemptEnded{Outcome::Cleared};
  if (path == deathSound) throw AttemptEnded{Outcome::Died};
  TestHost::PlayEffect(path);
}

LevelPlayer::LevelPlayer(const lvl::LevelRecord& level, const std::string& pictures) : folder_(MakeFolder()) {
  levelCells_ = level.cells;
  WriteLevel(folder_, level);
  std::error_code ec;
  if (!pictures.empty() && fs::is_directory(pictures, ec))
    fs::create_directory_symlink(fs::absolute(pictures), folder_ + "/Pictures", ec);
  host_.budgetMs = 0x7FFFFFFF;
  game_ = std::make_unique<glinto::Game>(host_, folder_);
  game_->drawFrames = false;
  host_.endLevelSound = game_->Path(glinto::EffectFile(glinto::kEndLevelSound));
  host_.deathSound = game_->Path(glinto::EffectFile(glinto::kDeathSound));
  // The player holds Down throughout: every level start returns at once,
  // and Up (the pause) is never pressed.
  host_.SetHeld(ui::Key::Down, true);
  Start();
}

LevelPlayer::~LevelPlayer() {
  game_.reset();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

void LevelPlayer::Start() {
  glinto::GameState& s = game_->s;
  host_.now = kClockBase;
  host_.startedAt = kClockBase;
  s.Mode = 2;
  s.SpeedDelay = 13;
  s.PracticeMode = 0;
  s.Level = 1;
  s.Lives = kLives;
  s.Score = 0;
  s.ExtraLives = 0;
  s.HiScore = 0;
  glinto::StartLevel(*game_, 1);
  s.LastTick = host_.Ticks();
  drawn_ = levelCells_;
  gridDrawn_ = s.GridBytes;
  host_.effects.clear();
  ended_ = false;
}

Outcome LevelPlayer::Tick(Input in, bool timed) {
  if (ended_) Start();
  glinto::Game& g = *game_;
  glinto::GameState& s = g.s;
  if (timed) {
    // As the main loop: handle events (the bonus timer) until the tick is due.
    g.ui.PumpUntil(s.LastTick + std::uint32_t(s.SpeedDelay));
    s.LastTick = host_.Ticks();
  } else {
    host_.now = kClockBase;
    // Points never change the ball's way; kept from growing over millions of
    // ticks, they never pay an extra life either.
    s.Score = 0;
    s.ExtraLives = 0;
    s.Lives = kLives;
  }
  // Down stays held, as for the level starts the tick may reach.
  glinto::TickInput sample;
  sample.left = in == Input::Left;
  sample.right = in == Input::Right;
  sample.go = true;
  Outcome out = Outcome::Playing;
  try {
    glinto::GameTick(g, sample);
  } catch (const PlayerHost::AttemptEnded& end) {
    out = end.outcome;
    ended_ = true;
  }
  host_.effects.clear();
  // Removed bricks are erased from the back buffer as they go; a death
  // brick's cell is still set when the attempt stops at its sound.
  if (s.GridBytes != gridDrawn_) {
    drawn_ = GridCells();
    gridDrawn_ = s.GridBytes;
  }
  return out;
}

BallState LevelPlayer::Ball() const {
  const glinto::GameState& s = game_->s;
  return {s.BallX, s.BallY, s.BallDY, s.BallStepX, s.PushDX, s.PushTicks, s.BallColour, game_->main.iKey.visible};
}

Cells LevelPlayer::GridCells() const {
  Cells c{};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col)
      c[std::size_t(col + lvl::kColumns * row)] = game_->s.Grid(col, row);
  return c;
}

bool LevelPlayer::GridChanged() {
  if (game_->s.GridBytes == gridSeen_) return false;
  gridSeen_ = game_->s.GridBytes;
  return true;
}

void LevelPlayer::Restore(const BallState& b, const Cells& cells) {
  glinto::Game& g = *game_;
  glinto::GameState& s = g.s;
  s.BallX = b.x;
  s.BallY = b.y;
  s.BallDY = b.dy;
  s.BallStepX = b.stepX;
  s.PushDX = b.pushDX;
  s.PushTicks = b.pushTicks;
  s.BallColour = b.colour;
  g.main.iKey.visible = b.key;
  // Most moments restored hold the cells of the one before: the grid, the
  // counts and the back buffer then stand as they are.
  const bool same = s.GridBytes == gridDrawn_ && drawn_ == cells;
  if (!same) {
    s.BricksLeft = 0;
    s.FinalBricksLeft = 0;
  }
  for (int row = 0; row < lvl::kRows && !same; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::size_t i = std::size_t(col + lvl::kColumns * row);
      const std::uint8_t code = cells[i];
      s.SetGrid(col, row, code);
      if (code >= lvl::kWhite && code <= lvl::kBlue) ++s.BricksLeft;
      else if (code == lvl::kGem) ++s.FinalBricksLeft;
      if (drawn_[i] != code) {
        glinto::DrawBrick(g, g.main.iTemp, 32 * col, 16 * row, code);
        drawn_[i] = code;
      }
    }
  s.Level = 1;
  s.Lives = kLives;
  s.Mode = 2;
  ended_ = false;
  gridSeen_ = s.GridBytes;
  gridDrawn_ = s.GridBytes;
}

}  // namespace check
