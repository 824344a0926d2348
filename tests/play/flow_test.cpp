// Points and extra lives, the bonus, the end of a level, practice games and
// the end of a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/play/play_fixture.h"
#include "tests/support/score_cases.h"

namespace glinto::testing {
namespace {

const lvl::LevelRecord kOneWhite = Layout({{3, 3, '1'}}, 8, 130, 1);

TEST(Score, ExtraLivesAndTheBestScore) {
  for (const rulecheck::ScoreCase& c : rulecheck::ScoreCases()) {
    PlayFixture f;
    Game& g = f.Play(kOneWhite, 1, c.practice);
    g.s.game.p.Score = c.score;
    g.s.game.p.HiScore = c.hiScore;
    ShowNumber(g.main.tHiScore, c.hiScore);
    g.s.game.p.ExtraLives = std::int16_t(c.extraLives);
    g.s.game.p.Lives = std::int16_t(c.lives);
    if (!c.practice) ShowNumber(g.main.tLives, c.lives);
    const std::string livesShown = g.main.tLives.caption;
    for (int p : c.points) AddScore(g, p);
    EXPECT_EQ(g.s.game.p.Score, c.wantScore) << c.what;
    EXPECT_EQ(g.main.tScore.caption, std::to_string(c.wantScore)) << c.what;
    EXPECT_EQ(g.s.game.p.HiScore, c.wantHiScore) << c.what;
    EXPECT_EQ(g.main.tHiScore.caption, std::to_string(c.wantHiScore)) << c.what;
    EXPECT_EQ(g.s.game.p.ExtraLives, c.wantExtraLives) << c.what;
    EXPECT_EQ(g.s.game.p.Lives, c.wantLives) << c.what;
    EXPECT_EQ(g.main.tLives.caption, c.practice ? livesShown : std::to_string(c.wantLives)) << c.what;
    EXPECT_EQ(f.Count(kNewLiveSound), c.newLives) << c.what;
  }
}

TEST(Score, ANewLifeIsHeardEvenWhenTheGateIsClosed) {
  PlayFixture f;
  Game& g = f.Play(Layout({{3, 3, '1'}, {7, 9, '1'}}));
  g.s.game.p.Score = 4999;
  g.s.game.p.SoundBusy = 0;
  f.HitBrick(3, 3);  // the brick's own sound closes the gate first
  EXPECT_EQ(f.Sounds(), Files({kBrickSound, kNewLiveSound}));
}

TEST(Bonus, TheBarShrinksOncePerSecondOfPlayDownToTwo) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  // The main loop's passes for three seconds: the timer steps at each.
  const std::uint32_t until = f.host.now + 3000;
  for (;;) {
    const std::uint32_t due = GamePass(g);
    if (rules::Reached(f.host.now, until)) break;
    g.ui.PumpUntil(rules::Reached(due, until) ? until : due);
  }
  EXPECT_EQ(g.s.game.p.Bonus, 116);
  EXPECT_EQ(g.main.iBonusBar.rect.w, 116);
  // The timer's steps as the loop's pass shows them.
  const auto BonusTimerFires = [](Game& game) {
    rules::StepResult r;
    rules::TimerBonus_Timer(game.s.game.p);
    r.timerStepped = true;
    ShowStep(game, r);
  };
  for (int i = 0; i < 57; ++i) BonusTimerFires(g);
  EXPECT_EQ(g.s.game.p.Bonus, 2);
  EXPECT_EQ(g.main.iBonusBar.rect.w, 2);
  EXPECT_TRUE(g.s.game.p.BonusRunning);
  BonusTimerFires(g);
  EXPECT_EQ(g.s.game.p.Bonus, 2);
  EXPECT_EQ(g.main.iBonusBar.rect.w, 2);
  EXPECT_FALSE(g.s.game.p.BonusRunning);
}

TEST(Bonus, TallyAtTheEndOfALevel) {
  struct Case {
    const char* what;
    int score, bar;
    int steps;
    const char* message;
    int lifeAtStep;  // 0: none
  };
  const Case cases[] = {
      {"full bar: 60 steps, 600 points", 0, 122, 60, "Bonus!", 0},
      {"bar at 4: one step", 0, 4, 1, "Bonus!", 0},
      {"bar at 2: nothing", 0, 2, 0, "No Bonus", 0},
      {"a step may pay an extra life", 4990, 6, 2, "Bonus!", 1},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    Game& g = f.Play(kOneWhite);
    g.s.game.p.Score = c.score;
    g.s.game.p.ExtraLives = std::int16_t(c.score / 5000);
    g.s.game.p.Bonus = std::int16_t(c.bar);
    g.main.iScreen.surface.Fill(px::kWhite);  // stands for the ball in the last frame
    g.s.game.p.SoundBusy = 0;
    const std::uint32_t t0 = f.host.now;
    const std::uint32_t tallied = t0 + 251 + 21 * std::uint32_t(c.steps);
    // Closing the window during the last wait stops the game right there.
    f.host.Quit(tallied + 700);
    EXPECT_THROW(f.HitBrick(3, 3), ui::QuitRequested) << c.what;

    EXPECT_EQ(g.s.game.p.Score, c.score + 3 + 10 * c.steps) << c.what;
    EXPECT_EQ(g.main.tMessage.caption, c.message) << c.what;
    EXPECT_EQ(g.s.game.p.Bonus, 2) << c.what;
    EXPECT_EQ(g.main.iBonusBar.rect.w, 2) << c.what;
    EXPECT_FALSE(g.s.game.p.BonusRunning) << c.what;
    EXPECT_EQ(g.main.iScreen.surface, g.main.iTemp) << c.what << ": the ball is taken off";
    EXPECT_EQ(g.s.game.p.Lives, c.lifeAtStep ? 6 : 5) << c.what;
    EXPECT_EQ(g.s.game.p.Level, 1) << c.what;
    std::vector<std::string> sounds = Files({kBrickSound});
    std::vector<std::uint32_t> times = {t0};
    for (int step = 1; step <= c.steps; ++step) {
      sounds.push_back(EffectFile(kBonusSound));
      times.push_back(t0 + 251 + 21 * std::uint32_t(step - 1));
      if (step == c.lifeAtStep) {
        sounds.push_back(EffectFile(kNewLiveSound));
        times.push_back(times.back());
      }
    }
    sounds.push_back(EffectFile(kEndLevelSound));
    times.push_back(tallied);
    EXPECT_EQ(f.Sounds(), sounds) << c.what;
    std::vector<std::uint32_t> heard;
    for (const auto& e : f.host.effects) heard.push_back(e.at);
    EXPECT_EQ(heard, times) << c.what;
  }
}

TEST(LevelEnd, NextLevelOrTheSameOneInPractice) {
  struct Case {
    const char* what;
    bool practice;
    int level;
    std::vector<Brick> bricks;
    std::vector<std::pair<int, int>> hits;
    int nextLevel;
    const char* levelShown;
    int score;
  };
  const Case cases[] = {
      {"level 1 to 2", false, 1, {{3, 3, '1'}}, {{3, 3}}, 2, "02", 3},
      {"level 44 to 45", false, 44, {{3, 3, '1'}}, {{3, 3}}, 45, "45", 3},
      {"level 45 to 1", false, 45, {{3, 3, '1'}}, {{3, 3}}, 1, "01", 3},
      {"gems alone: the last one ends the level", false, 1, {{3, 3, 'G'}, {7, 9, 'G'}}, {{3, 3}, {7, 9}}, 2, "02",
       200},
      {"practice: the same level, from nothing", true, 7, {{3, 3, '1'}}, {{3, 3}}, 7, "07", 0},
  };
  // Told apart from the level just cleared by a gem in the middle.
  const lvl::LevelRecord next = Layout({{4, 5, 'G'}, {0, 0, '2'}}, 40, 130, -1);
  for (const Case& c : cases) {
    PlayFixture f;
    const lvl::LevelRecord cleared = Layout(c.bricks, 8, 130, 1);
    Game& g = f.Play(cleared, c.level, c.practice);
    if (!c.practice) f.WriteLevel(c.nextLevel, next);
    g.s.game.p.Lives = 3;
    g.s.game.p.ExtraLives = 1;
    g.s.game.p.Bonus = 2;
    for (const auto& [col, row] : c.hits) f.HitBrick(col, row);
    EXPECT_EQ(g.s.game.p.Level, c.nextLevel) << c.what;
    EXPECT_EQ(g.main.tLevel.caption, c.levelShown) << c.what;
    EXPECT_EQ(g.s.game.p.Grid(4, 5), c.practice ? 0 : 15) << c.what;
    EXPECT_EQ(g.s.game.p.Grid(3, 3), c.practice ? CodeOf(c.bricks[0].kind) : 0) << c.what;
    EXPECT_EQ(g.s.game.p.Score, c.score) << c.what;
    EXPECT_EQ(g.main.tScore.caption, std::to_string(c.score)) << c.what;
    EXPECT_EQ(g.s.game.p.Lives, 3) << c.what;
    EXPECT_EQ(g.s.game.p.ExtraLives, 1) << c.what;
    EXPECT_EQ(g.s.Mode, 2) << c.what;
    EXPECT_EQ(g.s.game.p.Bonus, 122) << c.what;
    EXPECT_EQ(g.main.iBonusBar.rect.w, 122) << c.what;
    if (c.practice) {
      EXPECT_EQ(g.main.tLives.caption, "-") << c.what;
    }
    EXPECT_EQ(f.Count(kEndLevelSound), 1) << c.what;
  }
}

// A restart's tick goes on once the level has started again: the ball moves.
TEST(Practice, ADeathResetsTheScoreAndKeepsTheLives) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite, 7, true);
  g.s.game.p.Lives = 2;
  AddScore(g, 30);
  f.host.SetHeld(ui::Key::R, true);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(g.main.tScore.caption, "0");
  EXPECT_EQ(g.s.game.p.Lives, 2);
  EXPECT_EQ(g.main.tLives.caption, "-");
  EXPECT_EQ(g.main.tHiScore.caption, "-");
  EXPECT_EQ(g.s.game.p.Level, 7);
  EXPECT_EQ(g.s.Mode, 2);
  EXPECT_EQ(g.s.game.p.BallY, 132) << "restarted, and moved once";
}

