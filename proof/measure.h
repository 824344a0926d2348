// How hard a level is, measured with the game's own rules: the largest pace
// at which it can still be cleared (the shortest time a player must be able
// to hold a key before changing it), and how much timing slack the way found
// at that pace leaves.
#pragma once
#include <string>
#include <vector>

#include "proof/search.h"

namespace check {

struct PaceResult {
  int pace = 0;          // the largest pace found to clear the level; 0: none
  bool highest = false;  // pace + 1 was proven impossible, not merely not found
  SearchResult way;      // the search at `pace` (or the failed one at `from`)
};

// Searches at `from` and then at larger paces (doubling, then halving the
// gap) for the largest pace that still clears the level, up to kMaxHold.
// Each search keeps `options`' limits; one that stops at a limit counts as
// a failure, so `pace` is then only a lower bound.
PaceResult LargestPace(const lvl::LevelRecord& level, const rules::CollisionMask& mask, SearchOptions options, int from);

struct Slack {
  int kept = 0;     // changes of input that still clear when moved a tick
  int changes = 0;  // changes of input in the way
};

// For each change of input in `inputs` (a way that clears the level), plays
// the way again with that change a tick early and a tick late, the rest as
// it was: the change counts as kept when both still clear.
Slack TimingSlack(const lvl::LevelRecord& level, const std::vector<Input>& inputs, const rules::CollisionMask& mask);

// The measure shown beside a level: the most changes of input per second
// the level lets a player make, at Normal speed, 1000 / (13 * pace).
double ChangesPerSecond(int pace);

}  // namespace check
