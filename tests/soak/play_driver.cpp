#include "tests/soak/play_driver.h"

#include <algorithm>
#include <cstdlib>

namespace soak {

// ---- PlayTable -----------------------------------------------------------------

void PlayTable::Show(const rules::Playfield&, const rules::Events& ev) {
  for (const rules::Event& e : ev) {
    if (e.what != rules::What::Sound) continue;
    if (e.value >= 0 && e.value < rules::kEffectCount) ++effectCount[std::size_t(e.value)];
    if (checker && !over) checker->OnEffect(e.value);
  }
}

rules::TickInput PlayTable::WaitForGo(rules::WaitFor) {
  if (checker) checker->OnWaitForGo();
  // Down held answers at once; otherwise the player presses it a little later.
  if (!downHeld) clock += 200 + ticks % 1800;
  rules::TickInput go;
  go.go = true;
  return go;
}

void PlayTable::BonusTimer(bool on) {
  timerOn = on;
  if (on) timerDue = clock + 1000;
}

bool PlayTable::LoadLevel(std::int16_t level, lvl::LevelRecord& out) {
  if (level < 1 || level > rules::kLevelCount || !levels[std::size_t(level)]) return false;
  out = *levels[std::size_t(level)];
  return true;
}

void PlayTable::GameEnding() {
  over = true;
  endScore = field ? field->Score : 0;
}

void PlayTable::GameEnded(bool) {
  ended = true;
  // As the game's window does: the next game, a practice one too, begins
  // from nothing.
  if (field) field->Score = 0;
}

void PlayTable::LoadFailed() {
  over = ended = loadFailed = true;
  endScore = field ? field->Score : 0;
  if (field) {
    field->Score = 0;
    field->PracticeMode = 0;
  }
}

// ---- Checker -------------------------------------------------------------------

std::string Checker::AfterGame(const PlayTable& table) {
  if (std::string b = Settled(); !b.empty()) return b;
  if (!table.ended) return "the game ended without its end";
  if (p_.PracticeMode != 0) return "still in practice after the game";
  if (table.endScore != ExpectedScore())
    return rulecheck::Say("the score the game ended with", table.endScore, long(ExpectedScore()));
  return {};
}

// ---- Driver --------------------------------------------------------------------

void Driver::StartGame(bool practice, int level, int speedDelay, std::int32_t score) {
  rules::Playfield& p = play;
  speedDelay_ = speedDelay;
  table.over = table.ended = table.loadFailed = false;
  table.downHeld = true;
  if (practice) {
    // What the chooser's OK leaves for the Start command.
    p.PracticeMode = -1;
    p.Level = std::int16_t(level);
  }
  p.RulesVersion = rulesVersion;
  rules::BeginGame(p);
  checker.GameStarting();
  if (!practice && (level != 1 || score != 0)) {
    // As cleared levels move a game on: their points, their extra lives
    // (taken by the lives lost meanwhile) and the best score they showed.
    p.Score = score;
    p.ExtraLives = std::int16_t(score / 5000);
    p.HiScore = std::max(p.HiScore, score);
    checker.Carried(score, p.ExtraLives);
    p.Level = std::int16_t(level);
  }
  flow.StartGame();
}

bool Driver::Tick(const Keys& keys) {
  if (table.over || !flow.Running()) return false;
  // The main loop: the bonus timer's steps until the tick is due.
  table.clock += std::uint64_t(speedDelay_);
  while (table.timerOn && table.clock >= table.timerDue) {
    rules::TimerBonus_Timer(play);
    table.timerDue += 1000;
    if (!play.BonusRunning) table.timerOn = false;
  }

  // The tick acts on the player's keys; the waits inside it answer with
  // Down, at once when it is held.
  const rules::TickInput in = keys.Input();
  table.downHeld = keys.down;
  table.ticks = ticks;

  flow.Tick(in);
  ++ticks;
  if (table.over) {
    if (broken.empty()) {
      const std::string b = checker.AfterGame(table);
      if (!b.empty()) broken = "after the game ending at tick " + std::to_string(ticks) + ": " + b;
    }
    return false;
  }
  if (broken.empty()) {
    const std::string b = checker.AfterTick();
    if (!b.empty()) broken = "tick " + std::to_string(ticks) + ": " + b;
  }
  return true;
}

}  // namespace soak
