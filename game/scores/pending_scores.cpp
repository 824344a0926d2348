// Temporary: the high scores are being written; these keep the program linking.
#include "game/scores/hiscores.h"
#include "game/shell/game.h"

namespace glinto {
HiScoreTable DecodeHiScores(const std::vector<std::uint8_t>&) { return {}; }
std::vector<std::uint8_t> EncodeHiScores(const HiScoreTable&) { return {}; }
void LoadHiScores(Game&) {}
bool SaveHiScores(Game&) { return false; }
std::int16_t InsertHiScore(Game&, std::int32_t) { return 0; }
void ShowHiScores(Game&) {}
}  // namespace glinto
