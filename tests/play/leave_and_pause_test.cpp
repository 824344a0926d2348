// Leaving a level that has not started (or is paused) with Q, and the pause
// that another window taking the keyboard makes.
#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

using ui::Key;

// The ball flies up and down column 3 with nothing in its way.
const lvl::LevelRecord kFarBrick = Layout({{7, 9, '1'}}, 100, 60, 1);

// Ticks as the main loop runs them, until the clock reaches `until`.
void RunTicks(Game& g, std::uint32_t until) {
  // The signed difference keeps the clock comparison right across a wrap of the 32-bit tick count,
  // and the Mode check stops the loop once the game has ended (Mode becomes 1), so no tick runs on
  // a finished game.
  while (std::int32_t(g.host.Ticks() - until) < 0 && g.s.Mode == 2) {
    // Each pass lets SpeedDelay ms of host time go by before the tick, so scheduled holds, focus
    // losses and quits land between ticks as in the real loop.
    g.ui.PumpUntil(g.host.Ticks() + std::uint32_t(g.s.SpeedDelay));
    GameTick(g, TakeInput(g));
  }
}

// The key is held at 1000 ms, inside the wait; the name is typed at 4000 ms and the high-score
// window answered at 4100 ms, so the tick can only return after the score offer.
TEST(LeaveAWait, QOrBackAtTheStartOrInAPauseEndsTheGameWithItsScoreOffer) {
  enum class Wait { Start, Paused };
  struct Case {
    Wait wait;
    Key key;
  };
  for (const Case c : {Case{Wait::Start, Key::Q}, Case{Wait::Start, Key::PadBack}, Case{Wait::Paused, Key::Q},
                       Case{Wait::Paused, Key::PadBack}}) {
    SCOPED_TRACE(std::string(c.wait == Wait::Start ? "start " : "pause ") + std::to_string(int(c.key)));
    PlayFixture f;
    Game& g = f.Play(kFarBrick);
    g.s.game.p.Score = 1230;
    f.host.SetHeld(Key::Down, false);
    const std::uint32_t t0 = f.host.now;
    f.host.HoldKey(c.key, t0 + 1000, 40);  // well inside the wait
    f.host.TypeText("Zed", t0 + 4000);     // the name box of the score offer
    f.AnswerHiScores(t0 + 4100);
    const std::int16_t lives = g.s.game.p.Lives;
    TickInput in;
    // R is a death, so the Start cases expect one life fewer, while the Paused cases keep every
    // life.
    if (c.wait == Wait::Start) in.restart = true;  // R: the level starts again and waits
    else in.pause = true;
    GameTick(g, in);
    EXPECT_GE(f.host.now, t0 + 4100) << "the high-score window was shown";
    EXPECT_EQ(g.s.Mode, 1);
    EXPECT_EQ(g.s.game.p.Lives, c.wait == Wait::Start ? lives - 1 : lives);
    EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"Zed", 1, 1230}));
    EXPECT_EQ(g.main.tMessage.caption, "Game Over");
    EXPECT_FALSE(g.s.game.p.BonusRunning);
    EXPECT_TRUE(g.main.iCommands.visible);
    EXPECT_EQ(f.Count(kEndGameSound), 1);
  }
}

TEST(LeaveAWait, EscAtTheStartDoesNothingAndAPracticeGameGoesBackToTheMenu) {
  {
    PlayFixture f;
    Game& g = f.Play(kFarBrick);
    f.host.SetHeld(Key::Down, false);
    const std::uint32_t t0 = f.host.now;
    f.host.HoldKey(Key::Escape, t0 + 1000, 40);
    f.host.HoldKey(Key::Down, t0 + 2000, 40);
    TickInput in;
    in.pause = true;
    GameTick(g, in);
    EXPECT_GE(f.host.now, t0 + 2000);
    EXPECT_EQ(g.s.Mode, 2);
    EXPECT_EQ(g.s.Running, -1);
    EXPECT_EQ(g.main.tMessage.caption, "");
  }
  // A practice game at level 4: Q in the start wait after R returns to the menu and clears
  // PracticeMode, with no high-score window.
  PlayFixture f;
  Game& g = f.Play(kFarBrick, 4, true);
  f.host.SetHeld(Key::Down, false);
  f.host.HoldKey(Key::Q, f.host.now + 1000, 40);
  TickInput in;
  in.restart = true;
  GameTick(g, in);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.PracticeMode, 0);
  EXPECT_FALSE(g.frmHiScores) << "a practice game offers no score";
}

