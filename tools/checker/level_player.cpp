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

// The level is given to the game as levels 1 and 2: clearing level 1 starts
// level 2, which must load for the score to stand.
void WriteLevels(const std::string& folder, const lvl::LevelRecord& level) {
  fs::create_directories(folder + "/Levels");
  std::string reason;
  for (int n : {1, 2})
    if (!lvl::WriteLevelFile(folder + "/Levels/" + lvl::LevelFileName(n), level, reason))
      throw std::runtime_error("cannot write a level file: " + reason);
}

}  // namespace

LevelPlayer::LevelPlayer(const lvl::LevelRecord& level, const std::string& pictures) : folder_(MakeFolder()) {
  levelCells_ = level.cells;
  WriteLevels(folder_, level);
  std::error_code ec;
  if (!pictures.empty() && fs::is_directory(pictures, ec))
    fs::create_directory_symlink(fs::absolute(pictures), folder_ + "/Pictures", ec);
  host_.budgetMs = 0x7FFFFFFF;
  game_ = std::make_unique<glinto::Game>(host_, folder_);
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
  host_.effects.clear();
}

Outcome LevelPlayer::Tick(Input in, bool timed) {
  glinto::Game& g = *game_;
  glinto::GameState& s = g.s;
  if (timed) {
    // As the main loop: handle events (the bonus timer) until the tick is due.
    g.ui.PumpUntil(s.LastTick + std::uint32_t(s.SpeedDelay));
    s.LastTick = host_.Ticks();
  } else {
    host_.now = kClockBase;
    // Points never reach an extra life within one tick from nothing, so a
    // lost life shows as Lives going down.
    s.Score = 0;
    s.ExtraLives = 0;
  }
  const std::int16_t lives = s.Lives;
  const std::int16_t extra = s.ExtraLives;
  // Down stays held, as for the level starts the tick may reach.
  glinto::TickInput sample;
  sample.left = in == Input::Left;
  sample.right = in == Input::Right;
  sample.go = true;
  glinto::GameTick(g, sample);
  host_.effects.clear();

  if (s.Level != 1) {
    drawn_ = levelCells_;  // the next level start drew the level afresh
    return Outcome::Cleared;
  }
  if (s.Lives - (s.ExtraLives - extra) < lives) {
    drawn_ = levelCells_;
    return Outcome::Died;
  }
  // Removed bricks are erased from the back buffer as they go.
  drawn_ = GridCells();
  return Outcome::Playing;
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
  s.BricksLeft = 0;
  s.FinalBricksLeft = 0;
  for (int row = 0; row < lvl::kRows; ++row)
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
}

}  // namespace check
