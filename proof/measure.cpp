/*
 * Measures how slowly a level can be played. LargestPace searches at doubling, then bisected hold
 * lengths for the largest that still completes. TimingSlack replays a found way with each input
 * change moved one tick either side. ChangesPerSecond turns a pace into a rate at 13 ms a tick.
 */
#include "proof/measure.h"

#include <algorithm>

namespace check {

PaceResult LargestPace(const lvl::LevelRecord& level, const rules::CollisionMask& mask, SearchOptions options, int from) {
  PaceResult out;
  auto at = [&](int pace) {
    options.holdTicks = pace;
    return Search(level, mask, options);
  };
  out.way = at(std::clamp(from, 1, kMaxHold));
  if (out.way.verdict != SearchResult::Verdict::Completable) return out;
  int good = out.way.hold;
  // The way found often keeps a larger pace than asked for.
  good = std::max(good, std::min(kMaxHold, ShortestHold(out.way.inputs)));
  int bad = 0;  // smallest pace known to fail; 0: none yet
  SearchResult::Verdict badVerdict = SearchResult::Verdict::GaveUp;
  // Doubles until a pace fails, then halves the gap: from a good 4, it tries 8 and 16, and if 16
  // fails, it tries 12.
  while (bad == 0 || bad - good > 1) {
    // No failure below the top: kMaxHold is the answer.
    if (bad == 0 && good == kMaxHold) break;
    const int next = bad == 0 ? std::min(kMaxHold, good * 2) : good + (bad - good) / 2;
    SearchResult r = at(next);
    if (r.verdict == SearchResult::Verdict::Completable) {
      // A success may hold longer than asked, so good jumps to what the way keeps.
      good = std::max(next, std::min(kMaxHold, ShortestHold(r.inputs)));
      out.way = std::move(r);
    } else {
      bad = next;
      badVerdict = r.verdict;
      // A cancel stops with the best pace found so far.
      if (r.verdict == SearchResult::Verdict::Cancelled) break;
    }
  }
  out.pace = good;
  out.way.hold = good;
  // The result is the highest only when the pace one up was proved Impossible, not merely given up
  // on.
  out.highest = bad == good + 1 && badVerdict == SearchResult::Verdict::Impossible;
  return out;
}

Slack TimingSlack(const lvl::LevelRecord& level, const std::vector<Input>& inputs, const rules::CollisionMask& mask) {
  Slack slack;
  LevelPlayer player(level, mask);
  // The moment before each tick of the way, to play each variant from the
  // tick it changes.
  std::vector<std::pair<BallState, Cells>> before;
  before.reserve(inputs.size());
  for (Input in : inputs) {
    before.emplace_back(player.Ball(), player.GridCells());
    // The snapshots stop at the way's end, so before may be shorter than inputs.
    if (player.Tick(in) != Outcome::Playing) break;
  }
  auto clears = [&](const std::vector<Input>& way, std::size_t from) {
    player.Restore(before[from].first, before[from].second);
    for (std::size_t t = from; t < way.size(); ++t) {
      const Outcome out = player.Tick(way[t]);
      if (out != Outcome::Playing) return out == Outcome::Cleared;
    }
    return false;
  };
  std::vector<Input> way = inputs;
  for (std::size_t i = 1; i < inputs.size() && i < before.size(); ++i) {
    if (inputs[i] == inputs[i - 1]) continue;
    ++slack.changes;
    // Early: the new input starts at i-1. Late is tried only if early clears: the old input runs
    // through i.
    way[i - 1] = inputs[i];  // a tick early
    const bool early = clears(way, i - 1);
    way[i - 1] = inputs[i - 1];
    way[i] = inputs[i - 1];  // a tick late
    const bool late = early && clears(way, i);
    way[i] = inputs[i];
    if (early && late) ++slack.kept;
  }
  return slack;
}

// At pace 4, 1000/52 gives about 19.2 changes a second; zero or less gives 0.
double ChangesPerSecond(int pace) { return pace > 0 ? 1000.0 / (13.0 * pace) : 0.0; }

}  // namespace check
