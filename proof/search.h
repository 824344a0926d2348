// The search for a way through a level: best-first over the moments of one
// attempt where the input may change, each run of one input played through
// tick by tick, with every moment seen once (ball, steering, colour, key and
// cells, and at a human pace the input held and for how long). A lost life
// is a dead end: it only starts the attempt again.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "proof/level_player.h"
#include "rules/playfield.h"

namespace check {

struct SearchOptions {
  // The pace: each input (Left, Right or nothing) is held at least this
  // many ticks before the next one, except the last, which the clear may
  // cut short. 1 lets the input change at every tick. At any pace a search
  // that runs out of moments proves that no input sequence at that pace
  // clears the level. 1..kMaxHold.
  int holdTicks = 1;
  // Moments kept at most (about 36 bytes each: the seen set, and for the
  // moments where the input may change a node and a place in the queue;
  // 16 million end near 560 MB); the search gives up beyond.
  std::size_t maxStates = 16'000'000;
  // Weight of the ticks the ball needs to reach the nearest useful brick
  // against the ticks played: above 1 the search is greedier.
  int distanceWeight = 2;
  // Seconds of the searching thread's processor time at most (0: no
  // limit); past it the verdict is TimedOut.
  double timeLimit = 0;
  // Set by another thread to stop the search; the verdict is then Cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // The prunings and bounds that spare work without changing a verdict
  // (each says beside it why it loses no way); off, the plain search that
  // the tests hold them to.
  bool prune = true;
  // Moments kept before looking for bricks no attempt can take (see
  // reach.h): the look costs about what a search of that many moments
  // does, and levels that clear sooner never pay for it. 0: at once.
  std::size_t untouchedAfter = 150'000;
  // Called now and then from the searching thread with the moments found so
  // far and the seconds (of processor time) spent.
  std::function<void(std::size_t states, double seconds)> progress;
};

constexpr int kMaxHold = 250;

struct SearchResult {
  enum class Verdict {
    Completable,  // `inputs` clear the level
    Impossible,   // no input sequence clears it
    GaveUp,       // the state limit was reached first
    TimedOut,     // the time limit came first
    Cancelled,    // options.cancel was set
  };
  Verdict verdict = Verdict::GaveUp;
  int hold = 1;                 // the pace searched (SearchOptions::holdTicks)
  // Why it cannot be cleared, for Impossible; one line a level maker can
  // act on. For the other verdicts, what stopped the search.
  std::string reason;
  std::vector<Input> inputs;    // one per tick, the last one clears the level
  std::size_t states = 0;       // distinct moments found
  std::size_t expanded = 0;     // moments played on from
  std::uint64_t ticksPlayed = 0;  // game ticks run in all
  std::size_t bytes = 0;          // held by the search's tables at the end
  std::size_t reachStates = 0;    // balls followed looking for bricks no attempt takes (reach.h)
  double seconds = 0;  // processor time of the searching thread
};

// Reasons a level can never be cleared that show without playing it: a cell
// code that is no brick (the game refuses the file), no colour brick and no
// gem, or colour bricks with no selector of their colour.
std::string StaticReason(const lvl::LevelRecord& level);

SearchResult Search(const lvl::LevelRecord& level, const rules::CollisionMask& mask, const SearchOptions& options = {});
// The same from a moment of a game between two ticks: the ball and the
// cells as they stand (the score, lives and bonus never change a way).
// Any input may come first, as at a level start; the inputs found start
// from that moment. From a level's start it is the search above.
SearchResult Search(const rules::Playfield& from, const rules::CollisionMask& mask, const SearchOptions& options = {});

const char* VerdictName(SearchResult::Verdict v);

// The shortest run of one input in `inputs`, leaving out the last run (the
// clear may cut it short): the pace the inputs keep. INT_MAX when there is
// only one run, which keeps any pace.
int ShortestHold(const std::vector<Input>& inputs);

}  // namespace check
