// The game killed at random moments while it saves the high scores: the
// file always holds the old table or the new one, never a mix or a stump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "game/scores/hiscores.h"
#include "tests/faults/fault_support.h"
#include "tests/support/game_fixture.h"

namespace {

using glinto::HiScoreTable;

// Table number k: its names and scores all follow from k, and its length
// changes with k, so that a stump or a mix of two tables shows.
HiScoreTable TableNumber(std::int32_t k) {
  HiScoreTable t;
  for (int n = 1; n <= 12; ++n) {
    t[n].name = std::string(std::size_t((k + n) % 4), char('A' + (k + n) % 26));
    t[n].level = std::int16_t(1 + (k + n) % 45);
    t[n].score = k * 100 + (13 - n);
  }
  return t;
}

// The table number a file holds, or -1 when it holds none of them exactly.
std::int32_t NumberOf(const std::string& bytes) {
  const std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
  const HiScoreTable t = glinto::DecodeHiScores(b);
  const std::int32_t k = (t[1].score - 12) / 100;
  const auto exact = glinto::EncodeHiScores(TableNumber(k));
  return b == exact ? k : -1;
}

TEST(KilledWhileSaving, TheFileHoldsTheOldTableOrTheNewOne) {
  constexpr int kKills = 1000;
  glinto::testing::GameFixture f;
  glinto::Game& g = f.Make();
  const std::string file = g.Path(glinto::kHiScoresFile);
  std::string why;
  ASSERT_TRUE(glinto::WriteHiScoresFile(file, TableNumber(0), why)) << why;

  std::mt19937 random(20240611);
  std::int32_t last = 0;
  int killedMidWay = 0;  // kills after which the next table had not yet landed
  const auto began = std::chrono::steady_clock::now();
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The game's own save, over and over, each time a newer table.
      for (std::int32_t k = last + 1;; ++k) {
        g.s.HiScoreTable = TableNumber(k);
        glinto::SaveHiScores(g);
      }
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 6000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::int32_t now = NumberOf(faults::ReadAll(file));
    ASSERT_GE(now, last) << "after kill " << kill << " the file holds no whole table, or an older one";
    killedMidWay += now == last;
    last = now;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // What the killed saves left behind beside the table.
  int leftovers = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.folder.path()))
    leftovers += e.path().filename().string().rfind("HiScores.DAT.tmp", 0) == 0;
  std::printf("save kills: %d in %.1f s, %d saves landed, %d kills before the next save landed, %d temporary files left\n",
              kKills, seconds, last, killedMidWay, leftovers);
  // Temporary files left behind are kills that landed in the middle of a save.
  EXPECT_GT(leftovers, 0) << "no kill landed during a save: this proved nothing";
  EXPECT_GT(last, 0);
}

}  // namespace
