// The game's side of recordings: the Recorder takes down what decides a game
// as it is played; the Player feeds a recording back in its place, so the
// game runs its own flow (level ends, lost lives, the high-score form) on the
// recorded inputs instead of the keys and the clock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/play/play.h"
#include "game/replay/recording.h"

namespace glinto {
class Game;
}

namespace glinto::replay {

class Recorder {
 public:
  // A game starts: its set, speed, switches and starting state.
  void Begin(const Game& g);
  bool Active() const { return active_; }
  void Tick(const TickInput& in);
  void WaitEnd(const TickInput& in);
  void Timer();
  // A level file read at a level start; nullptr when it could not be.
  void Load(int level, const lvl::LevelRecord* rec);
  void DelayBegins();
  void DelayEnds() { inDelay_ = false; }
  // The game ends (game over, or back to the menu): the end it claims.
  void End(const Game& g);
  void Name(const std::string& name, int entry);
  bool Ended() const { return ended_; }
  // The finished recording; recording stops. `closed`: the program is
  // ending in the middle of the game.
  Recording Finish(const Game& g, bool closed);

 private:
  void Op(std::uint8_t op);
  void FlushRepeat();

  Recording r_;
  bool active_ = false, ended_ = false;
  int last_ = -1;              // the last tick's sample
  std::uint64_t repeat_ = 0;   // ticks of it not written yet
  std::uint32_t ticks_ = 0;
  std::uint16_t delaysSince_ = 0;  // delays since the last record
  bool inDelay_ = false;
};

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
  TickInput Tick(Game& g);
  // The sample that ended the next wait for a key.
  TickInput WaitEnd(Game& g);
  // The bytes of the next level start; false when it could not be loaded.
  bool Load(Game& g, int level, lvl::LevelRecord& out);
  // Before each delay of the game flow: a game closed inside this one ends here.
  void Delay();
  // The end the game reached (set at game over or the way back to the menu).
  void End(const Game& g);
  // Where the game stands now: the end reached, or the place it stopped.
  GameEnd Reached(const Game& g) const;
  bool ended = false;
  std::uint32_t ticks = 0;
  // The high-score entry the game played back took (0: none).
  int entry = 0;
  // Shown at each wait for a key (a window lets the viewer read it).
  std::function<void(Game&)> onWait;

 private:
  bool Exhausted() const { return at_ >= rec.stream.size() && repeat_ == 0; }
  void FireTimers(Game& g);
  void CountTick(const Game& g);

  std::size_t at_ = 0;
  std::uint8_t last_ = 0;
  std::uint64_t repeat_ = 0;
  std::uint16_t delays_ = 0;
  // Ticks played since the bonus timer last stepped or was started.
  std::uint32_t ticksSinceStep_ = 0;
  GameEnd end_;
};

// The game's calls: each goes to the recorder or the player, whichever runs.
void NoteGameEnd(Game& g);
TickInput FromBits(std::uint8_t bits);
std::uint8_t ToBits(const TickInput& in);

}  // namespace glinto::replay
