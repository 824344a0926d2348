#include "tests/faults/game_driver.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/scores/hiscores_window.h"
#include "game/shell/shell.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// From the sanitizer's runtime; gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace gamedrive {

using glinto::GameState;

// ---- PlayHost ------------------------------------------------------------------

void PlayHost::Learn(const std::string& folder) {
  numbers_.clear();
  for (int n = 0; n < 13; ++n) numbers_[folder + "/" + glinto::EffectFile(n)] = n;
}

void PlayHost::PlayEffect(const std::string& path) {
  const auto it = numbers_.find(path);
  const int n = it == numbers_.end() ? -1 : it->second;
  if (n >= 0) ++effectCount[std::size_t(n)];
  if (onEffect) onEffect(n);
}

ui::KeySample PlayHost::TakeKeys() {
  if (onWaitForKey) onWaitForKey();
  return TestHost::TakeKeys();
}

bool PlayHost::WaitEvent(ui::Event& ev, std::uint32_t until) {
  if (onWait) onWait();
  return TestHost::WaitEvent(ev, until);
}

bool PlayHost::Sleep(std::uint32_t until) {
  if (onSleep) onSleep();
  return TestHost::Sleep(until);
}

// ---- Checker -------------------------------------------------------------------

int PointsOf(std::uint8_t code) {
  if (code >= lvl::kWhite && code <= lvl::kBlue) return 3;
  switch (code) {
    case lvl::kKey: return 25;
    case lvl::kLock: return 50;
    case lvl::kGem: return 100;
    default: return 0;
  }
}

namespace {

std::array<std::uint8_t, 80> GridNow(const GameState& s) {
  std::array<std::uint8_t, 80> cells{};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) cells[std::size_t(col + 8 * row)] = s.play.Grid(col, row);
  return cells;
}

std::string Say(const char* what, long got, long want) {
  return std::string(what) + " is " + std::to_string(got) + ", expected " + std::to_string(want);
}

}  // namespace

Checker::Checker(glinto::Game& g, PlayHost& host) : g_(g), host_(host) {
  host_.onEffect = [this](int n) { OnEffect(n); };
  host_.onWaitForKey = [this] { OnWaitForKey(); };
}

void Checker::GameStarting() {
  const GameState& s = g_.s;
  practice_ = s.play.PracticeMode != 0;
  score_ = 0;
  lives_ = 5;
  // A practice game keeps counting the extra lives of the games before it.
  extraLives_ = practice_ ? s.play.ExtraLives : 0;
  broken_.clear();
  LevelStarting();
}

void Checker::LevelStarting() { reloadComing_ = true; }

void Checker::Carried(std::int32_t score, int extraLives) {
  score_ = score;
  extraLives_ = extraLives;
}

void Checker::Settle() {
  const auto now = GridNow(g_.s);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == seen_[i]) continue;
    if (now[i] != 0 && broken_.empty())
      broken_ = "cell " + std::to_string(i) + " changed from " + std::to_string(seen_[i]) + " to " +
                std::to_string(now[i]) + " outside a level start";
    score_ += PointsOf(seen_[i]);
    ++tally.bricks;
  }
  seen_ = now;
}

void Checker::OnWaitForKey() {
  if (!reloadComing_) return;
  // The level has just been loaded: what went before is no longer in the grid.
  const GameState& s = g_.s;
  seen_ = GridNow(s);
  reloadComing_ = false;
  ++tally.levelStarts;
  startOnBrick_ = false;
  for (int dx : {0, 9})
    for (int dy : {0, 9}) startOnBrick_ = startOnBrick_ || s.play.Grid((s.play.BallX + dx) / 32, (s.play.BallY + dy) / 16) != 0;
  tally.startsOnBricks += startOnBrick_;
}

void Checker::OnEffect(int n) {
  if (g_.s.Mode != 2) return;
  Settle();
  switch (n) {
    case glinto::kBonusSound:
      score_ += 10;  // AddScore(10) follows the sound of each step
      ++tally.bonusSteps;
      break;
    case glinto::kDeathSound:
      // A life goes (a practice game starts from nothing) and the level
      // restarts, unless that was the last life.
      ++tally.deaths;
      if (practice_) score_ = 0;
      else --lives_;
      reloadComing_ = true;
      break;
    case glinto::kNewLiveSound:
      ++tally.extraLives;
      ++extraLives_;
      if (practice_) score_ = 0;
      else ++lives_;
      break;
    case glinto::kEndLevelSound:
      ++tally.levelEnds;
      if (practice_) score_ = 0;
      reloadComing_ = true;
      break;
    default:
      break;
  }
}

