// The game's side of recordings: the Recorder takes down what decides a game
// as it is played (what entered each step, the levels it read); the Player
// hands them back in its place.
#pragma once
#include <array>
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
  // A game starts: its set, speed, switches, rules and starting state.
  void Begin(const Game& g);
  bool Active() const { return active_; }
  // A step that changed the game (one that did not is left out: it plays
  // the same without it): the keys it was given and its clock; `after` is
  // the game after it, checked every few seconds of play.
  void Step(const rules::StepInput& in, const rules::StepResult& r, const rules::Game& after);
  // A level file read at a level start; nullptr when it could not be.
  void Load(int level, const lvl::LevelRecord* rec);
  // The game ends (game over, or back to the menu): the end it claims.
  void End(const rules::Playfield& p);
  void Name(const std::string& name, int entry);
  bool Ended() const { return ended_; }
  // The finished recording; recording stops. `closed`: the program is
  // ending in the middle of the game.
  Recording Finish(const Game& g, bool closed);

 private:
  void FlushRepeat();

  Recording r_;
  bool active_ = false, ended_ = false;
  std::uint32_t clock_ = 0;       // the game's clock at the last step
  int lastBits_ = -1;             // the last step's keys and advance
  std::uint32_t lastAdvance_ = 0;
  std::uint64_t repeat_ = 0;      // steps like it not written yet
  std::uint32_t ticks_ = 0;
  std::uint32_t sinceCheck_ = 0;  // ticks since the last check
  std::array<std::uint16_t, 256> starts_{};  // level starts so far, by number
};

// The game's calls: each goes to the recorder or the player, whichever runs.
void NoteGameEnd(Game& g);

}  // namespace glinto::replay
