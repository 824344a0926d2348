// What points do to the score, the best score, the extra lives and the
// lives, as the rules core and the windowed game must both do it.
#pragma once
#include <vector>

namespace rulecheck {

struct ScoreCase {
  const char* what;
  bool practice;
  int score, hiScore, extraLives, lives;
  std::vector<int> points;  // one AddScore each
  int wantScore, wantHiScore, wantExtraLives, wantLives, newLives;
};

inline const std::vector<ScoreCase>& ScoreCases() {
  static const std::vector<ScoreCase> cases = {
      {"exactly 5000", false, 4997, 5000, 0, 3, {3}, 5000, 5000, 1, 4, 1},
      {"4999 is not enough", false, 4996, 0, 0, 3, {3}, 4999, 4999, 0, 3, 0},
      {"two multiples at once: one life now, one on the next call", false, 4990, 0, 0, 3, {5100, 3}, 10093, 10093, 2,
       5, 2},
      {"the next multiple after one already paid", false, 9997, 0, 1, 3, {3}, 10000, 10000, 2, 4, 1},
      {"practice: the best score stays", true, 100, 50, 0, 2, {3}, 103, 50, 0, 2, 0},
      {"practice: a new multiple resets the score", true, 4997, 0, 0, 2, {3}, 0, 0, 1, 2, 1},
      {"practice: multiples already counted pay nothing", true, 9000, 0, 2, 2, {3}, 9003, 0, 2, 2, 0},
  };
  return cases;
}

}  // namespace rulecheck