TEST(GameOver, PracticeEndsWithTheWipeAndTheBestScoreOfTheSpeed) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite, 7, true);
  g.s.HiScoreTable[7].score = 1234;  // best of the Normal speed
  AddScore(g, 30);
  g.s.HelpScrollX = 17;
  f.host.SetHeld(ui::Key::Q, true);
  const std::uint32_t t0 = f.host.now;
  GameTick(g, TakeInput(g));
  EXPECT_TRUE(f.ScreenAllBlack()) << "the wipe leaves the playfield black";
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.PracticeMode, 0);
  EXPECT_EQ(g.s.game.p.HiScore, 1234);
  EXPECT_EQ(g.main.tHiScore.caption, "1234");
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(g.main.tScore.caption, "30") << "the last score stays in view";
  EXPECT_EQ(g.main.tMessage.caption, "Game Over");
  EXPECT_EQ(g.s.HelpScrollX, 300);
  EXPECT_EQ(g.main.iScreen.drawWidth, 1);
  EXPECT_TRUE(g.main.iCommands.visible);
  EXPECT_FALSE(g.s.game.p.BonusRunning);
  EXPECT_EQ(g.frmHiScores, nullptr) << "no high-score window for practice";
  ASSERT_EQ(f.Sounds(), Files({kEndGameSound}));
  EXPECT_EQ(f.host.effects[0].at, t0 + 41 * 11) << "41 steps of the wipe first";
  EXPECT_EQ(f.host.now, t0 + 41 * 11 + 751);
  EXPECT_EQ(g.s.game.LastTick, t0 + 41 * 11);
}

