// Random levels of the kind a level maker paints in the editor, to measure
// the checker on levels nobody tuned for it. The same seed gives the same
// levels on every machine: the generator and its draws are our own, not the
// standard library's, whose distributions differ between libraries.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/level_file.h"

namespace check {

// splitmix64: small, fast and the same everywhere.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // lo..hi, both included; the bias of a modulo over 64 bits is far below
  // anything a measure of 200 levels could show.
  int Between(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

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
