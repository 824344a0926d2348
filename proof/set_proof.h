// The proof a level set asks of each of its levels: a way through at the
// pace of the later stages (each input held at least 8 ticks), within the
// limits the game's background proofs keep, so that glinto_check --set and
// the game agree on every level.
#pragma once
#include <atomic>
#include <string>

#include "proof/search.h"
#include "proof/stages.h"

namespace check {

inline constexpr int kSetPace = kStages[1].pace;
inline constexpr double kSetTimeLimit = 8;          // seconds per level
inline constexpr std::size_t kSetMaxStates = 1'500'000;  // about 60 MB of moments

SearchResult ProveForSet(const lvl::LevelRecord& level, const rules::CollisionMask& mask, double timeLimit,
                         std::size_t maxStates, const std::atomic<bool>* cancel);

}  // namespace check
