// The checker's prunings held to the plain search: on random levels and on
// the levels of the rule fixtures, the same verdict wherever the plain
// search decides, and the same way through. The whole set runs in
// `bench_checker --random --compare`; here a spread of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "proof/level_player.h"
#include "proof/random_levels.h"
#include "proof/reach.h"
#include "proof/replay.h"
#include "proof/search.h"
#include "proof/sheet_mask.h"
#include "tools/levels/level_text.h"

namespace check {
namespace {

const rules::CollisionMask kMask = SheetMask(GLINTO_PICTURES_DIR);

lvl::LevelRecord Level(std::initializer_list<const char*> rows) {
  std::string text = "level 1\n";
  for (const char* r : rows) text += std::string(r) + "\n";
  std::vector<lvltext::Level> levels;
  std::string error;
  if (!lvltext::Parse(text, "test", levels, error)) throw std::runtime_error(error);
  return levels.at(0).record;
}

// Every level file the rule fixtures hold, each once.
std::vector<lvl::LevelRecord> FixtureLevels() {
  std::set<std::array<std::uint8_t, lvl::kFileSize>> seen;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(GLINTO_RULE_FIXTURES_DIR))
    if (e.path().extension() == ".case") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<lvl::LevelRecord> out;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
      if (line == "trace") break;
      std::istringstream words(line);
      std::string word, number, hex;
      words >> word >> number >> hex;
      if (word != "level" || hex.size() != 2 * lvl::kFileSize) continue;
      std::array<std::uint8_t, lvl::kFileSize> bytes{};
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
      if (seen.insert(bytes).second) out.push_back(lvl::Decode(bytes));
    }
  }
  return out;
}

// Both searches on one level, the plain one within a bound that keeps the
// test short; the pruned one looks for bricks no attempt takes at once, so
// that the look is tried on every level, the clearable ones above all.
void ExpectAgreement(const lvl::LevelRecord& level, int hold, const std::string& name) {
  SearchOptions plain;
  plain.prune = false;
  plain.holdTicks = hold;
  plain.maxStates = 60'000;
  SearchOptions pruned = plain;
  pruned.prune = true;
  pruned.untouchedAfter = 0;
  const SearchResult a = Search(level, kMask, plain);
  const SearchResult b = Search(level, kMask, pruned);
  using V = SearchResult::Verdict;
  if (a.verdict == V::Completable || a.verdict == V::Impossible) {
    EXPECT_EQ(b.verdict, a.verdict) << name << " at pace " << hold << ": " << b.reason;
    EXPECT_EQ(b.inputs, a.inputs) << name << " at pace " << hold;
  } else if (b.verdict == V::Completable) {
    EXPECT_EQ(PlayReplay(level, b.inputs, kMask).outcome, Outcome::Cleared) << name;
  }
}

TEST(Pruning, AgreesWithThePlainSearchOnRandomLevels) {
  const std::vector<lvl::LevelRecord> levels = RandomLevels(20, 200);
  // A spread of the 200: bench_checker --random --compare runs them all.
  for (std::size_t i = 0; i < levels.size(); i += 17)
    for (int hold : {1, 8}) ExpectAgreement(levels[i], hold, "random level " + std::to_string(i + 1));
}

TEST(Pruning, AgreesWithThePlainSearchOnTheRuleFixtures) {
  const std::vector<lvl::LevelRecord> levels = FixtureLevels();
  ASSERT_GT(levels.size(), 100u);
  for (std::size_t i = 0; i < levels.size(); i += 23)
    ExpectAgreement(levels[i], 8, "fixture level " + std::to_string(i));
}

