// bench_checker: what the level checker needs. With no argument it proves
// all the shipped levels, one line each, then names the hardest (the longest
// search) with its time and memory; with a level number, that level alone,
// so the process's peak memory is that level's.
//
//   bench_checker [N] [--levels DIR] [--hold N|stage] [--weight W] [--time-limit S] [--states N] [--plain]
//   bench_checker --random [COUNT] [--write DIR] [--plain]
//   bench_checker --compare [STATES]
//
// --hold stage proves each level at the pace of its stage (12 ticks for the
// first, 8 for the others); the default, 1, lets the input change every tick.
// --random checks COUNT (200) random levels from a fixed seed as the
// editor's Check would at a person's pace (each input held at least 8
// ticks, 8 s of processor time a level) and prints the share decided; with
// --write it also leaves them in DIR as R001.DAT... to look at in the editor.
// --plain turns the search's prunings off, for a run to compare with.
// --compare searches the 200 random levels and the levels of the rule
// fixtures at paces 1 and 8 with the prunings and without (the plain one
// within STATES moments, 2 million) and names every level where they part.
#include <sys/resource.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "proof/random_levels.h"
#include "proof/search.h"
#include "proof/set_proof.h"
#include "proof/sheet_mask.h"
#include "proof/stages.h"
#include "rules/field.h"

namespace {

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Processor time of this process: the machine is shared, so wall time
// says more about the neighbours than about the checker.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The seed of the random levels: fixed, so that runs compare.
constexpr std::uint64_t kRandomSeed = 20;
// The whole run stops past this much processor time; the levels not reached
// count as undecided.
constexpr double kRandomBudget = 600;

// The machine is shared: each run says how busy it was.
void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

int RandomRun(int count, const rules::CollisionMask& pictures, const std::string& writeTo, bool prune) {
  const std::vector<lvl::LevelRecord> levels = check::RandomLevels(kRandomSeed, count);
  for (std::size_t i = 0; i < levels.size() && !writeTo.empty(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/R%03zu.DAT", i + 1);
    std::string why;
    if (!lvl::WriteLevelFile(writeTo + name, levels[i], why)) {
      std::fprintf(stderr, "bench_checker: %s%s: %s\n", writeTo.c_str(), name, why.c_str());
      return 1;
    }
  }
  check::SearchOptions options;
  // The editor's Check and the set proofs: a person's pace, 8 s a level.
  options.holdTicks = check::kSetPace;
  options.timeLimit = check::kSetTimeLimit;
  options.prune = prune;
  PrintLoad("before");
  int proven = 0, disproven = 0, undecided = 0;
  int withinHalf = 0;  // decided in half the time, what Check gives this pace first
  double total = 0, slowest = 0;
  int slowestAt = 0;
  std::size_t mostStates = 0;
  std::printf("%d random levels (seed %llu), each input held at least %d ticks, %.0f s of processor time a level\n",
              count, static_cast<unsigned long long>(kRandomSeed), options.holdTicks, options.timeLimit);
  for (int i = 0; i < count; ++i) {
    if (total >= kRandomBudget) {
      undecided += count - i;
      std::printf("stopped after %.0f s: %d levels not checked\n", total, count - i);
      break;
    }
    const double before = CpuSeconds();
    const check::SearchResult r = check::Search(levels[std::size_t(i)], pictures, options);
    const double spent = CpuSeconds() - before;
    total += spent;
    mostStates = std::max(mostStates, r.states);
    if (spent > slowest) {
      slowest = spent;
      slowestAt = i + 1;
    }
    using V = check::SearchResult::Verdict;
    const bool decided = r.verdict == V::Completable || r.verdict == V::Impossible;
    if (decided && spent <= options.timeLimit / 2) ++withinHalf;
    if (r.verdict == V::Completable) ++proven;
    else if (r.verdict == V::Impossible) ++disproven;
    else ++undecided;
    // The undecided and the slow ones by name, to compare runs.
    if (!decided || spent >= 1)
      std::printf("level %3d: %s after %.2f s, %zu states%s\n", i + 1, check::VerdictName(r.verdict), spent, r.states,
                  r.reachStates ? (", " + std::to_string(r.reachStates) + " balls followed").c_str() : "");
    std::fflush(stdout);
  }
  std::printf("\nproven %d, cannot be cleared %d, undecided %d: %.1f %% decided\n", proven, disproven, undecided,
              100.0 * (proven + disproven) / count);
  std::printf("decided within %.0f s: %.1f %%\n", options.timeLimit / 2, 100.0 * withinHalf / count);
  std::printf("processor time %.1f s in all, slowest level %d %.2f s, at most %zu states, peak RSS %.1f MB\n", total,
              slowestAt, slowest, mostStates, double(PeakRssKb()) / 1024.0);
  PrintLoad("after");
  return 0;
}

// The level files the rule fixtures hold, each once: "level N HEX" lines.
std::vector<lvl::LevelRecord> FixtureLevels(const std::string& folder) {
  std::set<std::array<std::uint8_t, lvl::kFileSize>> seen;
  std::vector<std::filesystem::path> files;
  std::error_code err;
  for (const auto& e : std::filesystem::directory_iterator(folder, err))
    if (e.path().extension() == ".case") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<lvl::LevelRecord> out;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line) && line != "trace") {
      std::istringstream words(line);
      std::string word, number, hex;
      words >> word >> number >> hex;
      if (word != "level" || hex.size() != 2 * lvl::kFileSize) continue;
      std::array<std::uint8_t, lvl::kFileSize> bytes{};
      for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(std::strtol(hex.substr(2 * i, 2).c_str(), nullptr, 16));
      if (seen.insert(bytes).second) out.push_back(lvl::Decode(bytes));
    }
  }
  return out;
}

