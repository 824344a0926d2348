// Every shipped level is played with its recorded way through it: a change
// of the rules that breaks a level, or moves its end, shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/checker/replay.h"

namespace check {
namespace {

TEST(ShippedLevels, EachRecordedWayClearsItsLevelAtItsTickWithItsScore) {
  for (int n = 1; n <= 45; ++n) {
    const std::string name = lvl::LevelFileName(n);
    SCOPED_TRACE(name);
    lvl::LevelRecord level;
    ASSERT_TRUE(lvl::ReadLevelFile(std::string(GLINTO_LEVELS_DIR) + "/" + name, level).ok());
    std::ifstream in(std::string(GLINTO_REPLAYS_DIR) + "/" + name.substr(0, 5) + ".txt");
    ASSERT_TRUE(in) << "no replay";
    std::stringstream text;
    text << in.rdbuf();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(text.str(), replay, error)) << error;
    EXPECT_EQ(replay.level, n);
    EXPECT_EQ(replay.inputs.size(), replay.ticks);
    const ReplayRun run = PlayReplay(level, replay.inputs, GLINTO_PICTURES_DIR);
    EXPECT_EQ(run.outcome, Outcome::Cleared);
    EXPECT_EQ(run.ticks, replay.ticks);
    EXPECT_EQ(run.score, replay.score);
  }
}

}  // namespace
}  // namespace check
