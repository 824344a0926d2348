// key_latency: how long a key takes from the X server to the game's tick.
//
//   key_latency press PRESSES > PRESS_LOG
//   key_latency report TICK_LOG PRESS_LOG
//
// press: presses and releases Left, then Right, PRESSES times each through
// the X server's test extension (as a keyboard would), at uneven moments,
// writing the steady clock when each request leaves.
// report (once the game has ended and written all of it): reads the tick
// log (GLINTO_TICK_LOG: game clock, steady clock in microseconds, keys seen)
// and prints, for each press made while the ticks ran, the delay to the
// first tick that saw the key held: mean, 99th percentile and largest, next
// to the tick spacing.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

long long NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Press {
  long long at;  // steady clock, microseconds
  int mask;      // 1 Left, 2 Right: what the tick log shows for it
};

struct Tick {
  long long at;
  int mask;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int PressKeys(int presses) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "key_latency: cannot open the display\n");
    return 1;
  }
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &ev, &er, &major, &minor)) {
    std::fprintf(stderr, "key_latency: the X server has no XTEST extension\n");
    return 1;
  }
  const KeyCode keys[2] = {XKeysymToKeycode(dpy, XK_Left), XKeysymToKeycode(dpy, XK_Right)};
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> gap(60, 140), hold(30, 60);
  for (int i = 0; i < presses * 2; ++i) {
    const int k = i % 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(gap(rng)));
    XTestFakeKeyEvent(dpy, keys[k], True, CurrentTime);
    const long long at = NowUs();
    XFlush(dpy);
    std::printf("%lld %d\n", at, 1 << k);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold(rng)));
    XTestFakeKeyEvent(dpy, keys[k], False, CurrentTime);
    XFlush(dpy);
  }
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return 0;
}

int Report(const std::string& logPath, const std::string& pressPath) {
  std::vector<Press> made;
  std::ifstream pressLog(pressPath);
  for (Press p{}; pressLog >> p.at >> p.mask;) made.push_back(p);
  std::vector<Tick> ticks;
  std::vector<long long> spacing;
  std::ifstream log(logPath);
  unsigned clock = 0;
  long long at = 0;
  int mask = 0;
  while (log >> clock >> at >> mask) {
    if (!ticks.empty()) spacing.push_back(at - ticks.back().at);
    ticks.push_back({at, mask});
  }
  if (ticks.empty()) {
    std::fprintf(stderr, "key_latency: no ticks in %s\n", logPath.c_str());
    return 1;
  }
  std::vector<double> delays;
  int skipped = 0, unseen = 0;
  for (const Press& p : made) {
    const auto next = std::lower_bound(ticks.begin(), ticks.end(), p.at, [](const Tick& t, long long v) { return t.at < v; });
    // The level has nothing to hit, so once started its ticks never pause:
    // every press between the first tick and the last counts, a late tick
    // included (a busy machine delays the tick too).
    if (next == ticks.begin() || next == ticks.end()) {
      ++skipped;
      continue;
    }
    auto seen = next;
    while (seen != ticks.end() && !(seen->mask & p.mask)) ++seen;
    if (seen == ticks.end() || seen->at - p.at > 1000000) {
      ++unseen;
      continue;
    }
    delays.push_back(double(seen->at - p.at) / 1000.0);
  }
  std::vector<double> gaps;
  for (long long s : spacing) gaps.push_back(double(s) / 1000.0);
  if (delays.empty() || gaps.empty()) {
    std::fprintf(stderr, "key_latency: no press fell among the ticks logged (%d outside)\n", skipped);
    return 1;
  }
  double sum = 0;
  for (double d : delays) sum += d;
  double gapSum = 0;
  for (double g : gaps) gapSum += g;
  const double tick = gapSum / double(gaps.size());
  const double mean = sum / double(delays.size()), p99 = Percentile(delays, 99);
  std::printf("presses measured      %zu (%d outside the ticks logged, %d never seen)\n", delays.size(), skipped,
              unseen);
  std::printf("tick spacing          mean %.1f ms, 99th percentile %.1f ms\n", tick, Percentile(gaps, 99));
  std::printf("key to tick delay     mean %.1f ms, 99th percentile %.1f ms (median %.1f, 90th %.1f, largest %.1f)\n",
              mean, p99, Percentile(delays, 50), Percentile(delays, 90), *std::max_element(delays.begin(), delays.end()));
  std::printf("target                within one tick plus 5 ms (%.1f ms): %s\n", tick + 5,
              p99 <= tick + 5 ? "met" : "NOT met");
  return 0;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "press" && argc == 3) return PressKeys(std::max(1, std::atoi(argv[2])));
  if (mode == "report" && argc == 4) return Report(argv[2], argv[3]);
  std::fprintf(stderr, "usage: key_latency press PRESSES > PRESS_LOG\n       key_latency report TICK_LOG PRESS_LOG\n");
  return 2;
}