// A yellow brick walled in by stones, and white bricks to clear in any
// order before the ball may turn yellow: the plain search tries every
// order to find that out, the look finds the walled brick at once.
TEST(Pruning, AWalledInBrickIsFoundWithoutTryingEveryOrder) {
  const lvl::LevelRecord walled = Level({"W......W", "........", "......W.", "........", "...v....", "........",
                                         ".....###", ".....#Y#", "y....###", "W......."});
  const char* reason = "the yellow brick at column 7, row 8 is never reached";
  SearchOptions options;
  options.untouchedAfter = 0;
  const SearchResult pruned = Search(walled, kMask, options);
  EXPECT_EQ(pruned.verdict, SearchResult::Verdict::Impossible);
  EXPECT_EQ(pruned.reason, reason);
  EXPECT_GT(pruned.reachStates, 0u);
  options.prune = false;
  const SearchResult plain = Search(walled, kMask, options);
  EXPECT_EQ(plain.verdict, SearchResult::Verdict::Impossible);
  EXPECT_EQ(plain.reason, reason);
  EXPECT_LT(pruned.states * 20, plain.states);
}

// The look alone, on levels it must not refuse (each is cleared by the
// search) and on some it must.
TEST(Pruning, TheLookRefusesOnlyWhatNoAttemptTakes) {
  struct Case {
    lvl::LevelRecord level;
    int cell;  // -1: every goal may be taken
  };
  const Case cases[] = {
      // open play
      {Level({"........", ".W....W.", "........", "........", "...^....", "........", "........", "........",
              "...W....", "........"}),
       -1},
      // white bricks locked in, the key outside
      {Level({"........", ".####...", ".#WW#...", ".##L#...", "........", "....v...", "........", "........",
              "........", "K......."}),
       -1},
      // a gem, only once the white brick is gone
      {Level({"..*.....", "........", "....W...", "........", "..^.....", "........", "........", "..X.....",
              "........", "......*."}),
       -1},
      // the white brick walled in by stones and a death brick
      {Level({"........", ".####...", ".#WX#...", ".####...", "........", "....v...", "........", "........",
              "........", "W......."}),
       2 * 8 + 2},
      // the red selector walled in on all sides
      {Level({"........", ".RRR....", "........", "........", "....v...", "........", "........", "###.....",
              "#r#.....", "###....."}),
       1 * 8 + 1},
  };
  for (const Case& c : cases) {
    rules::Playfield start;
    rules::StartLevel(start, c.level);
    for (int hold : {1, 8}) {
      const Untouched u = FindUntouched(start, kMask, hold, 1'000'000);
      EXPECT_FALSE(u.limited);
      EXPECT_EQ(u.cell, c.cell) << "pace " << hold;
    }
    if (c.cell < 0) {
      EXPECT_EQ(Search(c.level, kMask).verdict, SearchResult::Verdict::Completable);
    }
  }
}

// From a moment of a game: the way found starts there and clears the
// level when played on from it, and from a level's start the search is
// the same as the one from its file.
TEST(Pruning, SearchesFromAnyMomentOfAGame) {
  const lvl::LevelRecord level = Level({"........", ".W....W.", "........", "........", "...^....", "........",
                                        "........", "......*.", "...W....", "........"});
  rules::Playfield start;
  start.Level = 1;
  start.Lives = 5;
  rules::StartLevel(start, level);
  rules::BeginPlay(start);
  const SearchResult fromFile = Search(level, kMask);
  const SearchResult fromStart = Search(start, kMask);
  ASSERT_EQ(fromFile.verdict, SearchResult::Verdict::Completable);
  EXPECT_EQ(fromStart.inputs, fromFile.inputs);
  EXPECT_EQ(fromStart.states, fromFile.states);

  LevelPlayer player(level, kMask);
  for (int t = 0; t < 40; ++t) ASSERT_EQ(player.Tick(t < 20 ? Input::Left : Input::None), Outcome::Playing);
  const SearchResult later = Search(player.Field(), kMask);
  ASSERT_EQ(later.verdict, SearchResult::Verdict::Completable) << later.reason;
  Outcome out = Outcome::Playing;
  for (Input in : later.inputs) out = player.Tick(in);
  EXPECT_EQ(out, Outcome::Cleared);
}

}  // namespace
}  // namespace check