// Every random level and every fixture level searched plainly (within
// `states` moments) and with the prunings, the look for untouchable
// bricks made at once: the verdicts and ways must be the same wherever
// the plain search decides.
int CompareRun(const rules::CollisionMask& pictures, std::size_t states) {
  std::vector<std::pair<std::string, lvl::LevelRecord>> levels;
  const std::vector<lvl::LevelRecord> random = check::RandomLevels(kRandomSeed, 200);
  for (std::size_t i = 0; i < random.size(); ++i) levels.push_back({"random " + std::to_string(i + 1), random[i]});
  const std::vector<lvl::LevelRecord> fixtures = FixtureLevels(GLINTO_RULE_FIXTURES_DIR);
  for (std::size_t i = 0; i < fixtures.size(); ++i) levels.push_back({"fixture " + std::to_string(i + 1), fixtures[i]});
  PrintLoad("before");
  int compared = 0, differ = 0, plainUndecided = 0;
  for (const auto& [name, level] : levels)
    for (int hold : {1, check::kSetPace}) {
      check::SearchOptions plain;
      plain.prune = false;
      plain.holdTicks = hold;
      plain.maxStates = states;
      check::SearchOptions pruned = plain;
      pruned.prune = true;
      pruned.untouchedAfter = 0;
      const check::SearchResult a = check::Search(level, pictures, plain);
      const check::SearchResult b = check::Search(level, pictures, pruned);
      using V = check::SearchResult::Verdict;
      if (a.verdict != V::Completable && a.verdict != V::Impossible) {
        ++plainUndecided;
        continue;
      }
      ++compared;
      if (a.verdict != b.verdict || a.inputs != b.inputs) {
        ++differ;
        std::printf("%s at pace %d: plain %s, pruned %s (%s)\n", name.c_str(), hold, check::VerdictName(a.verdict),
                    check::VerdictName(b.verdict), b.reason.c_str());
      }
    }
  std::printf("%zu levels at paces 1 and %d: %d compared, %d differ, %d left undecided by the plain search within %zu "
              "states\n",
              levels.size(), check::kSetPace, compared, differ, plainUndecided, states);
  PrintLoad("after");
  return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = std::string(GLINTO_BIN_DIR) + "/Levels";
  int only = 0;
  check::SearchOptions options;
  bool stagePace = false;
  const rules::CollisionMask pictures = check::SheetMask(std::string(GLINTO_BIN_DIR) + "/Pictures");
  // --plain anywhere: the search without its prunings, to compare.
  bool prune = true;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--plain") prune = false;
  options.prune = prune;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--plain") continue;
    if (a == "--compare") {
      std::size_t states = 2'000'000;
      if (i + 1 < argc) states = std::size_t(std::atoll(argv[i + 1]));
      return CompareRun(pictures, states);
    }
    if (a == "--random") {
      int count = 200;
      std::string writeTo;
      for (int j = i + 1; j < argc; ++j) {
        const std::string b = argv[j];
        if (b == "--write" && j + 1 < argc) writeTo = argv[++j];
        else if (b == "--plain") continue;
        else count = std::max(1, std::atoi(argv[j]));
      }
      return RandomRun(count, pictures, writeTo, prune);
    }
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--hold" && i + 1 < argc) {
      const std::string v = argv[++i];
      stagePace = v == "stage";
      options.holdTicks = stagePace ? 1 : std::atoi(v.c_str());
    }
    else if (a == "--weight" && i + 1 < argc) options.distanceWeight = std::atoi(argv[++i]);
    else if (a == "--time-limit" && i + 1 < argc) options.timeLimit = std::atof(argv[++i]);
    else if (a == "--states" && i + 1 < argc) options.maxStates = std::size_t(std::atoll(argv[++i]));
    else only = std::atoi(argv[i]);
  }

  PrintLoad("before");
  std::printf("%-9s %4s %-12s %8s %10s %12s %9s %10s\n", "level", "pace", "verdict", "ticks", "states", "ticks run",
              "cpu s", "tables MB");
  double total = 0;
  int hardest = 0;
  check::SearchResult worst;
  for (int n = only ? only : 1; n <= (only ? only : rules::kLevelCount); ++n) {
    const std::string name = lvl::LevelFileName(n);
    lvl::LevelRecord level;
    if (!lvl::ReadLevelFile(dir + "/" + name, level).ok()) {
      std::printf("%-9s cannot read\n", name.c_str());
      return 1;
    }
    if (stagePace) options.holdTicks = check::StagePace(n);
    const double cpuBefore = CpuSeconds();
    check::SearchResult r = check::Search(level, pictures, options);
    r.seconds = CpuSeconds() - cpuBefore;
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
  PrintLoad("after");
  return 0;
}
