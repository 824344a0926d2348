// What each kind of brick does when the ball touches it.
#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

TEST(Bricks, EveryKindWithItsSound) {
  struct Case {
    const char* what;
    std::uint8_t code;
    int colour;
    bool keyHeld;
    bool colourBrickLeft;  // another colour brick stays in the level
    int stepX;
    int sound;  // -1: none
    bool stays;
    int points;
    int colourAfter, stepXAfter;
    bool keyAfter;
    int bricksLeftChange, gemsLeftChange;
    int livesAfter = 5;
  };
  const Case cases[] = {
      {"white brick, white ball", 1, 1, false, false, 2, kBrickSound, false, 3, 1, 2, false, -1, 0},
      {"yellow brick, white ball", 2, 1, false, false, 2, kBounce, true, 0, 1, 2, false, 0, 0},
      {"blue brick, blue ball", 5, 5, false, true, 2, kBrickSound, false, 3, 5, 2, false, -1, 0},
      {"yellow selector", 6, 1, false, false, 2, kSelectorSound, true, 0, 2, 2, false, 0, 0},
      {"blue selector", 9, 3, false, false, 2, kSelectorSound, true, 0, 5, 2, false, 0, 0},
      {"selector of the ball's own colour", 7, 3, false, false, 2, kSelectorSound, true, 0, 3, 2, false, 0, 0},
      {"indestructible", 10, 1, false, false, 2, kIndestructibleSound, true, 0, 1, 2, false, 0, 0},
      {"arrow swaps the steering", 11, 1, false, false, 2, kArrowSound, false, 0, 1, -2, false, 0, 0},
      {"a second arrow swaps it back", 11, 1, false, false, -2, kArrowSound, false, 0, 1, 2, false, 0, 0},
      {"lock without a key", 12, 1, false, false, 2, kBounce, true, 0, 1, 2, false, 0, 0},
      {"lock with the key", 12, 1, true, false, 2, kLockSound, false, 50, 1, 2, false, 0, 0},
      {"key", 13, 1, false, false, 2, kKeySound, false, 25, 1, 2, true, 0, 0},
      {"a second key stays", 13, 1, true, false, 2, kBounce, true, 0, 1, 2, true, 0, 0},
      {"gem while colour bricks are left", 15, 1, false, true, 2, kBounce, true, 0, 1, 2, false, 0, 0},
      {"gem once they are gone", 15, 1, false, false, 2, kGlintoSound, false, 100, 1, 2, false, 0, -1},
      // The level starts again: the brick is back and the ball is white again.
      {"death brick", 14, 4, true, false, -2, kDeathSound, true, 0, 1, 2, false, 0, 0, 4},
      {"empty cell", 0, 1, false, false, 2, -1, true, 0, 1, 2, false, 0, 0},
      {"a code no editor writes", 200, 1, false, false, 2, -1, true, 0, 1, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    lvl::LevelRecord level;
    level.SetCell(3, 3, c.code);
    level.SetCell(7, 9, 15);  // a gem, so that nothing here ends the level
    if (c.colourBrickLeft) level.SetCell(0, 0, 2);
    level.start = {8, 130, 1};
    Game& g = f.Play(level);
    g.s.play.BallColour = std::int16_t(c.colour);
    g.s.play.BallStepX = std::int16_t(c.stepX);
    g.main.iKey.visible = c.keyHeld;
    g.s.play.SoundBusy = 0;
    const int bricksLeft = g.s.play.BricksLeft, gemsLeft = g.s.play.FinalBricksLeft;
    const std::int32_t sprite = g.main.iTemp.GetPixel(3 * 32 + 10, 3 * 16 + 8);

    HitBrick(g, 3, 3);

    EXPECT_EQ(f.Sounds(), c.sound < 0 ? Files({}) : Files({Effect(c.sound)})) << c.what;
    EXPECT_EQ(g.s.play.Grid(3, 3), c.stays ? c.code : 0) << c.what;
    EXPECT_EQ(g.main.iTemp.GetPixel(3 * 32 + 10, 3 * 16 + 8), c.stays ? sprite : 0) << c.what;
    EXPECT_EQ(g.s.play.Score, c.points) << c.what;
    EXPECT_EQ(g.main.tScore.caption, std::to_string(c.points)) << c.what;
    EXPECT_EQ(g.s.play.BallColour, c.colourAfter) << c.what;
    EXPECT_EQ(g.s.play.BallStepX, c.stepXAfter) << c.what;
    EXPECT_EQ(g.main.iKey.visible, c.keyAfter) << c.what;
    EXPECT_EQ(g.s.play.BricksLeft, bricksLeft + c.bricksLeftChange) << c.what;
    EXPECT_EQ(g.s.play.FinalBricksLeft, gemsLeft + c.gemsLeftChange) << c.what;
    EXPECT_EQ(g.s.play.Lives, c.livesAfter) << c.what;
    EXPECT_EQ(g.s.play.Level, 1) << c.what;
    if (c.code >= 6 && c.code <= 9) {
      px::Surface shown(32, 16);
      shown.Blit(0, 0, g.assets.bricks, 0, 16 * c.colourAfter, 32, 16);
      EXPECT_EQ(g.main.iSelector.surface, shown) << c.what << ": the selector shows the ball's colour";
    }
  }
}

TEST(Bricks, AfterASelectorWhiteBricksStayUntilARestart) {
  PlayFixture f;
  Game& g = f.Play(Layout({{0, 0, '1'}, {1, 0, '6'}, {7, 9, '1'}}, 8, 130, 1));
  HitBrick(g, 1, 0);
  HitBrick(g, 0, 0);
  EXPECT_EQ(g.s.play.Grid(0, 0), 1) << "no selector gives white back";
  f.host.SetHeld(ui::Key::R, true);
  GameTick(g, TakeInput(g));
  f.host.SetHeld(ui::Key::R, false);
  EXPECT_EQ(g.s.play.BallColour, 1);
  HitBrick(g, 0, 0);
  EXPECT_EQ(g.s.play.Grid(0, 0), 0);
}

TEST(Bricks, TwoKeysAndALock) {
  PlayFixture f;
  Game& g = f.Play(Layout({{0, 0, 'K'}, {1, 0, 'K'}, {2, 0, 'L'}, {7, 9, '1'}}, 8, 130, 1));
  HitBrick(g, 0, 0);
  HitBrick(g, 1, 0);
  EXPECT_EQ(g.s.play.Grid(1, 0), 13) << "one key at a time";
  HitBrick(g, 2, 0);
  EXPECT_FALSE(g.main.iKey.visible);
  HitBrick(g, 1, 0);
  EXPECT_EQ(g.s.play.Grid(1, 0), 0);
  EXPECT_TRUE(g.main.iKey.visible);
  EXPECT_EQ(g.s.play.Score, 25 + 50 + 25);
}

}  // namespace
}  // namespace glinto::testing
