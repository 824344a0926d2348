// The random levels the checker's benchmark measures: each one a level the
// editor could have made, the same ones from the same seed.
#include <gtest/gtest.h>

#include <array>

#include "proof/random_levels.h"
#include "proof/search.h"
#include "tools/levels/level_text.h"

namespace check {
namespace {

TEST(RandomLevels, EachIsALevelTheEditorCanMakeWithWhatItPromises) {
  const std::vector<lvl::LevelRecord> levels = RandomLevels(20, 300);
  ASSERT_EQ(levels.size(), 300u);
  bool startsDown = false, startsUp = false;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const lvl::LevelRecord& level = levels[n];
    SCOPED_TRACE(n + 1);
    // No cell code beyond the palette, an even start inside the edit area
    // with the editor's ball on empty cells, a direction of 1 or -1.
    EXPECT_EQ(lvltext::Problems(level), std::vector<std::string>{});
    std::array<int, 16> count{};
    for (std::uint8_t code : level.cells) ++count[code];
    int bricks = 0;
    for (int c = lvl::kWhite; c <= lvl::kBlue; ++c) {
      bricks += count[std::size_t(c)];
      // A selector for every colour but white, and none for a colour absent.
      if (c != lvl::kWhite) {
        EXPECT_EQ(count[std::size_t(c)] > 0, count[std::size_t(c + 4)] > 0) << c;
      }
    }
    EXPECT_GE(bricks, 1);
    EXPECT_LE(bricks, 12);
    EXPECT_LE(count[lvl::kIndestructible], 10);
    EXPECT_EQ(count[lvl::kKey], count[lvl::kLock]);
    EXPECT_LE(count[lvl::kKey], 2);
    EXPECT_LE(count[lvl::kArrow], 2);
    EXPECT_LE(count[lvl::kDeath], 4);
    EXPECT_LE(count[lvl::kGem], 2);
    // Nothing the checker refuses before playing: the level is worth a search.
    EXPECT_EQ(StaticReason(level), "");
    startsDown = startsDown || level.start.dir == 1;
    startsUp = startsUp || level.start.dir == -1;
  }
  EXPECT_TRUE(startsDown && startsUp);
}

TEST(RandomLevels, TheSameSeedGivesTheSameLevelsAndAnotherSeedOthers) {
  EXPECT_EQ(RandomLevels(20, 50), RandomLevels(20, 50));
  // The first levels of a longer run are those of a shorter one.
  const std::vector<lvl::LevelRecord> longer = RandomLevels(20, 80);
  EXPECT_EQ(std::vector<lvl::LevelRecord>(longer.begin(), longer.begin() + 50), RandomLevels(20, 50));
  EXPECT_NE(RandomLevels(21, 50), RandomLevels(20, 50));
}

}  // namespace
}  // namespace check
