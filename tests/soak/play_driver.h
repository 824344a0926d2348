// Long unattended play on the rules core: the game flow with a table of the
// driver's own (a clock that only counts, level records in memory, the start
// key always at hand), a checker of the game's rules after every tick, and a
// loop that runs ticks as the main loop does, with a player's keys.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "rules/flow.h"
#include "rules/playfield.h"
#include "tests/support/rule_checker.h"

namespace soak {

class Checker;

// What the flow asks of the program, answered at once: the waits only move
// the clock, a level comes from the records given, every effect is counted
// and told to the checker.
class PlayTable final : public rules::Table {
 public:
  // Level n (1..45); none for a level that cannot be loaded.
  std::array<std::optional<lvl::LevelRecord>, rules::kLevelCount + 1> levels;
  Checker* checker = nullptr;

  std::uint64_t clock = 0;  // ms since the driver began
  bool timerOn = false;
  std::uint64_t timerDue = 0;
  bool over = false;        // the game is ending, by any way
  bool ended = false;       // and has ended
  bool downHeld = true;     // the player holds the start key
  std::uint64_t ticks = 0;  // the driver's, which spread the later presses
  bool loadFailed = false;
  std::int32_t endScore = 0;  // the score as the game ended
  std::array<std::uint64_t, rules::kEffectCount> effectCount{};

  void Show(const rules::Playfield& p, const rules::Events& ev) override;
  void Say(rules::Line) override {}
  void Delay(std::int32_t ms) override { clock += std::uint64_t(ms) + 1; }
  rules::TickInput WaitForGo(rules::WaitFor why) override;
  void BonusTimer(bool on) override;
  bool LoadLevel(std::int16_t level, lvl::LevelRecord& out) override;
  std::int16_t LastLevel() const override { return rules::kLevelCount; }
  void GameEnding() override;
  void GameEnded(bool) override;
  void LoadFailed() override;

  rules::Playfield* field = nullptr;
};

using rulecheck::HeapInUse;
using rulecheck::Keys;
using rulecheck::Player;

// The game's rules after every tick, and at the game's end: nothing of it is
// left in the playfield's game, and it ended with the score the account
// holds.
class Checker : public rulecheck::Checker {
 public:
  using rulecheck::Checker::Checker;
  std::string AfterGame(const PlayTable& table);
};

// Runs ticks as the main loop does: the bonus timer until the next tick is
// due, then the player's keys, the tick, and the checker.
class Driver {
 public:
  Driver() { table.checker = &checker; table.field = &play; }

  // Starts a game like the Start command (a practice game on `level`, as the
  // chooser leaves it), with a normal game moved on to `level` with `score`
  // points, as if it had cleared the levels before and earned their extra
  // lives. `speedDelay`: ms per tick.
  void StartGame(bool practice, int level, int speedDelay, std::int32_t score = 0);
  // One tick with these keys; false once the game has ended.
  bool Tick(const Keys& keys);

  // The rules the games begin with: the newest, as the Start command's.
  std::uint8_t rulesVersion = rules::kRulesNewest;
  rules::Playfield play;
  PlayTable table;
  Checker checker{play};
  rules::Flow flow{play, table, rules::CollisionMask::Standard()};
  std::uint64_t ticks = 0;
  std::string broken;  // the first rule broken, with the tick

 private:
  int speedDelay_ = 13;
};

}  // namespace soak
