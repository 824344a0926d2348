// Hours of play in seconds: every level at every speed, normal and practice
// games, with the game's rules checked after every tick and the heap watched
// for growth. GLINTO_SOAK_TICKS overrides the number of ticks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "rules/level_file.h"
#include "tests/soak/play_driver.h"

namespace {

namespace fs = std::filesystem;

#ifndef GLINTO_SOAK_TICKS
#define GLINTO_SOAK_TICKS 10000000
#endif

std::uint64_t SoakTicks() {
  if (const char* v = std::getenv("GLINTO_SOAK_TICKS")) return std::strtoull(v, nullptr, 10);
  return GLINTO_SOAK_TICKS;
}

long ResidentKiB() {
  std::ifstream f("/proc/self/statm");
  long size = 0, resident = 0;
  f >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The rules core with the real levels of the build.
class SoakGame {
 public:
  SoakGame() {
    for (int n = 1; n <= rules::kLevelCount; ++n) {
      lvl::LevelRecord rec;
      if (!lvl::ReadLevelFile(std::string(GLINTO_BIN_DIR) + "/Levels/" + lvl::LevelFileName(n), rec).ok())
        throw std::runtime_error("level " + std::to_string(n) + " cannot be read");
      driver.table.levels[std::size_t(n)] = rec;
    }
  }
  soak::Driver driver;
};

bool HaveLevels() { return fs::exists(std::string(GLINTO_BIN_DIR) + "/Levels/LEV45.DAT"); }

TEST(Soak, RandomPlayOverEveryLevelAndSpeedKeepsTheRulesAndTheHeap) {
  if (!HaveLevels()) GTEST_SKIP() << "the build has not made the levels";
  const std::uint64_t total = SoakTicks();
  SoakGame sg;
  soak::Driver& d = sg.driver;
  soak::Player player(0x51A6);
  constexpr int kSpeeds[] = {5, 9, 13, 17};
  // Two rounds reach every level at every speed; the first game of a round
  // may run much longer, for the extra lives of high scores.
  const std::uint64_t longestGame = std::max<std::uint64_t>(400, total / 180);

  std::uint64_t games = 0, practiceGames = 0;
  std::size_t heapWarm = 0, heapMax = 0, heapLast = 0;
  bool warm = false;
  bool levelsPlayed[46] = {};
  const auto began = std::chrono::steady_clock::now();

  for (int round = 0; d.ticks < total && d.broken.empty(); ++round) {
    for (int practice = 0; practice < 2 && d.ticks < total && d.broken.empty(); ++practice)
      for (int level = 1; level <= 45 && d.ticks < total && d.broken.empty(); ++level) {
        const int speed = kSpeeds[std::size_t(level + round + practice) % 4];
        // Half of the normal games carry points from the levels before.
        const std::int32_t carried = practice == 0 && level % 2 == 0 ? std::int32_t(player.Below(20000)) : 0;
        d.StartGame(practice != 0, level, speed, carried);
        ++games;
        practiceGames += practice;
        levelsPlayed[level] = true;
        std::uint64_t played = 0;
        const std::uint64_t cap = level == 1 && practice == 0 ? 20 * longestGame : longestGame;
        while (d.Tick(player.Next(d.play, played >= cap))) ++played;
        ASSERT_TRUE(d.table.ended) << "the game did not end at the player's Q";

        // Between games the state is alike every time: compare the heap there.
        const std::size_t heap = soak::HeapInUse();
        if (!warm && d.ticks >= total / 10) {
          warm = true;
          heapWarm = heap;
        } else if (warm) {
          heapMax = std::max(heapMax, heap);
        }
        heapLast = heap;
      }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(d.broken, "");

  const auto& t = d.checker.tally;
  std::printf(
      "soak: %llu ticks in %.1f s (%.0f ticks/s), %llu games (%llu practice), %llu level starts, "
      "%llu levels cleared, %llu bonus steps, %llu lives lost, %llu extra lives, %llu pauses, %llu restarts, "
      "%llu bricks removed\n",
      (unsigned long long)d.ticks, seconds, double(d.ticks) / seconds, (unsigned long long)games,
      (unsigned long long)practiceGames, (unsigned long long)t.levelStarts, (unsigned long long)t.levelEnds,
      (unsigned long long)t.bonusSteps, (unsigned long long)t.deaths, (unsigned long long)t.extraLives,
      (unsigned long long)player.pauses, (unsigned long long)player.restarts, (unsigned long long)t.bricks);
  std::printf("soak: %.1f hours of play on the game's clock\n", double(d.table.clock) / 3.6e6);
  std::printf("soak: heap in use %zu bytes after warm-up, at most %zu later, %zu at the end; resident %ld KiB\n",
              heapWarm, heapMax, heapLast, ResidentKiB());

  for (int n = 1; n <= 45; ++n) EXPECT_TRUE(levelsPlayed[n]) << "level " << n;
  if (total >= 100000) {
    // Random play that never clears a level or loses a life proves little.
    EXPECT_GT(t.levelEnds, 0u);
    EXPECT_GT(t.deaths, 0u);
    EXPECT_GT(t.bonusSteps, 0u);
  }
  // Labels and windows settle in the first games; after that the heap
  // between two games must not creep up.
  if (warm) {
    EXPECT_LE(heapMax, heapWarm + 64 * 1024) << "the heap grows with play";
  }
}

// The checker itself must see a broken rule, or the soak proves nothing.
struct Fault {
  const char* name;
  void (*inject)(rules::Playfield&);
  const char* expected;  // part of the checker's words
};

const Fault kFaults[] = {
    {"score off by one", [](rules::Playfield& p) { ++p.Score; }, "Score"},
    {"brick vanished without points", [](rules::Playfield& p) {
       for (int i = 0; i < 80; ++i)
         if (p.Grid(i % 8, i / 8) >= 1 && p.Grid(i % 8, i / 8) <= 5) {
           p.SetGrid(i % 8, i / 8, 0);
           p.Drawn[std::size_t(i)] = 0;
           --p.BricksLeft;
           return;
         }
     }, "Score"},
    {"brick appeared", [](rules::Playfield& p) {
       for (int i = 0; i < 80; ++i)
         if (p.Grid(i % 8, i / 8) == 0) {
           p.SetGrid(i % 8, i / 8, 10);
           return;
         }
     }, "outside a level start"},
    {"a taken brick left drawn", [](rules::Playfield& p) {
       for (int i = 0; i < 80; ++i)
         if (p.Grid(i % 8, i / 8) == 0) {
           p.Drawn[std::size_t(i)] = 1;
           return;
         }
     }, "drawn as"},
    {"brick count", [](rules::Playfield& p) { ++p.BricksLeft; }, "BricksLeft"},
    {"gem count", [](rules::Playfield& p) { ++p.FinalBricksLeft; }, "FinalBricksLeft"},
    {"ball below the floor", [](rules::Playfield& p) { p.BallY = 160; }, "outside the playfield"},
    {"ball speed", [](rules::Playfield& p) { p.BallDY = 4; }, "BallDY"},
    {"odd bonus", [](rules::Playfield& p) { p.Bonus = 121; }, "bonus bar"},
    {"free life", [](rules::Playfield& p) { ++p.Lives; }, "Lives"},
    {"extra life without points", [](rules::Playfield& p) { ++p.ExtraLives; }, "ExtraLives"},
};

class CheckerSees : public ::testing::TestWithParam<Fault> {};

TEST_P(CheckerSees, TheInjectedFault) {
  if (!HaveLevels()) GTEST_SKIP() << "the build has not made the levels";
  SoakGame sg;
  soak::Driver& d = sg.driver;
  soak::Player player(7);
  d.StartGame(false, 1, 13);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(d.Tick(player.Next(d.play, false)));
  ASSERT_EQ(d.broken, "");
  // Right after a tick, as a fault in that tick would leave it.
  GetParam().inject(d.play);
  const std::string broken = d.checker.AfterTick();
  EXPECT_NE(broken.find(GetParam().expected), std::string::npos) << broken;
}

INSTANTIATE_TEST_SUITE_P(Faults, CheckerSees, ::testing::ValuesIn(kFaults), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
