#include "tests/soak/play_driver.h"

#include <algorithm>
#include <cstdlib>

namespace soak {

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

void Driver::Show(const rules::StepResult& r) {
  for (const rules::Event& e : r.ev) {
    if (e.what != rules::What::Sound) continue;
    if (e.value >= 0 && e.value < rules::kEffectCount) ++table.effectCount[std::size_t(e.value)];
    if (!table.over) checker.OnEffect(e.value);
  }
  if (r.gameEnding) {
    table.over = true;
    table.endScore = play.Score;
  }
  if (r.ending == rules::Ending::Ended) {
    table.ended = true;
    // As the game's window does: the next game, a practice one too, begins
    // from nothing.
    play.Score = 0;
  } else if (r.ending == rules::Ending::LoadFailed) {
    table.over = table.ended = table.loadFailed = true;
    table.endScore = play.Score;
    play.Score = 0;
    play.PracticeMode = 0;
  }
}

void Driver::Settle() {
  const auto& mask = rules::CollisionMask::Standard();
  while (rules::Running(game) && game.phase != rules::Phase::Playing) {
    rules::StepInput in;
    switch (game.phase) {
      case rules::Phase::NeedLevel: {
        const int n = play.Level;
        const bool have = n >= 1 && n <= rules::kLevelCount && table.levels[std::size_t(n)];
        Show(rules::AnswerLevel(game, have ? &*table.levels[std::size_t(n)] : nullptr, mask));
        continue;
      }
      case rules::Phase::Waiting:
        table.clock = game.WaitUntil;
        break;
      default:
        checker.OnWaitForGo();
        // Down held answers at once; otherwise the player presses it a little later.
        if (!table.downHeld) table.clock += std::uint32_t(200 + table.ticks % 1800);
        in.keys.go = true;
        break;
    }
    in.now = table.clock;
    Show(rules::Step(game, in, mask));
  }
}

void Driver::StartGame(bool practice, int level, int speedDelay, std::int32_t score) {
  rules::Playfield& p = play;
  game.SpeedDelay = std::int16_t(speedDelay);
  game.LastLevel = rules::kLevelCount;
  table.over = table.ended = table.loadFailed = false;
  table.downHeld = true;
  if (practice) {
    // What the chooser's OK leaves for the Start command.
    p.PracticeMode = -1;
    p.Level = std::int16_t(level);
  }
  p.RulesVersion = rulesVersion;
  rules::BeginGame(game);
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
  game.LastTick = table.clock;
  Settle();
}

bool Driver::Tick(const Keys& keys) {
  if (table.over || !rules::Running(game)) return false;
  // The tick's moment; the bonus timer steps at it when due.
  table.clock = game.LastTick + std::uint32_t(game.SpeedDelay);
  table.downHeld = keys.down;
  table.ticks = ticks;
  rules::StepInput in;
  in.keys = keys.Input();
  in.now = table.clock;
  Show(rules::Step(game, in, rules::CollisionMask::Standard()));
  // The waits inside it answer with Down, at once when it is held.
  Settle();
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