TEST(FocusLoss, PausesARunningGameAsUpDoesUntilDown) {
  PlayFixture f;
  Game& g = f.Play(kFarBrick);
  f.host.SetHeld(Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  f.host.LoseFocus(t0 + 100);
  f.host.Quit(t0 + 3000);  // ends the pause so that the test can look at it
  int ballYAt200 = -1;
  const int bar = g.s.game.p.Bonus;
  // The loop never ends by itself; the quit scheduled at 3000 ms throws QuitRequested, the only
  // way out of the pause.
  try {
    while (true) {
      g.ui.PumpUntil(f.host.now + 13);
      // Keeps the ball's height from the last tick before 200 ms, about one tick after the loss at
      // 100 ms; the tolerance of 2 allows for that one tick's move.
      if (f.host.now < t0 + 200) ballYAt200 = g.s.game.p.BallY;
      GameTick(g, TakeInput(g));
    }
  } catch (const ui::QuitRequested&) {
  }
  EXPECT_EQ(f.host.now, t0 + 3000) << "held until something ends the pause";
  EXPECT_EQ(g.main.tMessage.caption, "Game paused: press Down to go on");
  EXPECT_FALSE(g.s.game.p.BonusRunning);
  EXPECT_EQ(g.s.game.p.Bonus, bar) << "no bonus drains while paused";
  EXPECT_NEAR(g.s.game.p.BallY, ballYAt200, 2) << "the ball stopped at the tick after the loss";

  // Down continues, and the loss is not seen again.
  PlayFixture f2;
  Game& g2 = f2.Play(kFarBrick);
  f2.host.SetHeld(Key::Down, false);
  const std::uint32_t t1 = f2.host.now;
  f2.host.LoseFocus(t1 + 100);
  f2.host.HoldKey(Key::Down, t1 + 2000, 40);
  RunTicks(g2, t1 + 2500);
  EXPECT_EQ(g2.s.Mode, 2);
  EXPECT_EQ(g2.main.tMessage.caption, "");
  EXPECT_TRUE(g2.s.game.p.BonusRunning);
  const int y = g2.s.game.p.BallY;
  // A further 100 ms of ticks must move the ball, so the old focus loss did not pause the game
  // again.
  RunTicks(g2, t1 + 2600);
  EXPECT_NE(g2.s.game.p.BallY, y) << "running again";
}

TEST(FocusLoss, IsATickInputThatARecordedGameCanHold) {
  PlayFixture f;
  Game& g = f.Play(kFarBrick);
  f.host.SetHeld(Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  f.host.HoldKey(Key::Down, t0 + 700, 40);
  TickInput in;
  // The focus loss comes only through the tick's input, with no host event, and the tick still
  // waits for Down at 700 ms.
  in.focusLost = true;
  GameTick(g, in);
  EXPECT_GE(f.host.now, t0 + 700) << "the tick waited for Down";
  EXPECT_EQ(g.s.Mode, 2);
}

TEST(FocusLoss, DuringTheWaitsItMakesNoPauseAfterThem) {
  PlayFixture f;
  Game& g = f.Play(kFarBrick);
  f.host.SetHeld(Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  // Both losses fall inside waits (the death pause and the wait for Down); 300 ms of ticks after
  // Down must show no pause.
  f.host.LoseFocus(t0 + 200);    // in the death pause
  f.host.LoseFocus(t0 + 1000);   // in the wait for Down
  f.host.HoldKey(Key::Down, t0 + 2000, 40);
  TickInput in;
  in.restart = true;
  GameTick(g, in);
  EXPECT_GE(f.host.now, t0 + 2000);
  RunTicks(g, f.host.now + 300);
  EXPECT_EQ(g.main.tMessage.caption, "");
  EXPECT_TRUE(g.s.game.p.BonusRunning);
}

TEST(FocusLoss, AMessageBoxInAGamePausesItAndClosingItDoesNotContinue) {
  PlayFixture f;
  Game& g = f.Play(kFarBrick);
  f.host.SetHeld(Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  RunTicks(g, t0 + 100);
  ui::MessageBoxSpec box;
  box.text = "Something to say";
  // The box opens at about 100 ms while the game runs; it pauses the game, and nothing but the
  // quit at 3000 ms ends that pause.
  f.host.MessageBox(box);
  f.host.Quit(t0 + 3000);
  EXPECT_THROW(RunTicks(g, t0 + 5000), ui::QuitRequested);
  EXPECT_EQ(f.host.now, t0 + 3000);
  EXPECT_EQ(g.main.tMessage.caption, "Game paused: press Down to go on");
  EXPECT_FALSE(g.s.game.p.BonusRunning);
}

TEST(HeldKeys, QHeldFromTheGameIntoTheNameBoxTypesNothing) {
  PlayFixture f;
  Game& g = f.Play(kFarBrick);
  g.s.game.p.Score = 1230;
  f.host.SetHeld(Key::Down, false);
  const std::uint32_t t0 = f.host.now;
  f.host.PressKey(Key::Q, t0 + 5);
  // Its repeats, each with the letter it types, as a desktop sends them.
  for (std::uint32_t t = 665; t < 3000; t += 40) {
    f.host.RepeatKey(Key::Q, t0 + t);
    f.host.TypeText("q", t0 + t);
  }
  f.host.ReleaseKey(Key::Q, t0 + 3000);
  f.host.TypeText("ab", t0 + 3500);
  f.AnswerHiScores(t0 + 3600);
  RunTicks(g, t0 + 10000);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"ab", 1, 1230}));
}

}  // namespace
}  // namespace glinto::testing
