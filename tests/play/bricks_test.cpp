// Bricks taken in play as the window shows them.
#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

// What the player sees and hears of a brick taken in play; the rules of
// each kind are the core's and tested there.
TEST(Bricks, WhatTheWindowShowsOfEachKind) {
  struct Case {
    const char* what;
    std::uint8_t code;
    int colour;
    bool keyHeld;
    int sound;  // -1: none
    bool stays;
    int points;
    int colourAfter;
    bool keyAfter;
    int livesAfter = 5;
  };
  const Case cases[] = {
      {"white brick, white ball", 1, 1, false, kBrickSound, false, 3, 1, false},
      {"yellow brick, white ball", 2, 1, false, kBounce, true, 0, 1, false},
      {"yellow selector", 6, 1, false, kSelectorSound, true, 0, 2, false},
      {"blue selector", 9, 3, false, kSelectorSound, true, 0, 5, false},
      {"indestructible", 10, 1, false, kIndestructibleSound, true, 0, 1, false},
      {"arrow", 11, 1, false, kArrowSound, false, 0, 1, false},
      {"lock with the key", 12, 1, true, kLockSound, false, 50, 1, false},
      {"key", 13, 1, false, kKeySound, false, 25, 1, true},
      {"gem once the colour bricks are gone", 15, 1, false, kGlintoSound, false, 100, 1, false},
      // The level starts again: the brick is back and the ball is white again.
      {"death brick", 14, 4, true, kDeathSound, true, 0, 1, false, 4},
      {"a code no editor writes", 200, 1, false, -1, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    lvl::LevelRecord level;
    level.SetCell(3, 3, c.code);
    level.SetCell(7, 9, 15);  // a gem, so that nothing here ends the level
    level.start = {8, 130, 1};
    Game& g = f.Play(level);
    g.s.game.p.BallColour = std::int16_t(c.colour);
    g.s.game.p.Key = c.keyHeld;
    const std::int32_t sprite = g.main.iTemp.GetPixel(3 * 32 + 10, 3 * 16 + 8);

    f.HitBrick(3, 3);

    EXPECT_EQ(f.Sounds(), c.sound < 0 ? Files({}) : Files({Effect(c.sound)})) << c.what;
    EXPECT_EQ(g.main.iTemp.GetPixel(3 * 32 + 10, 3 * 16 + 8), c.stays ? sprite : 0) << c.what;
    EXPECT_EQ(g.s.game.p.Score, c.points) << c.what;
    EXPECT_EQ(g.main.tScore.caption, std::to_string(c.points)) << c.what;
    EXPECT_EQ(g.s.game.p.BallColour, c.colourAfter) << c.what;
    EXPECT_EQ(g.main.iKey.visible, c.keyAfter) << c.what;
    EXPECT_EQ(g.main.tLives.caption, std::to_string(c.livesAfter)) << c.what;
    EXPECT_EQ(g.s.game.p.Level, 1) << c.what;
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
  f.HitBrick(1, 0);
  f.HitBrick(0, 0);
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 1) << "no selector gives white back";
  f.host.SetHeld(ui::Key::R, true);
  GameTick(g, TakeInput(g));
  f.host.SetHeld(ui::Key::R, false);
  EXPECT_EQ(g.s.game.p.BallColour, 1);
  f.HitBrick(0, 0);
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 0);
}

TEST(Bricks, ABrickTakenInATickIsGoneFromThatTicksFrame) {
  PlayFixture f;
  Game& g = f.Play(Layout({{3, 3, '1'}, {7, 9, '1'}}, 8, 130, 1));
  const std::int32_t empty = g.main.iTemp.GetPixel(2 * 32 + 10, 3 * 16 + 8);
  ASSERT_NE(g.main.iScreen.surface.GetPixel(3 * 32 + 30, 3 * 16 + 8), empty);
  f.HitBrick(3, 3);
  EXPECT_EQ(g.main.iScreen.surface.GetPixel(3 * 32 + 30, 3 * 16 + 8), empty);
}

TEST(SoundGate, TheFirstTickOfAGameIsQuietUntilItsCollisionPass) {
  PlayFixture f;
  // Start-up's sound left the gate closed: a wall in the first tick is not
  // heard, a brick in its collision pass is.
  Game& g = f.Play(Layout({{0, 2, 'A'}, {7, 9, '1'}}, 2, 50, -1));
  f.host.SetHeld(ui::Key::Left, true);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.BallX, 0);
  EXPECT_EQ(f.Sounds(), Files({kIndestructibleSound}));
}

}  // namespace
}  // namespace glinto::testing
