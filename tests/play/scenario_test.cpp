// A whole game through the main loop, driven by key presses only.
#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace glinto::testing {
namespace {

TEST(Scenario, StartPlaySteerQuitAndLeave) {
  PlayFixture f;
  f.WriteLevel(1, Layout({{7, 0, '1'}}, 120, 82, 1));
  Game& g = f.Start();
  f.host.effects.clear();
  const std::uint32_t t0 = f.host.now;
  f.host.PressKey(ui::Key::Enter, t0 + 100);       // Start
  f.host.HoldKey(ui::Key::Down, t0 + 200, 30);     // begins the level
  f.host.HoldKey(ui::Key::Left, t0 + 400, 260);    // 20 ticks at 13 ms
  f.host.HoldKey(ui::Key::Q, t0 + 3250, 30);       // about three seconds of play
  f.host.PressKey(ui::Key::Enter, t0 + 8000);      // closes the high-score window
  f.host.PressKey(ui::Key::Escape, t0 + 9000);     // Exit
  MainLoop(g);

  EXPECT_EQ(g.s.Running, 0);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.BallX, 120 - 2 * 20) << "steered left while Left was held";
  EXPECT_EQ(g.s.game.p.Bonus, 116) << "three seconds of play";
  EXPECT_FALSE(g.s.game.p.BonusRunning);
  ASSERT_NE(g.frmHiScores, nullptr);
  EXPECT_FALSE(g.frmHiScores->Visible());
  ASSERT_EQ(f.Count(kEndGameSound), 1);
  // 235 moves of 2 pixels from 82: down to 150, up to 0, down to 150.
  EXPECT_EQ(f.Count(kBounce), 3);
  EXPECT_EQ(f.Sounds().back(), EffectFile(kEndGameSound));
  EXPECT_GE(f.host.effects.back().at, t0 + 3250 + 41 * 11);
  EXPECT_LT(f.host.effects.back().at, t0 + 3250 + 41 * 11 + 20);
}

}  // namespace
}  // namespace glinto::testing
