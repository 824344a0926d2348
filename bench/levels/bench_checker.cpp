// bench_checker: what the level checker needs. With no argument it proves
// all 45 shipped levels, one line each, then names the hardest (the longest
// search) with its time and memory; with a level number, that level alone,
// so the process's peak memory is that level's.
//
//   bench_checker [N] [--levels DIR] [--hold N|stage] [--weight W] [--time-limit S]
//
// --hold stage proves each level at the pace of its stage (12 ticks for the
// first, 8 for the others); the default, 1, lets the input change every tick.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/checker/search.h"
#include "tools/checker/stages.h"

namespace {

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = std::string(GLINTO_BIN_DIR) + "/Levels";
  int only = 0;
  check::SearchOptions options;
  bool stagePace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--hold" && i + 1 < argc) {
      const std::string v = argv[++i];
      stagePace = v == "stage";
      options.holdTicks = stagePace ? 1 : std::atoi(v.c_str());
    }
    else if (a == "--weight" && i + 1 < argc) options.distanceWeight = std::atoi(argv[++i]);
    else if (a == "--time-limit" && i + 1 < argc) options.timeLimit = std::atof(argv[++i]);
    else only = std::atoi(argv[i]);
  }
  const std::string pictures = std::string(GLINTO_BIN_DIR) + "/Pictures";

  std::printf("%-9s %4s %-12s %8s %10s %12s %9s %10s\n", "level", "pace", "verdict", "ticks", "states", "ticks run",
              "seconds", "tables MB");
  double total = 0;
  int hardest = 0;
  check::SearchResult worst;
  for (int n = only ? only : 1; n <= (only ? only : 45); ++n) {
    const std::string name = lvl::LevelFileName(n);
    lvl::LevelRecord level;
    if (!lvl::ReadLevelFile(dir + "/" + name, level).ok()) {
      std::printf("%-9s cannot read\n", name.c_str());
      return 1;
    }
    if (stagePace) options.holdTicks = check::StagePace(n);
    const check::SearchResult r = check::Search(level, pictures, options);
    total += r.seconds;
    std::printf("%-9s %4d %-12s %8zu %10zu %12llu %9.2f %10.1f\n", name.c_str(), r.hold, check::VerdictName(r.verdict),
                r.inputs.size(), r.states, static_cast<unsigned long long>(r.ticksPlayed), r.seconds,
                double(r.bytes) / 1e6);
    std::fflush(stdout);
    if (r.seconds > worst.seconds) {
      worst = r;
      hardest = n;
    }
  }
  std::printf("\nall: %.2f s\n", total);
  std::printf("hardest: %s, %.2f s, %zu states (%.0f states/s, %.0f ticks/s), tables %.1f MB, peak RSS %.1f MB\n",
              lvl::LevelFileName(hardest).c_str(), worst.seconds, worst.states, double(worst.states) / worst.seconds,
              double(worst.ticksPlayed) / worst.seconds, double(worst.bytes) / 1e6, double(PeakRssKb()) / 1024.0);
  return 0;
}
