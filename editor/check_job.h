// Check: the level checker run on a copy of the edit area in a thread of its
// own, so that the window stays responsive. The window polls it from its
// timer; nothing here touches the window.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rules/level_file.h"

namespace ed {

struct CheckVerdict {
  // Damaged: the game refuses the level (a cell code that is no brick).
  enum class Kind { Clearable, NotClearable, Damaged, Undecided, Cancelled, Failed };
  Kind kind = Kind::Undecided;
  int ticks = 0;      // length of the way found
  int pace = 0;       // ticks each input of that way is held at least
  std::string reason;  // why it cannot be cleared, or why the check could not run
  double seconds = 0;
  // Centre of the ball at the start and after every tick of the way, in
  // edit-area pixels.
  std::vector<std::pair<int, int>> trail;
};

class CheckJob {
 public:
  // A person's pace is tried first, for half the time, then any pace: a
  // level that only a program can clear still gets its proof, with the pace
  // it needs.
  static constexpr int kHumanPace = 8;

  CheckJob() = default;
  ~CheckJob() { Stop(); }
  CheckJob(const CheckJob&) = delete;
  CheckJob& operator=(const CheckJob&) = delete;

  // Starts checking `level`, stopping any check under way. `pictures` is the
  // game's picture folder (the bricks' shapes decide the bounces).
  void Start(const lvl::LevelRecord& level, const std::string& pictures, double timeLimit);
  // Stops a running check and waits for its thread; its verdict is dropped.
  void Stop();
  bool Running() const { return active_; }
  // True once, when a verdict has arrived; the verdict is then in `out`.
  bool TakeVerdict(CheckVerdict& out);
  // How far the running check has got.
  std::size_t States() const { return states_.load(); }
  double Seconds() const { return seconds_.load(); }

  // The search itself, run on the calling thread.
  static CheckVerdict Run(const lvl::LevelRecord& level, const std::string& pictures, double timeLimit,
                          const std::atomic<bool>* cancel,
                          const std::function<void(std::size_t, double)>& progress = {});

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::size_t> states_{0};
  std::atomic<double> seconds_{0};
  CheckVerdict verdict_;  // written by the thread before done_
  bool active_ = false;   // started and its verdict not yet taken
};

}  // namespace ed