TEST(GameOver, TheWipeIsShownStepByStep) {
  PlayFixture f;
  f.host.frameInterval = 1;
  Game& g = f.Play(kOneWhite, 1, true);
  const px::Surface before = g.main.iScreen.surface;
  const px::Rect at = g.main.iScreen.rect;
  const std::int32_t yellow = px::Rgb(255, 255, 0);
  // The last frame that showed a step of the wipe (each wait of the flow
  // presents the picture first, with the step's frame drawn over in black).
  px::Surface lastStep;
  f.host.onPresent = [&](const px::Surface& frame, bool) {
    for (int i = 0; i <= 80; i += 2)
      if (frame.GetPixel(at.x + i, at.y + 80) == yellow) lastStep = frame;
  };
  f.host.SetHeld(ui::Key::Q, true);
  const std::uint32_t t0 = f.host.now;
  // Steps i = 0, 2, .., 38 are done; the window closes in the wait before i = 40.
  f.host.Quit(t0 + 20 * 11 + 5);
  EXPECT_THROW(GameTick(g, TakeInput(g)), ui::QuitRequested);
  ASSERT_EQ(lastStep.Width(), f.host.lastFrame.Width());
  auto shown = [&](int x, int y) { return lastStep.GetPixel(at.x + x, at.y + y); };
  EXPECT_EQ(shown(38, 80), yellow);
  EXPECT_EQ(shown(37, 80), yellow) << "the pen is two pixels wide";
  EXPECT_EQ(shown(128, 38), yellow);
  EXPECT_EQ(shown(256 - 38, 80), yellow);
  EXPECT_EQ(shown(36, 80), 0) << "the frame before was drawn over in black";
  EXPECT_EQ(g.main.iScreen.surface.GetPixel(38, 80), 0);
  EXPECT_NE(before.GetPixel(100, 56), 0) << "the white brick";
  for (int x : {40, 100, 215})
    EXPECT_EQ(g.main.iScreen.surface.GetPixel(x, 56), before.GetPixel(x, 56)) << "not reached yet at " << x;
}

