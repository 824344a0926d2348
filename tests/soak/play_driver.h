// Long unattended play on the rules core: the game value stepped by a loop
// of the driver's own (a clock that only counts, level records in memory,
// the start key always at hand), with a checker of the game's rules after
// every tick and a player's keys.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "rules/game.h"
#include "rules/playfield.h"
#include "tests/support/rule_checker.h"

namespace soak {

class Checker;

// What the game asks of the program, answered at once: the waits only move
// the clock, a level comes from the records given, every effect is counted
// and told to the checker.
struct PlayTable {
  // Level n (1..45); none for a level that cannot be loaded.
  std::array<std::optional<lvl::LevelRecord>, rules::kLevelCount + 1> levels;
  Checker* checker = nullptr;

  std::uint32_t clock = 0;  // ms since the driver began
  bool over = false;        // the game is ending, by any way
  bool ended = false;       // and has ended
  bool downHeld = true;     // the player holds the start key
  std::uint64_t ticks = 0;  // the driver's, which spread the later presses
  bool loadFailed = false;
  std::int32_t endScore = 0;  // the score as the game ended
  std::array<std::uint64_t, rules::kEffectCount> effectCount{};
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

// Runs ticks as the main loop does: a step at each tick's time with the
// player's keys, then the steps of all the tick led to, and the checker.
class Driver {
 public:
  Driver() { table.checker = &checker; }

  // Starts a game like the Start command (a practice game on `level`, as the
  // chooser leaves it), with a normal game moved on to `level` with `score`
  // points, as if it had cleared the levels before and earned their extra
  // lives. `speedDelay`: ms per tick.
  void StartGame(bool practice, int level, int speedDelay, std::int32_t score = 0);
  // One tick with these keys; false once the game has ended.
  bool Tick(const Keys& keys);

  // The rules the games begin with: the newest, as the Start command's.
  std::uint8_t rulesVersion = rules::kRulesNewest;
  rules::Game game;
  rules::Playfield& play = game.p;
  PlayTable table;
  Checker checker{play};
  std::uint64_t ticks = 0;
  std::string broken;  // the first rule broken, with the tick

 private:
  void Show(const rules::StepResult& r);
  // Steps until play goes on or the game has ended.
  void Settle();
};

}  // namespace soak
