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

// Points of the brick a removed cell held.
int PointsOf(std::uint8_t code);

// The rules that hold after every tick of a running game, checked against an
// account kept from what the game did: the effects it played, the cells that
// went, the level starts. The score must equal the points of the removed
// bricks plus 10 per bonus step, with the resets of practice games.
class Checker {
 public:
  explicit Checker(const rules::Playfield& p) : p_(p) {}

  // Before the flow begins a game or a level.
  void LevelStarting();
  void GameStarting();
  // A normal game moved on with points already earned.
  void Carried(std::int32_t score, int extraLives);
  // After each tick. Returns the first rule broken, empty when all hold.
  std::string AfterTick();
  // After the game has ended: nothing of it is left in the playfield's
  // game, and it ended with the score the account holds.
  std::string AfterGame(const PlayTable& table);

  // The flow's moments, told by the table.
  void OnEffect(int effect);
  void OnWaitForGo();

  // The score the account expects.
  std::int64_t ExpectedScore() const { return score_; }

  struct Tally {
    std::uint64_t levelStarts = 0, bonusSteps = 0, levelEnds = 0, deaths = 0, extraLives = 0, bricks = 0,
                  startsOnBricks = 0;
  } tally;

 private:
  void Settle();  // counts the cells removed since the last look

  const rules::Playfield& p_;
  std::array<std::uint8_t, 80> seen_{};  // the grid at the last look
  bool reloadComing_ = false;
  // A start on a brick (never saved by the editor) lets the collision pass
  // push the ball through a wall; the ball's place is then not checked.
  bool startOnBrick_ = false;
  std::string broken_;                 // a rule broken between two ticks
  std::int64_t score_ = 0;
  int lives_ = 0;
  int extraLives_ = 0;
  bool practice_ = false;
};

// What the player holds for the next tick.
struct Keys {
  bool left = false, right = false, up = false, down = true, r = false, q = false;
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

  rules::Playfield play;
  PlayTable table;
  Checker checker{play};
  rules::Flow flow{play, table, rules::CollisionMask::Standard()};
  std::uint64_t ticks = 0;
  std::string broken;  // the first rule broken, with the tick

 private:
  int speedDelay_ = 13;
};

// A player that mostly steers toward a brick it can use and sometimes
// wanders, pauses, restarts or quits. Deterministic from its seed.
class Player {
 public:
  explicit Player(std::uint64_t seed) : state_(seed | 1) {}
  Keys Next(const rules::Playfield& p, bool quitNow);
  std::uint32_t Below(std::uint32_t n);  // uniform in 0..n-1

  std::uint64_t pauses = 0, restarts = 0;

 private:
  std::uint64_t state_;
  int holdFor_ = 0;
  int steer_ = 0;  // -1 left, 0 none, +1 right, 2 both
  int pauseTicks_ = 0;
};

// Heap bytes in use now (the sanitizer's allocator when it runs).
std::size_t HeapInUse();

}  // namespace soak
