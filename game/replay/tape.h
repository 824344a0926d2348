// The game's side of recordings: the Recorder takes down what decides a game
// as it is played; the Player feeds a recording back in its place, so the
// game runs its own flow (level ends, lost lives, the high-score form) on the
// recorded inputs instead of the keys and the clock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/play/play.h"
#include "game/replay/player.h"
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
  void End(const rules::Playfield& p);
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

// The game's calls: each goes to the recorder or the player, whichever runs.
void NoteGameEnd(Game& g);

}  // namespace glinto::replay
