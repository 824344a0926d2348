/*
 * Runs the level search at the set's pace, with the caller's time, state and cancel limits and the
 * other options at their defaults.
 */
#include "proof/set_proof.h"

namespace check {

SearchResult ProveForSet(const lvl::LevelRecord& level, const rules::CollisionMask& mask, double timeLimit,
                         std::size_t maxStates, const std::atomic<bool>* cancel) {
  SearchOptions o;
  o.holdTicks = kSetPace;
  o.timeLimit = timeLimit;
  o.maxStates = maxStates;
  o.cancel = cancel;
  return Search(level, mask, o);
}

}  // namespace check
