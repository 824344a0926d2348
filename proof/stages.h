// The stages of the shipped levels (the sections of levels.txt) and the
// pace each is proven at.
// The first stage teaches one idea a level and is proven at a slower pace;
// the pace is ticks at Normal speed (13 ms), the shortest time the player
// must hold a key (or leave the keys) before changing.
#pragma once
#include "rules/field.h"

namespace check {

struct Stage {
  int first, last;  // level numbers
  int pace;         // ticks each input is held at least
  const char* name;
};

inline constexpr Stage kStages[] = {
    {1, 9, 12, "one idea at a time"},
    {10, 20, 8, "two ideas at once"},
    {21, 30, 8, "puzzles: the order of play matters"},
    {31, 38, 8, "harder combinations"},
    {39, rules::kLevelCount, 8, "the last ones are hard"},
};

// The stages follow one another from the first level to the last, none left out.
constexpr bool StagesCoverEveryLevel() {
  int next = 1;
  for (const Stage& s : kStages) {
    if (s.first != next || s.last < s.first) return false;
    next = s.last + 1;
  }
  return next == rules::kLevelCount + 1;
}
static_assert(StagesCoverEveryLevel(), "a level without a stage");

// Within a stage each level asks for at most this many more changes of
// input per second than the level after it (see ChangesPerSecond).
inline constexpr double kOrderMargin = 1.0;

// The stage (1-based) of a level number, or 0.
constexpr int StageOf(int level) {
  int n = 1;
  for (const Stage& s : kStages) {
    if (level >= s.first && level <= s.last) return n;
    ++n;
  }
  return 0;
}

constexpr int StagePace(int level) {
  const int stage = StageOf(level);
  return stage ? kStages[stage - 1].pace : 1;
}

}  // namespace check