std::string Checker::AfterTick() {
  const GameState& s = g_.s;
  const glinto::MainWindow& w = g_.main;
  if (!broken_.empty()) return broken_;
  if (s.Mode != 2) return {};
  Settle();
  if (!broken_.empty()) return broken_;
  if (!startOnBrick_ && (s.play.BallX < 0 || s.play.BallX > 246 || s.play.BallY < 0 || s.play.BallY > 150))
    return "ball outside the playfield at " + std::to_string(s.play.BallX) + ", " + std::to_string(s.play.BallY);
  if ((s.play.BallX & 1) || (s.play.BallY & 1)) return "ball on an odd pixel";  // the walls would never meet it
  if (s.play.BallDY != 2 && s.play.BallDY != -2) return Say("BallDY", s.play.BallDY, 2);
  if (s.play.BallStepX != 2 && s.play.BallStepX != -2) return Say("BallStepX", s.play.BallStepX, 2);
  if (s.play.PushTicks < 0 || s.play.PushTicks > 3) return Say("PushTicks", s.play.PushTicks, 3);
  if (s.play.BallColour < 1 || s.play.BallColour > 5) return Say("BallColour", s.play.BallColour, 1);

  int bricks = 0, gems = 0;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t code = s.play.Grid(col, row);
      bricks += code >= lvl::kWhite && code <= lvl::kBlue;
      gems += code == lvl::kGem;
    }
  if (s.play.BricksLeft != bricks) return Say("BricksLeft", s.play.BricksLeft, bricks);
  if (s.play.FinalBricksLeft != gems) return Say("FinalBricksLeft", s.play.FinalBricksLeft, gems);
  for (int c = -1; c <= 8; ++c)
    if (s.play.Grid(c, -1) != 0 || s.play.Grid(c, 10) != 0) return "the grid's border is not empty";
  for (int r = -1; r <= 10; ++r)
    if (s.play.Grid(-1, r) != 0 || s.play.Grid(8, r) != 0) return "the grid's border is not empty";

  if (s.play.Score != score_) return Say("Score", s.play.Score, long(score_));
  if (!practice_ && s.play.HiScore < s.play.Score) return Say("HiScore", s.play.HiScore, s.play.Score);
  if (s.play.ExtraLives != extraLives_) return Say("ExtraLives", s.play.ExtraLives, extraLives_);
  if (!practice_) {
    if (s.play.Lives != lives_) return Say("Lives", s.play.Lives, lives_);
    if (s.play.Lives <= 0) return Say("Lives in a running game", s.play.Lives, 1);
  }
  const int bar = w.iBonusBar.rect.w;
  if (bar < 2 || bar > 122 || (bar & 1)) return Say("the bonus bar", bar, 122);
  return {};
}

