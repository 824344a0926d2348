// The game tick: steering, walls, pushes, the frame, pause and restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

// A stone beside the right wall pushes the ball onto it untested; the next
// step out used to leave the playfield for as long as Right was held.
TEST(Motion, AStonesPushOntoTheRightWallNeverLetsTheBallOut) {
  PlayFixture f;
  Game& g = f.Play(Layout({{7, 6, 'A'}}, 238, 112, -1));
  f.host.SetHeld(ui::Key::Right, true);
  int onWall = 0, lowest = 1000, highest = -1000;
  for (int tick = 0; tick < 2000 && g.s.Mode == 2; ++tick) {
    const bool pushedOntoWall = g.s.game.p.PushTicks == 1 && g.s.game.p.PushDX == 2 && g.s.game.p.BallX == 244;
    GameTick(g, TakeInput(g));
    if (pushedOntoWall) {
      ++onWall;
      EXPECT_EQ(g.s.game.p.BallX, 246) << "the push ends on the wall";
      f.host.effects.clear();
      g.s.game.p.SoundBusy = 0;
      GameTick(g, TakeInput(g));
      EXPECT_EQ(g.s.game.p.BallX, 246) << "the step out is taken back to the wall";
      EXPECT_EQ(g.s.game.p.PushDX, -2);
      EXPECT_EQ(g.s.game.p.PushTicks, 3);
      EXPECT_EQ(f.Count(kBounce), 1) << "the wall is heard";
    }
    lowest = std::min<int>(lowest, g.s.game.p.BallX);
    highest = std::max<int>(highest, g.s.game.p.BallX);
  }
  EXPECT_GT(onWall, 0) << "the stone never pushed the ball onto the wall";
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 246);
}

// A new game plays by the newest rules: with stones in the bottom corners
// and the ball started low beside one, stepping into the stone as the ball
// meets the floor turns it down again, and the first rules let it fall out
// of the playfield for good.
TEST(Motion, ANewGameKeepsTheBallInOnStonesInTheBottomCorners) {
  struct Case {
    std::int16_t x;
    ui::Key held;
  };
  for (const Case& c : {Case{32, ui::Key::Left}, Case{214, ui::Key::Right}}) {
    PlayFixture f;
    Game& g = f.Play(Layout({{0, 9, 'A'}, {7, 9, 'A'}, {3, 5, 'G'}}, c.x, 148, 1));
    EXPECT_EQ(g.s.game.p.RulesVersion, rules::kRulesNewest);
    f.host.SetHeld(c.held, true);
    int outside = 0, top = 1000;
    for (int tick = 0; tick < 2000 && g.s.Mode == 2; ++tick) {
      GameTick(g, TakeInput(g));
      const rules::Playfield& p = g.s.game.p;
      outside += p.BallX < 0 || p.BallX > rules::kRightWall || p.BallY < 0 || p.BallY > rules::kFloor;
      top = std::min<int>(top, p.BallY);
    }
    EXPECT_EQ(outside, 0) << c.x;
    EXPECT_LT(top, 80) << c.x << ": the ball goes on bouncing";
  }
}

TEST(Motion, FrameIsTheBackBufferWithTheBallOredOver) {
  struct Case {
    bool colouredBall;
    int colour;
    int sheetRow;
  };
  const Case cases[] = {{false, 3, 0}, {true, 3, 20}, {true, 5, 40}, {true, 1, 0}};
  for (const Case& c : cases) {
    PlayFixture f;
    // The ball moves onto the lower part of an indestructible brick, so the
    // OR shows against a non-black background.
    Game& g = f.Play(Layout({{3, 3, 'A'}, {7, 9, '1'}}));
    g.main.chkColor.value = c.colouredBall;
    f.Ball(100, 58, -2);
    g.s.game.p.BallColour = std::int16_t(c.colour);
    px::Surface expected = g.main.iTemp;
    expected.Blit(100, 56, g.assets.ball, 0, c.sheetRow, 10, 10, px::BlitOp::Or);
    GameTick(g, TakeInput(g));
    EXPECT_EQ(g.main.iScreen.surface, expected) << c.colour << " " << c.colouredBall;
  }
}

