// A recording played by the rules alone, without a window: what its game
// reaches, and whether that is the end the recording claims. The game is
// stepped as in the window; the recording stands in for the keys, the clock
// and the level files.
#pragma once
#include <functional>
#include <string>

#include "game/replay/player.h"
#include "game/replay/recording.h"
#include "rules/collision_mask.h"
#include "rules/playfield.h"

namespace glinto {

struct ReplayResult {
  enum class Kind { Ended, RanOut, OutOfStep, Stopped } kind = Kind::Ended;
  replay::GameEnd reached;
  int entry = 0;    // the high-score entry the game took
  std::string why;  // for OutOfStep
};

// Why the game could never have begun as the recording says (empty when it
// could): a normal game begins at level 1 with 5 lives and no score; a
// practice game with no score, and the lives and extra lives a game before
// it could have left.
std::string ImpossibleStart(const replay::Recording& rec);

// What the verifier concludes: the end reached is the one claimed.
bool MatchesClaim(const ReplayResult& r, const replay::Recording& rec);

// Lets a test look on: the events of every step, the state once the first
// level has started and after every tick with all it led to.
struct ReplayWatch {
  std::function<void(const rules::Playfield&, const rules::Events&)> events;
  std::function<void(const rules::Playfield&)> started;
  std::function<void(const rules::Playfield&, bool running)> tickDone;
  // Starts from the recorded state as it stands, as a test that begins a
  // game part way does; a real game always begins as a new game.
  bool startAsRecorded = false;
};

ReplayResult PlayRecordingHeadless(const replay::Recording& rec,
                                   const rules::CollisionMask& mask = rules::CollisionMask::Standard(),
                                   const ReplayWatch& watch = {});

}  // namespace glinto