std::string Checker::AfterGame() {
  const GameState& s = g_.s;
  if (s.Mode != 1) return Say("Mode after the game", s.Mode, 1);
  if (s.play.Score != 0) return Say("Score after the game", s.play.Score, 0);
  if (s.play.PracticeMode != 0) return "still in practice after the game";
  if (!tableReachesDisk) return {};
  std::ifstream f(g_.Path(glinto::kHiScoresFile), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (glinto::DecodeHiScores(bytes) != s.HiScoreTable) return "HiScores.DAT does not hold the table shown";
  return {};
}

// ---- Driver --------------------------------------------------------------------

Driver::Driver(glinto::Game& g, PlayHost& host) : checker(g, host), g_(g), host_(host) {
  host_.Learn(g.folder);
  // The player at the high-score table: a name when asked, then OK.
  host_.onWait = [this] {
    if (answered_ || !g_.frmHiScores || g_.ui.TopForm() != g_.frmHiScores.get()) return;
    auto& form = static_cast<glinto::HiScoresWindow&>(*g_.frmHiScores);
    const std::uint32_t at = host_.Ticks();
    if (form.tName.visible) {
      host_.TypeText("Sk" + std::to_string(ticks % 10), at);
      host_.PressKey(ui::Key::Enter, at);
      host_.ReleaseKey(ui::Key::Enter, at);
    }
    host_.PressKey(ui::Key::Enter, at + 1);
    host_.ReleaseKey(ui::Key::Enter, at + 1);
    answered_ = true;
  };
}

void Driver::StartGame(bool practice, int level, int speedDelay, bool colouredBall, std::int32_t score) {
  GameState& s = g_.s;
  for (int i = 0; i < 4 && s.SpeedDelay != speedDelay; ++i) glinto::Command_Click(g_, 0);
  g_.main.chkColor.value = colouredBall;
  host_.SetHeld(ui::Key::Down, true);
  answered_ = false;
  if (practice) {
    // What the chooser's OK leaves for the Start command.
    s.play.PracticeMode = -1;
    s.play.Level = std::int16_t(level);
  }
  checker.GameStarting();
  glinto::Command_Click(g_, 1);
  if (!practice && (level != 1 || score != 0)) {
    // As cleared levels move a game on: their points, their extra lives
    // (taken by the lives lost meanwhile) and the best score they showed.
    s.play.Score = score;
    s.play.ExtraLives = std::int16_t(score / 5000);
    s.play.HiScore = std::max(s.play.HiScore, score);
    glinto::ShowNumber(g_.main.tScore, s.play.Score);
    glinto::ShowNumber(g_.main.tHiScore, s.play.HiScore);
    checker.Carried(score, s.play.ExtraLives);
    s.play.Level = std::int16_t(level);
    checker.LevelStarting();
    glinto::StartLevel(g_, s.play.Level);
  }
  s.LastTick = host_.Ticks();
}

bool Driver::Tick(const Keys& keys) {
  GameState& s = g_.s;
  if (s.Mode != 2) return false;
  // The main loop: events and timers until the tick is due.
  while (std::int32_t(host_.Ticks() - s.LastTick) < s.SpeedDelay) g_.ui.PumpUntil(s.LastTick + std::uint32_t(s.SpeedDelay));
  s.LastTick = host_.Ticks();

  // The tick acts on the player's keys; the waits inside it look at the
  // host, where Down is held or comes a little later.
  glinto::TickInput in;
  in.left = keys.left;
  in.right = keys.right;
  in.pause = keys.up;
  in.go = keys.down;
  in.restart = keys.r;
  in.quit = keys.q;
  host_.SetHeld(ui::Key::Down, keys.down);
  if (keys.up && !keys.down) host_.PressKey(ui::Key::Down, host_.Ticks() + 200 + std::uint32_t(ticks % 1800));

  glinto::GameTick(g_, in);
  ++ticks;
  if (broken.empty()) {
    const std::string b = checker.AfterTick();
    if (!b.empty()) broken = "tick " + std::to_string(ticks) + ": " + b;
  }
  if (s.Mode != 2) {
    if (broken.empty()) {
      const std::string b = checker.AfterGame();
      if (!b.empty()) broken = "after the game ending at tick " + std::to_string(ticks) + ": " + b;
    }
    return false;
  }
  return true;
}

// ---- Player --------------------------------------------------------------------

std::uint32_t Player::Below(std::uint32_t n) {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return std::uint32_t(((state_ * 0x2545F4914F6CDD1Dull) >> 32) % n);
}

namespace {

// The column of a brick the ball can use now, nearest to the ball; -1 if none.
int TargetColumn(const glinto::Game& g) {
  const GameState& s = g.s;
  const bool key = g.main.iKey.visible;
  bool needColour[6] = {};
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t c = s.play.Grid(col, row);
      if (c >= lvl::kWhite && c <= lvl::kBlue) needColour[c] = true;
    }
  int best = -1, bestDistance = 1 << 30;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t c = s.play.Grid(col, row);
      bool useful = false;
      if (c >= lvl::kWhite && c <= lvl::kBlue) useful = c == s.play.BallColour;
      else if (c >= lvl::kSelectYellow && c <= lvl::kSelectBlue) useful = needColour[c - 4] && !needColour[s.play.BallColour];
      else if (c == lvl::kGem) useful = s.play.BricksLeft == 0;
      else if (c == lvl::kKey) useful = !key;
      else if (c == lvl::kLock) useful = key;
      if (!useful) continue;
      const int d = std::abs(32 * col + 11 - s.play.BallX);
      if (d < bestDistance) {
        bestDistance = d;
        best = col;
      }
    }
  return best;
}

}  // namespace

Keys Player::Next(const glinto::Game& g, bool quitNow) {
  Keys k;
  if (quitNow) {
    k.q = true;
    return k;
  }
  if (pauseTicks_ > 0) {
    // Up is let go a few ticks after the pause.
    --pauseTicks_;
    k.up = pauseTicks_ > 0;
  } else if (Below(9000) == 0) {
    ++pauses;
    pauseTicks_ = 3;
    k.up = true;
    k.down = false;
  }
  if (Below(6000) == 0) {
    ++restarts;
    k.r = true;
  }
  if (holdFor_ <= 0) {
    holdFor_ = 1 + int(Below(30));
    const std::uint32_t roll = Below(100);
    const int column = TargetColumn(g);
    if (roll < 60 && column >= 0) {
      const int dx = 32 * column + 11 - g.s.play.BallX;
      const int want = dx > 4 ? 1 : dx < -4 ? -1 : 0;
      // The steering may be swapped by an arrow brick.
      steer_ = g.s.play.BallStepX > 0 ? want : -want;
      holdFor_ = std::min(holdFor_, std::abs(dx) / 2 + 1);
    } else if (roll < 97) {
      steer_ = int(Below(3)) - 1;
    } else {
      steer_ = 2;
    }
  }
  --holdFor_;
  k.left = steer_ == -1 || steer_ == 2;
  k.right = steer_ == 1 || steer_ == 2;
  return k;
}

// ---- memory --------------------------------------------------------------------

std::size_t HeapInUse() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace gamedrive
