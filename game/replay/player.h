// A recording played back: the Player feeds the game (the window's, or the
// verifier's without one) the recorded samples, bonus-timer steps and level
// bytes in place of the keys, the clock and the files, and refuses whatever
// the recording does not hold at that moment.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/replay/recording.h"
#include "rules/playfield.h"

namespace glinto::replay {

using rules::TickInput;

// The stream ran out before the game ended (a game closed in the middle, or
// a file cut short).
struct EndOfRecording {};
// The game asked for something else than the recording holds next: the
// recording is not of this game (altered, or the rules have changed).
struct OutOfStep {
  std::string why;
};

class Player {
 public:
  explicit Player(Recording r) : rec(std::move(r)) {}
  const Recording rec;
  // The sample of the next tick, after the timer steps that came before it.
  TickInput Tick(rules::Playfield& p);
  // The sample that ended the next wait for a key.
  TickInput WaitEnd(rules::Playfield& p);
  // The bytes of the next level start; false when it could not be loaded.
  bool Load(rules::Playfield& p, int level, lvl::LevelRecord& out);
  // Before each delay of the game flow: a game closed inside this one ends here.
  void Delay();
  // The end the game reached (set at game over or the way back to the menu).
  void End(const rules::Playfield& p);
  // Where the game stands now: the end reached, or the place it stopped.
  GameEnd Reached(const rules::Playfield& p) const;
  bool ended = false;
  std::uint32_t ticks = 0;
  // The high-score entry the game played back took (0: none).
  int entry = 0;
  // Shown at each wait for a key (a window lets the viewer read it).
  std::function<void()> onWait;

 private:
  bool Exhausted() const { return at_ >= rec.stream.size() && repeat_ == 0; }
  void FireTimers(rules::Playfield& p);
  void CountTick(const rules::Playfield& p);

  std::size_t at_ = 0;
  std::uint8_t last_ = 0;
  std::uint64_t repeat_ = 0;
  std::uint16_t delays_ = 0;
  // Ticks played since the bonus timer last stepped or was started.
  std::uint32_t ticksSinceStep_ = 0;
  GameEnd end_;
};

TickInput FromBits(std::uint8_t bits);
std::uint8_t ToBits(const TickInput& in);

}  // namespace glinto::replay
