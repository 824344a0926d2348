#include "tools/checker/set_proof.h"

namespace check {

SearchResult ProveForSet(const lvl::LevelRecord& level, const std::string& pictures, double timeLimit,
                         std::size_t maxStates, const std::atomic<bool>* cancel) {
  SearchOptions o;
  o.holdTicks = kSetPace;
  o.timeLimit = timeLimit;
  o.maxStates = maxStates;
  o.cancel = cancel;
  return Search(level, pictures, o);
}

sets::Proof ProofOf(const SearchResult& r) {
  using V = SearchResult::Verdict;
  switch (r.verdict) {
    case V::Completable: return sets::Proof::Proven;
    // No way at this pace: the level is not proven, whatever a faster
    // hand might do.
    case V::Impossible: return sets::Proof::NotCompletable;
    case V::GaveUp:
    case V::TimedOut: return sets::Proof::NotDecided;
    case V::Cancelled: break;
  }
  return sets::Proof::Unknown;
}

}  // namespace check
