// Play of the whole game in its window on the headless host, for the tests
// of faults around it (the disk, closing at any moment): a host that tells
// the driver what the game does, a checker of the game's rules after every
// tick, and a loop that runs ticks as the main loop does, with a player's
// keys.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/shell/game.h"
#include "platform/headless/test_host.h"

namespace gamedrive {

// A TestHost that counts effects instead of keeping a log (a long run would
// fill memory with it) and reports the moments a checker must see.
class PlayHost : public ui::TestHost {
 public:
  // Every effect the game starts, by number (-1 for a file not in the table).
  std::function<void(int effect)> onEffect;
  // Every look at the keys. The driver hands the ticks their input, so only
  // the waits for Down look: a level start right after loading, a pause.
  std::function<void()> onWaitForKey;
  // Each time the game waits for events: the player may answer a window.
  std::function<void()> onWait;
  // Each busy wait of the game flow.
  std::function<void()> onSleep;

  std::array<std::uint64_t, 13> effectCount{};

  // The effect numbers of the game in `folder`.
  void Learn(const std::string& folder);

  void PlayEffect(const std::string& path) override;
  ui::KeySample TakeKeys() override;
  bool WaitEvent(ui::Event& ev, std::uint32_t until) override;
  bool Sleep(std::uint32_t until) override;

 private:
  std::map<std::string, int> numbers_;
};

// Points of the brick a removed cell held.
int PointsOf(std::uint8_t code);

// The rules that hold after every tick of a running game, checked against an
// account kept from what the game did: the effects it played, the cells that
// went, the level starts. The score must equal the points of the removed
// bricks plus 10 per bonus step, with the resets of practice games.
class Checker {
 public:
  Checker(glinto::Game& g, PlayHost& host);

  // Before the command or StartLevel call that begins a game or a level.
  void LevelStarting();
  void GameStarting();
  // A normal game moved on with points already earned.
  void Carried(std::int32_t score, int extraLives);
  // After each tick. Returns the first rule broken, empty when all hold.
  std::string AfterTick();
  // After the game has ended: the table in the file is the one in memory
  // (unless the test has made the disk refuse it).
  std::string AfterGame();
  bool tableReachesDisk = true;

  // The score the account expects.
  std::int64_t ExpectedScore() const { return score_; }

  struct Tally {
    std::uint64_t levelStarts = 0, bonusSteps = 0, levelEnds = 0, deaths = 0, extraLives = 0, bricks = 0,
                  startsOnBricks = 0;
  } tally;

 private:
  void OnEffect(int effect);
  void OnWaitForKey();
  void Settle();  // counts the cells removed since the last look

  glinto::Game& g_;
  PlayHost& host_;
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

// Runs ticks as the main loop does: events and the bonus timer until the
// next tick is due, then the player's keys, the tick, and the checker.
class Driver {
 public:
  Driver(glinto::Game& g, PlayHost& host);

  // Starts a game like the Start command (after the practice chooser when
  // `practice`), then moves a normal game on to `level` with `score` points,
  // as if it had cleared the levels before and earned their extra lives.
  void StartGame(bool practice, int level, int speedDelay, bool colouredBall, std::int32_t score = 0);
  // One tick with these keys; false once the game has ended.
  bool Tick(const Keys& keys);

  Checker checker;
  std::uint64_t ticks = 0;
  std::string broken;  // the first rule broken, with the tick

 private:
  glinto::Game& g_;
  PlayHost& host_;
  bool answered_ = false;
};

// A player that mostly steers toward a brick it can use and sometimes
// wanders, pauses, restarts or quits. Deterministic from its seed.
class Player {
 public:
  explicit Player(std::uint64_t seed) : state_(seed | 1) {}
  Keys Next(const glinto::Game& g, bool quitNow);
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

}  // namespace gamedrive