// At the display's real rate (16 ms at 60 Hz) presents are further apart than
// the wipe's steps (11 ms), yet every step's yellow frame must reach the window.
TEST(GameOver, EveryStepOfTheWipeIsPresentedAtTheDisplaysRate) {
  PlayFixture f;
  f.host.frameInterval = 16;
  Game& g = f.Play(kOneWhite, 1, true);
  const px::Rect at = g.main.iScreen.rect;
  const std::int32_t yellow = px::Rgb(255, 255, 0);
  std::set<int> seen;
  int unforced = 0;
  f.host.onPresent = [&](const px::Surface& frame, bool forced) {
    // Step i draws its frame through (i, 80), the middle of its left side
    // (for i = 80, the start of the last line).
    for (int i = 0; i <= 80; i += 2)
      if (frame.GetPixel(at.x + i, at.y + 80) == yellow) {
        seen.insert(i);
        if (!forced) ++unforced;
      }
  };
  f.host.SetHeld(ui::Key::Q, true);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.Mode, 1);
  std::set<int> all;
  for (int i = 0; i <= 80; i += 2) all.insert(i);
  EXPECT_EQ(seen, all);
  EXPECT_EQ(unforced, 0) << "each step's frame is the one the wipe forced";
  EXPECT_TRUE(f.ScreenAllBlack());
  EXPECT_EQ(f.host.lastFrame.GetPixel(at.x + 80, at.y + 80), 0) << "the last present shows the wipe's end";
}

