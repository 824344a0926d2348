// Every shipped level is played with its recorded way through it: a change
// of the rules that breaks a level, or moves its end, shows here. The way
// keeps the pace it records, at least the pace of the level's stage, and
// within a stage the levels grow harder by the measure the checker gives
// them (changes of input per second), never falling back by more than
// kOrderMargin.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "proof/measure.h"
#include "proof/replay.h"
#include "proof/sheet_mask.h"
#include "proof/stages.h"

namespace check {
namespace {

Replay ReadReplay(int n) {
  std::ifstream in(std::string(GLINTO_REPLAYS_DIR) + "/" + lvl::LevelFileName(n).substr(0, 5) + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  EXPECT_TRUE(in && ParseReplay(text.str(), replay, error)) << lvl::LevelFileName(n) << ": " << error;
  return replay;
}

TEST(ShippedLevels, EachRecordedWayClearsItsLevelAtItsTickWithItsScoreAndPace) {
  // What the collision pass feels of the shipped brick sheet.
  const rules::CollisionMask mask = SheetMask(GLINTO_PICTURES_DIR);
  for (int n = 1; n <= 45; ++n) {
    const std::string name = lvl::LevelFileName(n);
    SCOPED_TRACE(name);
    lvl::LevelRecord level;
    ASSERT_TRUE(lvl::ReadLevelFile(std::string(GLINTO_LEVELS_DIR) + "/" + name, level).ok());
    const Replay replay = ReadReplay(n);
    EXPECT_EQ(replay.level, n);
    EXPECT_EQ(replay.inputs.size(), replay.ticks);
    EXPECT_GE(replay.pace, StagePace(n));
    EXPECT_GE(ShortestHold(replay.inputs), replay.pace);
    // The recorded ways were found under the rules as first written.
    const ReplayRun run = PlayReplay(level, replay.inputs, mask, rules::kRulesVersion1);
    EXPECT_EQ(run.outcome, Outcome::Cleared);
    EXPECT_EQ(run.ticks, replay.ticks);
    EXPECT_EQ(run.score, replay.score);
  }
}

TEST(ShippedLevels, WithinEachStageNoLevelIsHarderThanTheNextByMoreThanTheMargin) {
  for (const Stage& stage : kStages)
    for (int n = stage.first; n < stage.last; ++n) {
      const double here = ChangesPerSecond(ReadReplay(n).pace), next = ChangesPerSecond(ReadReplay(n + 1).pace);
      EXPECT_LE(here, next + kOrderMargin) << lvl::LevelFileName(n) << " before " << lvl::LevelFileName(n + 1);
    }
}

}  // namespace
}  // namespace check
