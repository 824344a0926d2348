#include "editor/check_job.h"

#include "proof/sheet_mask.h"

#include <algorithm>
#include <exception>

#include "proof/level_player.h"
#include "proof/search.h"

namespace ed {

CheckVerdict CheckJob::Run(const lvl::LevelRecord& level, const std::string& pictures, double timeLimit,
                           const std::atomic<bool>* cancel, const std::function<void(std::size_t, double)>& progress) {
  // The collision pixels of the brick sheet the game plays with.
  const rules::CollisionMask mask = check::SheetMask(pictures);
  CheckVerdict v;
  // The game's own verdict: it will not play the file at all.
  if (const lvl::NoBrick bad = lvl::FindNoBrick(level); bad.count > 0) {
    v.kind = CheckVerdict::Kind::Damaged;
    v.reason = lvl::NoBrickText(bad);
    return v;
  }
  double spent = 0;
  // Positions of both searches count together: the counter never falls
  // when the second one starts.
  std::size_t counted = 0;
  for (int pace : {kHumanPace, 1}) {
    check::SearchOptions o;
    o.holdTicks = pace;
    // A person's pace gets half the time: a level it cannot decide by then
    // may still get its proof at any pace.
    o.timeLimit = std::max(0.05, pace == 1 ? timeLimit - spent : timeLimit / 2);
    o.cancel = cancel;
    const double before = spent;
    const std::size_t countedBefore = counted;
    std::size_t seen = 0;
    o.progress = [&](std::size_t states, double seconds) {
      seen = std::max(seen, states);
      if (progress) progress(countedBefore + seen, before + seconds);
    };
    const check::SearchResult r = check::Search(level, mask, o);
    spent += r.seconds;
    counted += std::max(seen, r.states);
    v.seconds = spent;
    using V = check::SearchResult::Verdict;
    switch (r.verdict) {
      case V::Completable: {
        v.kind = CheckVerdict::Kind::Clearable;
        v.ticks = int(r.inputs.size());
        v.pace = pace;
        check::LevelPlayer player(level, mask);
        auto centre = [&] {
          const check::BallState b = player.Ball();
          return std::pair<int, int>(b.x + 5, b.y + 5);
        };
        v.trail.push_back(centre());
        // The tick that clears starts the level again: its place is not kept.
        for (check::Input in : r.inputs) {
          if (player.Tick(in) != check::Outcome::Playing) break;
          v.trail.push_back(centre());
        }
        return v;
      }
      case V::Impossible:
        // Only the search that may change input every tick proves anything;
        // a slower pace that fails leaves that one to try.
        if (pace != 1 && check::StaticReason(level).empty()) break;
        v.kind = CheckVerdict::Kind::NotClearable;
        v.reason = r.reason;
        return v;
      case V::GaveUp:
        if (pace != 1) break;
        v.kind = CheckVerdict::Kind::Undecided;
        v.reason = r.reason;
        return v;
      case V::TimedOut:
        if (pace != 1) break;
        v.kind = CheckVerdict::Kind::Undecided;
        v.reason = r.reason;
        return v;
      case V::Cancelled:
        v.kind = CheckVerdict::Kind::Cancelled;
        return v;
    }
  }
  return v;
}

void CheckJob::Start(const lvl::LevelRecord& level, const std::string& pictures, double timeLimit) {
  Stop();
  cancel_ = false;
  done_ = false;
  states_ = 0;
  seconds_ = 0;
  active_ = true;
  thread_ = std::thread([this, level, pictures, timeLimit] {
    CheckVerdict v;
    try {
      v = Run(level, pictures, timeLimit, &cancel_, [this](std::size_t states, double seconds) {
        states_ = states;
        seconds_ = seconds;
      });
    } catch (const std::exception& e) {
      // No temporary folder for the level player, for one.
      v.kind = CheckVerdict::Kind::Failed;
      v.reason = e.what();
    }
    verdict_ = std::move(v);
    done_ = true;
  });
}

void CheckJob::Stop() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
  active_ = false;
}

bool CheckJob::TakeVerdict(CheckVerdict& out) {
  if (!active_ || !done_) return false;
  thread_.join();
  active_ = false;
  out = std::move(verdict_);
  return true;
}

}  // namespace ed