TEST(Motion, PauseHoldsEverythingUntilDown) {
  PlayFixture f;
  Game& g = f.Play(Layout({{7, 9, '1'}}));
  f.host.SetHeld(ui::Key::Down, false);
  f.Ball(100, 80, 2);
  f.host.SetHeld(ui::Key::Up, true);
  const std::uint32_t t0 = f.host.now;
  std::string shownWhilePaused;
  bool timerWhilePaused = true;
  ui::Timer spy(g.ui, 1500);
  spy.Tick = [&] {
    shownWhilePaused = g.main.tMessage.caption;
    timerWhilePaused = g.s.game.p.BonusRunning;
  };
  spy.SetEnabled(true);
  f.host.PressKey(ui::Key::Down, t0 + 5000);
  GameTick(g, TakeInput(g));
  EXPECT_GE(f.host.now, t0 + 5000);
  EXPECT_EQ(shownWhilePaused, "Game paused: press Down to go on");
  EXPECT_FALSE(timerWhilePaused);
  EXPECT_EQ(g.s.game.p.Bonus, 122) << "five seconds paused cost no bonus";
  EXPECT_EQ(g.main.tMessage.caption, "");
  EXPECT_TRUE(g.s.game.p.BonusRunning);
  EXPECT_EQ(g.s.game.p.BallY, 82) << "the ball moves in the tick that ends the pause";

  // Up and Down held together: the game runs, pausing and resuming each tick.
  const std::uint32_t t1 = f.host.now;
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.BallY, 84);
  EXPECT_EQ(f.host.now, t1);
  EXPECT_TRUE(g.s.game.p.BonusRunning);
}

TEST(Motion, ADownTappedDuringPlayDoesNotEndALaterPause) {
  PlayFixture f;
  Game& g = f.Play(Layout({{7, 9, '1'}}));
  f.host.SetHeld(ui::Key::Down, false);
  f.Ball(100, 80, 2);
  // Down pressed and let go while the game runs: nothing reads it then.
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(ui::Key::Down, t0 + 5, 5);
  while (std::int32_t(f.host.now - (t0 + 20)) < 0) g.ui.PumpUntil(t0 + 20);
  GameTick(g, TakeInput(g));
  f.host.SetHeld(ui::Key::Up, true);
  f.host.PressKey(ui::Key::Down, t0 + 3000);
  GameTick(g, TakeInput(g));
  EXPECT_GE(f.host.now, t0 + 3000) << "the pause waited for a Down of its own";
  EXPECT_EQ(g.s.game.p.BallY, 84);
}

// The tick of a restart goes on after the level start: the ball moves in it.
TEST(Motion, RestartCostsALifeAndTheBallMovesInTheSameTick) {
  PlayFixture f;
  Game& g = f.Play(Layout({{0, 0, '1'}, {1, 0, '1'}, {7, 9, '1'}}, 40, 82, 1));
  // Bricks removed and a steering swap are undone by the restart.
  f.HitBrick(0, 0);
  f.HitBrick(1, 0);
  g.s.game.p.BallStepX = -2;
  f.Ball(120, 40, -2);
  g.s.game.p.SoundBusy = -1;  // another sound is still playing
  f.host.effects.clear();
  f.host.SetHeld(ui::Key::R, true);
  f.host.SetHeld(ui::Key::Q, true);  // not read in a tick with R
  const std::uint32_t t0 = f.host.now;
  GameTick(g, TakeInput(g));
  EXPECT_EQ(f.Sounds(), Files({kDeathSound}));
  EXPECT_EQ(g.s.game.p.Lives, 4);
  EXPECT_EQ(g.main.tLives.caption, "4");
  EXPECT_EQ(g.s.game.LastTick, t0);
  EXPECT_EQ(f.host.now, t0 + 501) << "half a second's pause before the restart";
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 1);
  EXPECT_EQ(g.s.game.p.BallStepX, 2);
  EXPECT_EQ(g.s.game.p.BallX, 40);
  EXPECT_EQ(g.s.game.p.BallY, 84) << "first move from the start position";
  EXPECT_EQ(g.s.Mode, 2) << "Q is not read in a tick with R";
  EXPECT_EQ(g.s.game.p.Score, 6) << "a restart keeps the score";
  // Still held: the next tick costs another life.
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.Lives, 3);
}

TEST(Motion, QuitEndsTheGameAtOnce) {
  PlayFixture f;
  Game& g = f.Play(Layout({{7, 9, '1'}}));
  g.s.game.p.PracticeMode = -1;  // no high-score window for this one
  f.Ball(100, 80, 2);
  f.host.SetHeld(ui::Key::Q, true);
  f.host.SetHeld(ui::Key::Left, true);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.BallX, 100) << "the tick ends with the game";
  EXPECT_EQ(g.s.game.p.BallY, 80);
  EXPECT_EQ(f.Sounds(), Files({kEndGameSound}));
}

}  // namespace
}  // namespace glinto::testing
