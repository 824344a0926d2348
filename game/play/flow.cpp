// The window's side of the game flow: the flow of the rules core asks, the
// game answers with its clock, its keys, its level files, its pictures,
// labels and sounds.
#include <algorithm>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/replay/replays.h"
#include "platform/text/language.h"

namespace glinto {

using text::Tr;

namespace {
constexpr px::Colour kWipeColour = px::Rgb(255, 255, 0);

// The labels and pictures of the panel from the playfield's state.
void ShowPanel(Game& g) {
  const rules::Playfield& p = g.s.play;
  MainWindow& w = g.main;
  ShowNumber(w.tScore, p.Score);
  // A practice game shows "-" for these.
  if (p.PracticeMode == 0) {
    ShowNumber(w.tHiScore, p.HiScore);
    ShowNumber(w.tLives, p.Lives);
  }
  w.SetBonusWidth(p.Bonus);
  w.iKey.visible = p.Key;
}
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
  rules::Events ev;
  rules::AddScore(g.s.play, points, ev);
  g.table.Show(g.s.play, ev);
}

void BonusTimerFires(Game& g) {
  // A recording steps the bar where the game did, not by the clock.
  if (g.player) return;
  if (g.recorder) g.recorder->Timer();
  rules::TimerBonus_Timer(g.s.play);
  if (!g.s.play.BonusRunning) g.main.TimerBonus.SetEnabled(false);
  g.main.SetBonusWidth(g.s.play.Bonus);
  g.ui.Refresh();
}

// ---- what the flow asks ---------------------------------------------------------

void PlaySounds(Game& g, const rules::Events& ev) {
  for (const rules::Event& e : ev) {
    if (e.what != rules::What::Sound) continue;
    if (const char* file = EffectFile(e.value)) g.host.PlayEffect(g.Path(file));
  }
}

void GameTable::Show(const rules::Playfield&, const rules::Events& ev) {
  if (ev.empty()) return;
  PlaySounds(g_, ev);
  ShowPanel(g_);
  if (ev.Has(rules::What::ColourChanged)) ShowSelector(g_);
  g_.ui.Refresh();
}

void GameTable::Say(rules::Line line) {
  MainWindow& w = g_.main;
  switch (line) {
    case rules::Line::None: w.tMessage.caption = g_.quietLine; return;
    case rules::Line::StartKey: w.tMessage.caption = StartText(g_, g_.ui.PadLast()); return;
    case rules::Line::Paused:
      w.tMessage.caption = PauseText(g_, g_.ui.PadLast());
      g_.ui.Refresh();
      return;
    case rules::Line::Bonus: w.tMessage.caption = Tr("Bonus!"); return;
    case rules::Line::NoBonus: w.tMessage.caption = Tr("No Bonus"); break;
    case rules::Line::GameOver: w.tMessage.caption = Tr("Game Over"); break;
  }
  g_.ui.RefreshNow();
}

void GameTable::Delay(std::int32_t ms) {
  // The flow's waits are busy: what it has changed shows before.
  g_.ui.RefreshNow();
  glinto::Delay(g_, ms);
}

TickInput GameTable::WaitForGo(rules::WaitFor) {
  glinto::WaitForGo(g_);
  return g_.input;
}

void GameTable::BonusTimer(bool on) {
  g_.main.TimerBonus.SetEnabled(on);
  if (on) g_.ui.Refresh();
}

bool GameTable::LoadLevel(std::int16_t level, lvl::LevelRecord& out) { return glinto::LoadLevel(g_, level, out); }

std::int16_t GameTable::LastLevel() const { return std::int16_t(glinto::LastLevel(g_)); }

void GameTable::LevelStarted() {
  const rules::Playfield& p = g_.s.play;
  MainWindow& w = g_.main;
  ShowBricks(g_);
  w.tLevel.caption = std::string(1, char('0' + (p.Level / 10) % 10)) + char('0' + p.Level % 10);
  w.iBonusBar.visible = true;
  ShowPanel(g_);
  ShowSelector(g_);
  g_.ui.RefreshNow();
}

void GameTable::LevelEnding() {
  // The ball leaves the picture while the bonus is counted.
  ShowBricks(g_);
  g_.ui.RefreshNow();
}

void GameTable::GameEnding() {
  replay::NoteGameEnd(g_);
  g_.main.iCommands.visible = true;
}

void GameTable::WipeStep(int i) {
  // A yellow frame closes in on the centre, leaving black behind it: the
  // pen is 2 wide, so frames 2 apart meet.
  MainWindow& w = g_.main;
  px::Surface& screen = w.iScreen.surface;
  const int pen = w.iScreen.drawWidth;
  const int right = rules::kFieldWidth - i, bottom = rules::kFieldHeight - i;
  screen.RectOutline(i, i, right, bottom, kWipeColour, pen);
  g_.ui.RefreshNow();
  screen.RectOutline(i, i, right, bottom, px::kBlack, pen);
}

void GameTable::GameEnded(bool practice) {
  GameState& s = g_.s;
  MainWindow& w = g_.main;
  if (practice) ShowBestOfSpeed(g_);
  else ShowHiScores(g_);
  SaveRecording(g_, false);
  s.play.Score = 0;
  s.HelpScrollX = 300;
  w.iScreen.drawWidth = 1;
  s.Mode = 1;
  g_.ui.Refresh();
}

void GameTable::LoadFailed() {
  GameState& s = g_.s;
  MainWindow& w = g_.main;
  w.iCommands.visible = true;
  w.iScreen.drawWidth = 1;
  // A normal game cut short by its level file still earns its place.
  replay::NoteGameEnd(g_);
  if (!s.play.PracticeMode && s.play.Score > 0) ShowHiScores(g_);
  SaveRecording(g_, false);
  s.play.Score = 0;
  s.HelpScrollX = 300;
  s.play.PracticeMode = 0;
  ShowBestOfSpeed(g_);
  s.Mode = 1;
  g_.ui.Refresh();
}

}  // namespace glinto
