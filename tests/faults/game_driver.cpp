/*
 * Drives a whole game on the headless host and checks it as it goes. PlayHost runs an optional
 * hook before each key look, event wait and busy wait, then calls TestHost. It also turns effect
 * paths into numbers and counts them. The Checker constructor takes over the host's effect and
 * key-wait hooks, and the Driver constructor takes the event-wait hook to answer the high-score
 * window. StartGame must run before Tick: it sets the speed, the ball colour, the held Down and
 * the start tick that Tick's wait is measured from.
 */
#include "tests/faults/game_driver.h"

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

namespace gamedrive {

using glinto::GameState;

// ---- PlayHost ------------------------------------------------------------------

void PlayHost::Learn(const std::string& folder) {
  // Clearing first means a second Learn for another folder leaves no old paths that would still
  // match.
  numbers_.clear();
  // Keys are the exact paths the game will pass to PlayEffect: numbers 0 to 12, one for each of
  // effectCount's 13 slots.
  for (int n = 0; n < 13; ++n) numbers_[folder + "/" + glinto::EffectFile(n)] = n;
}

void PlayHost::PlayEffect(const std::string& path) {
  const auto it = numbers_.find(path);
  // A path not in the table gets -1. It has no slot to count in, but onEffect still hears about
  // it.
  const int n = it == numbers_.end() ? -1 : it->second;
  if (n >= 0) ++effectCount[std::size_t(n)];
  if (onEffect) onEffect(n);
}

// Each override runs its hook before the base call, so any key or quit the hook queues is in place
// before TestHost answers.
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

using rulecheck::Say;

Checker::Checker(glinto::Game& g, PlayHost& host) : rulecheck::Checker(g.s.game.p), g_(g) {
  host.onEffect = [this](int n) {
    // Effects count only while Mode is 2, so sounds from the menu or after a game never reach the
    // rules.
    if (g_.s.Mode == 2) OnEffect(n);
  };
  // The driver hands the ticks their input: only the waits for Down look.
  host.onWaitForKey = [this] { OnWaitForGo(); };
}

std::string Checker::AfterTick() {
  if (g_.s.Mode != 2) return Broken();
  if (std::string b = rulecheck::Checker::AfterTick(); !b.empty()) return b;
  const int bar = g_.main.iBonusBar.rect.w;
  // The bar must be even and from 2 to 122 wide. For example, 121 fails for being odd and 124 for
  // being too wide.
  if (bar < 2 || bar > 122 || (bar & 1)) return Say("the bonus bar", bar, 122);
  return {};
}

std::string Checker::AfterGame() {
  const GameState& s = g_.s;
  if (s.Mode != 1) return Say("Mode after the game", s.Mode, 1);
  if (s.game.p.Score != 0) return Say("Score after the game", s.game.p.Score, 0);
  if (s.game.p.PracticeMode != 0) return "still in practice after the game";
  // The table on disk is compared only when the test has not made the disk refuse it.
  if (!tableReachesDisk) return {};
  std::ifstream f(g_.Path(glinto::kHiScoresFile), std::ios::binary);
  // Reads the whole file as bytes. A missing file gives an empty vector, which is decoded like any
  // other.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (glinto::DecodeHiScores(bytes) != s.HiScoreTable) return "HiScores.DAT does not hold the table shown";
  return {};
}

// ---- Driver --------------------------------------------------------------------

Driver::Driver(glinto::Game& g, PlayHost& host) : checker(g, host), g_(g), host_(host) {
  host_.Learn(g.folder);
  // The player at the high-score table: a name when asked, then OK.
  host_.onWait = [this] {
    // Answers once per game (StartGame clears answered_), and only while the high-score window is
    // the top form.
    if (answered_ || !g_.frmHiScores || g_.ui.TopForm() != g_.frmHiScores.get()) return;
    auto& form = static_cast<glinto::HiScoresWindow&>(*g_.frmHiScores);
    const std::uint32_t at = host_.Ticks();
    if (form.tName.visible) {
      // The name ends with the tick count's last digit, so at tick 1234 it is "Sk4". The first
      // Enter confirms the name.
      host_.TypeText("Sk" + std::to_string(ticks % 10), at);
      host_.PressKey(ui::Key::Enter, at);
      host_.ReleaseKey(ui::Key::Enter, at);
    }
    // A millisecond later a second Enter presses OK. This happens even when no name was asked for.
    host_.PressKey(ui::Key::Enter, at + 1);
    host_.ReleaseKey(ui::Key::Enter, at + 1);
    answered_ = true;
  };
}

void Driver::StartGame(bool practice, int level, int speedDelay, bool colouredBall, std::int32_t score) {
  GameState& s = g_.s;
  // At most four clicks. If SpeedDelay has not matched by then, the game starts at whatever speed
  // it reached.
  for (int i = 0; i < 4 && s.SpeedDelay != speedDelay; ++i) glinto::Command_Click(g_, 0);
  g_.main.chkColor.value = colouredBall;
  // Down is held so the wait for Down at the level start passes at once.
  host_.SetHeld(ui::Key::Down, true);
  answered_ = false;
  if (practice) {
    // What the chooser's OK leaves for the Start command.
    s.game.p.PracticeMode = -1;
    s.game.p.Level = std::int16_t(level);
  }
  checker.GameStarting();
  glinto::Command_Click(g_, 1);
  glinto::RunFlow(g_);
  // Only a normal game that starts past level 1 or with points is moved on.
  if (!practice && (level != 1 || score != 0)) {
    // As cleared levels move a game on: their points, their extra lives
    // (taken by the lives lost meanwhile) and the best score they showed.
    s.game.p.Score = score;
    // One extra life per 5000 points: 12000 gives 2.
    s.game.p.ExtraLives = std::int16_t(score / 5000);
    s.game.p.HiScore = std::max(s.game.p.HiScore, score);
    glinto::ShowNumber(g_.main.tScore, s.game.p.Score);
    glinto::ShowNumber(g_.main.tHiScore, s.game.p.HiScore);
    checker.Carried(score, s.game.p.ExtraLives);
    s.game.p.Level = std::int16_t(level);
    checker.LevelStarting();
    glinto::StartLevel(g_, s.game.p.Level);
  }
  // Starting the clock now makes the first Tick wait a full SpeedDelay.
  s.game.LastTick = host_.Ticks();
}

bool Driver::Tick(const Keys& keys) {
  GameState& s = g_.s;
  if (s.Mode != 2) return false;
  // The main loop: events and timers until the tick is due.
  const std::uint32_t due = s.game.LastTick + std::uint32_t(s.SpeedDelay);
  while (std::int32_t(host_.Ticks() - due) < 0) g_.ui.PumpUntil(due);

  // The tick acts on the player's keys; the waits inside it look at the
  // host, where Down is held or comes a little later.
  const glinto::TickInput in = keys.Input();
  host_.SetHeld(ui::Key::Down, keys.down);
  // Up without Down pauses, and Down comes 200 to 1999 ms later. At tick 2000 that is 200 + 200 =
  // 400 ms.
  if (keys.up && !keys.down) host_.PressKey(ui::Key::Down, host_.Ticks() + 200 + std::uint32_t(ticks % 1800));

  glinto::GameTick(g_, in);
  ++ticks;
  // Only the first broken rule is kept, tagged with the tick that broke it.
  if (broken.empty()) {
    const std::string b = checker.AfterTick();
    if (!b.empty()) broken = "tick " + std::to_string(ticks) + ": " + b;
  }
  // The game ended on this tick, so the after-game rules are checked once here and Tick reports
  // the end.
  if (s.Mode != 2) {
    if (broken.empty()) {
      const std::string b = checker.AfterGame();
      if (!b.empty()) broken = "after the game ending at tick " + std::to_string(ticks) + ": " + b;
    }
    return false;
  }
  return true;
}

}  // namespace gamedrive