TEST(GameOver, LastLifeLostByRestartKey) {
  PlayFixture f;
  Game& g = f.Play(Layout({{7, 9, '1'}}, 100, 80, 1));
  g.s.game.p.Lives = 1;
  AddScore(g, 6);
  f.host.SetHeld(ui::Key::R, true);
  f.AnswerHiScores(f.host.now + 5000);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.Lives, 0);
  EXPECT_EQ(g.main.tLives.caption, "0");
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(f.Sounds(), Files({kDeathSound, kEndGameSound}));
  // The rest of the tick is left out: no move, no ball drawn over the wipe.
  EXPECT_EQ(g.s.game.p.BallX, 100);
  EXPECT_EQ(g.s.game.p.BallY, 80);
  EXPECT_TRUE(f.ScreenAllBlack());
  // The high-score window took the score.
  ASSERT_NE(g.frmHiScores, nullptr);
  EXPECT_FALSE(g.frmHiScores->Visible());
  EXPECT_EQ(g.s.HiScoreTable[7].score, 6);
  EXPECT_EQ(g.s.HiScoreTable[7].level, 1);
}

TEST(GameOver, QuitKeyEntersTheScoreAsItStands) {
  PlayFixture f;
  Game& g = f.Play(kOneWhite);
  AddScore(g, 75);
  f.host.SetHeld(ui::Key::Q, true);
  f.AnswerHiScores(f.host.now + 5000);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.Lives, 5);
  EXPECT_EQ(g.s.HiScoreTable[7].score, 75);
  EXPECT_EQ(g.s.game.p.Score, 0);
}

TEST(GameOver, ADeathBrickOnTheLastLifeEndsThePass) {
  PlayFixture f;
  // Group A meets the death brick; without the stop, group B would take the
  // white brick the ball overlaps and score for a finished game.
  Game& g = f.Play(Layout({{3, 2, 'D'}, {3, 3, '1'}, {7, 9, '1'}}, 8, 130, 1));
  g.s.game.p.Lives = 1;
  f.AnswerHiScores(f.host.now + 5000);
  f.PassAt(100, 48, -2);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(g.s.game.p.Grid(3, 3), 1);
  EXPECT_EQ(f.Sounds(), Files({kDeathSound, kEndGameSound}));
  EXPECT_EQ(g.s.game.p.Grid(3, 2), 0) << "the death brick's cell is cleared";
  EXPECT_NE(g.main.iTemp.GetPixel(3 * 32 + 10, 2 * 16 + 8), 0) << "while its sprite stays drawn";
  EXPECT_EQ(g.s.game.p.Lives, 0);
}

TEST(GameOver, ALevelThatCannotStartEndsThePassWithoutTheWipe) {
  PlayFixture f;
  // Clearing the last brick leads to level 2, which has no file; the key the
  // ball overlaps must not be taken afterwards.
  Game& g = f.Play(Layout({{3, 2, '1'}, {3, 3, 'K'}}, 8, 130, 1));
  g.s.game.p.Bonus = 2;
  // The score so far is still offered to the high-score table: name it.
  f.host.PressKey(ui::Key::Enter, f.host.now + 5000);
  f.host.PressKey(ui::Key::Enter, f.host.now + 5100);
  f.PassAt(100, 48, -2);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.main.tMessage.caption, "Level file missing: LEV02.DAT");
  EXPECT_EQ(g.s.game.p.Grid(3, 3), 13);
  EXPECT_FALSE(g.main.iKey.visible);
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(g.s.HiScoreTable[7].score, 3);
  EXPECT_EQ(f.Count(kEndGameSound), 0);
}

TEST(GameOver, PracticeWithNoLivesLeftIsNotAGameOverWhenItsLevelIsGone) {
  PlayFixture f;
  // Lives stay 0 from the normal game before; the practice level's file
  // disappears during play, so the restart goes back to the menu.
  Game& g = f.Play(Layout({{3, 3, 'D'}, {7, 9, '1'}}, 8, 130, 1), 7, true);
  g.s.game.p.Lives = 0;
  std::filesystem::remove(f.folder / "Levels/LEV07.DAT");
  f.HitBrick(3, 3);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.PracticeMode, 0);
  EXPECT_EQ(g.main.tMessage.caption, "Level file missing: LEV07.DAT");
  EXPECT_EQ(f.Sounds(), Files({kDeathSound}));
  EXPECT_EQ(g.frmHiScores, nullptr);
}

}  // namespace
}  // namespace glinto::testing
