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
#include "tests/support/rule_checker.h"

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

using rulecheck::Keys;

// The game's rules after every tick of a running game, fed from the host's
// hooks, and what the window shows of them: the bonus bar. After the game:
// the window is back at its start and the table in the file is the one in
// memory (unless the test has made the disk refuse it).
class Checker : public rulecheck::Checker {
 public:
  Checker(glinto::Game& g, PlayHost& host);

  // After each tick. Returns the first rule broken, empty when all hold.
  std::string AfterTick();
  std::string AfterGame();
  bool tableReachesDisk = true;

 private:
  glinto::Game& g_;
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

}  // namespace gamedrive
