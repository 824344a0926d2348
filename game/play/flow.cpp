// The game around the ball: points and extra lives, losing a life, the
// time bonus, the end of a level and the end of a game.
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/shell/level_sets.h"
#include "game/shell/replays.h"
#include "game/shell/shell.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
constexpr std::int32_t kPointsPerLife = 5000;
constexpr int kEmptyBar = 2;
constexpr px::Colour kWipeColour = px::Rgb(255, 255, 0);
}  // namespace

void Delay(Game& g, std::int32_t ms) {
  if (g.player) g.player->Delay();
  if (g.recorder) g.recorder->DelayBegins();
  g.s.LastTick = g.host.Ticks();
  // "More than ms have passed": the first whole millisecond after ms.
  g.ui.SleepUntil(g.s.LastTick + std::uint32_t(ms) + 1);
  if (g.recorder) g.recorder->DelayEnds();
}

void AddScore(Game& g, std::int32_t points) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  // Wraps like the 32-bit sum rather than overflowing.
  s.Score = std::int32_t(std::int64_t(s.Score) + points);
  ShowNumber(w.tScore, s.Score);
  if (s.Score > s.HiScore && s.PracticeMode == 0) {
    s.HiScore = s.Score;
    ShowNumber(w.tHiScore, s.HiScore);
  }
  g.ui.Refresh();
  // One life per call at most: a jump over two multiples pays the second
  // one on the next call.
  if (s.Score / kPointsPerLife > s.ExtraLives) {
    ++s.ExtraLives;
    s.SoundBusy = 0;
    PlayEffect(g, kNewLiveSound);
    ChangeLives(g, +1);
  }
}

void ChangeLives(Game& g, std::int16_t delta) {
  GameState& s = g.s;
  if (s.PracticeMode != 0) {
    AddScore(g, -s.Score);
  } else {
    s.Lives = std::int16_t(s.Lives + delta);
    ShowNumber(g.main.tLives, s.Lives);
    g.ui.Refresh();
  }
  if (delta == -1) {
    Delay(g, 500);
    if (s.Lives != 0 || s.PracticeMode != 0) {
      StartLevel(g, s.Level);
      // A level that could not be loaded has already gone back to the menu
      // (clearing PracticeMode): it is not also a lost game.
      if (s.Mode != 2) return;
    }
  }
  if (s.Lives == 0 && s.PracticeMode == 0) GameOver(g);
}

void BonusTimerFires(Game& g) {
  // A recording steps the bar where the game did, not by the clock.
  if (g.player) return;
  if (g.recorder) g.recorder->Timer();
  TimerBonus_Timer(g);
}

void TimerBonus_Timer(Game& g) {
  MainWindow& w = g.main;
  if (w.BonusWidth() > kEmptyBar) {
    w.SetBonusWidth(w.BonusWidth() - 2);
    g.ui.Refresh();
  } else {
    w.TimerBonus.SetEnabled(false);
  }
}

void LevelEnd(Game& g) {
  GameState& s = g.s;
  MainWindow& w = g.main;

  // The ball leaves the picture while the bonus is counted.
  ShowBricks(g);
  g.ui.RefreshNow();
  w.TimerBonus.SetEnabled(false);
  Delay(g, 250);

  const int bar = w.BonusWidth();
  if (bar > kEmptyBar) {
    w.tMessage.caption = Tr("Bonus!");
    for (int width = bar - 2; width >= kEmptyBar; width -= 2) {
      s.SoundBusy = 0;
      PlayEffect(g, kBonusSound);
      w.SetBonusWidth(width);
      AddScore(g, 10);
      g.ui.RefreshNow();  // the bar and the score count down visibly
      Delay(g, 20);
    }
    g.ui.RefreshNow();
  } else {
    w.tMessage.caption = Tr("No Bonus");
    g.ui.RefreshNow();
  }

  s.SoundBusy = 0;
  PlayEffect(g, kEndLevelSound);
  Delay(g, 1500);

  // Practice: the same level again, from nothing, keeping its number (the
  // editor's Play may number a level past the current set's last).
  if (s.PracticeMode != 0) {
    AddScore(g, -s.Score);
  } else {
    s.Level = std::int16_t(s.Level + 1);
    if (s.Level > LastLevel(g)) s.Level = 1;
  }
  StartLevel(g, s.Level);
}

void GameOver(Game& g) {
  GameState& s = g.s;
  MainWindow& w = g.main;

  replay::NoteGameEnd(g);
  w.tMessage.caption = Tr("Game Over");
  g.ui.RefreshNow();
  w.TimerBonus.SetEnabled(false);
  w.iCommands.visible = true;

  // A yellow frame closes in on the centre, leaving black behind it: the
  // pen is 2 wide, so frames 2 apart meet.
  px::Surface& screen = w.iScreen.surface;
  const int pen = w.iScreen.drawWidth;
  for (int i = 0; i <= 80; i += 2) {
    Delay(g, 10);
    screen.RectOutline(i, i, 256 - i, 160 - i, kWipeColour, pen);
    g.ui.RefreshNow();
    screen.RectOutline(i, i, 256 - i, 160 - i, px::kBlack, pen);
  }
  g.ui.RefreshNow();

  s.SoundBusy = 0;
  PlayEffect(g, kEndGameSound);
  Delay(g, 750);

  if (s.PracticeMode != 0) {
    s.PracticeMode = 0;
    ShowBestOfSpeed(g);
  } else {
    ShowHiScores(g);
  }
  SaveRecording(g, false);

  s.Score = 0;
  s.HelpScrollX = 300;
  w.iScreen.drawWidth = 1;
  s.Mode = 1;
  g.ui.Refresh();
}

}  // namespace glinto
