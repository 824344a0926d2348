// What the tests that play whole games share, whichever program runs the
// rules: the checker of the game's rules after every tick, the keys a player
// holds, a random player, and the heap in use.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/playfield.h"

namespace rulecheck {

// Points of the brick a removed cell held.
int PointsOf(std::uint8_t code);

// The level's 8 x 10 cells, row by row.
std::array<std::uint8_t, 80> GridNow(const rules::Playfield& p);

// "<what> is <got>, expected <want>".
std::string Say(const char* what, long got, long want);

// The rules that hold after every tick of a running game, checked against an
// account kept from what the game did: the effects it played, the cells that
// went, the level starts. The score must equal the points of the removed
// bricks plus 10 per bonus step, with the resets of practice games.
// The program that runs the game tells it its effects and its waits for Down.
class Checker {
 public:
  explicit Checker(const rules::Playfield& p) : p_(p) {}

  // Before the program begins a game or a level.
  void LevelStarting();
  void GameStarting();
  // A normal game moved on with points already earned.
  void Carried(std::int32_t score, int extraLives);
  // After each tick. Returns the first rule broken, empty when all hold.
  std::string AfterTick();

  // The game's moments.
  void OnEffect(int effect);
  void OnWaitForGo();

  // The score the account expects.
  std::int64_t ExpectedScore() const { return score_; }

  struct Tally {
    std::uint64_t levelStarts = 0, bonusSteps = 0, levelEnds = 0, deaths = 0, extraLives = 0, bricks = 0,
                  startsOnBricks = 0;
  } tally;

 protected:
  // The first rule broken between two ticks, once the cells removed since
  // the last look are counted.
  std::string Settled();
  // A rule broken between two ticks, without a new look.
  const std::string& Broken() const { return broken_; }

  const rules::Playfield& p_;

 private:
  void Settle();  // counts the cells removed since the last look

  std::array<std::uint8_t, 80> seen_{};  // the grid at the last look
  bool reloadComing_ = false;
  // Under version 1 a start on a brick (never saved by the editor) lets the
  // collision pass push the ball through a wall; the ball's place is then
  // not checked.
  bool startOnBrick_ = false;
  // The ball's height at the last look, and whether it has left the field
  // through the top or the floor (version 1).
  int lastY_ = -1;
  bool leftThroughEdge_ = false;
  std::string broken_;  // a rule broken between two ticks
  std::int64_t score_ = 0;
  int lives_ = 0;
  int extraLives_ = 0;
  bool practice_ = false;
};

// What the player holds for the next tick.
struct Keys {
  bool left = false, right = false, up = false, down = true, r = false, q = false;

  // What the tick acts on: Up pauses, Down goes.
  rules::TickInput Input() const;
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

}  // namespace rulecheck
