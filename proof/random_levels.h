// Random levels of the kind a level maker paints in the editor, to measure
// the checker on levels nobody tuned for it. The same seed gives the same
// levels on every machine: the generator and its draws are our own, not the
// standard library's, whose distributions differ between libraries.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/level_file.h"

namespace check {

// What a random level holds: one to twelve colour bricks of one to four
// colours, a selector for each colour but white, some stone (0..10), up to
// two keys each with a lock, up to two arrows, up to four death bricks and
// sometimes a gem or two, all in distinct cells; the ball starts inside an
// empty cell as the editor shows it, on even pixels, going up or down.
struct RandomLevelKinds {
  int colourBricksMin = 1, colourBricksMax = 12;
  int coloursMax = 4;
  int stoneMax = 10;
  int keysMax = 2;
  int arrowsMax = 2;
  int deathMax = 4;
  int gemsMax = 2;
};

// `count` levels from `seed`.
std::vector<lvl::LevelRecord> RandomLevels(std::uint64_t seed, int count, const RandomLevelKinds& kinds = {});

}  // namespace check
