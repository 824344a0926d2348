#include "game/levels/level_start.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/levels/level_file.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/shell/replays.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

std::string StartText(const Game& g, bool pad) {
  if (pad) return Fill(Tr("Press %1 on the pad to start"), {"A"});
  return Fill(Tr("Press %1 to start"), {ShownKeyName(g.keys[GameCommand::Continue])});
}

bool LoadLevel(Game& g, std::int16_t level) {
  GameState& s = g.s;
  std::string name = lvl::LevelFileName(level);
  std::string path;
  if (!g.practiceFile.empty()) {
    path = g.practiceFile;
    name = std::filesystem::path(path).filename().string();
  } else if (!g.set.shipped) {
    path = g.set.folder + "/" + name;
  } else {
    // The player's own copy of a level takes the place of the shipped one,
    // damaged or not: a broken copy is reported, never silently passed over.
    if (g.layout.installed && !g.layout.userData.empty())
      path = lvl::FindFile(g.UserPath("Levels"), name);
    if (path.empty()) path = lvl::FindFile(g.Path("Levels"), name);
  }
  lvl::LevelRecord rec;
  lvl::ReadResult r;
  if (g.player) {
    // Played back from the bytes the recording carries, whatever the files hold now.
    if (!g.player->Load(g, level, rec)) r = {lvl::ReadStatus::Unreadable, 0, "it could not be loaded when recorded"};
  } else {
    r = path.empty() ? lvl::ReadResult{lvl::ReadStatus::Missing, 0, "no such file"} : lvl::ReadLevelFile(path, rec);
    if (g.recorder) g.recorder->Load(level, r.ok() ? &rec : nullptr);
  }
  if (!r.ok()) {
    g.main.tMessage.caption =
        Fill(r.status == lvl::ReadStatus::Missing ? Tr("Level file missing: %1") : Tr("Level file damaged: %1"), {name});
    // The message line is gone with the next game; stderr keeps the reason.
    std::fprintf(stderr, "%s: %s (%s%s)\n", files::ProgramName(), g.main.tMessage.caption.c_str(),
                 path.empty() ? "" : (path + ": ").c_str(), r.reason.c_str());
    g.ui.Refresh();
    return false;
  }
  s.LevelBytes = rec.cells;
  s.BallStart = rec.start;
  for (int col = 0; col < lvl::kColumns; ++col)
    for (int row = 0; row < lvl::kRows; ++row) s.SetGrid(col, row, rec.Cell(col, row));
  return true;
}

std::string PracticeFileProblem(const std::string& path) {
  lvl::LevelRecord rec;
  const lvl::ReadResult r = lvl::ReadLevelFile(path, rec);
  switch (r.status) {
    case lvl::ReadStatus::Ok: break;
    case lvl::ReadStatus::Short: return path + " is not a level: " + r.reason;
    default: return path + ": " + r.reason;
  }
  // The editor never writes a code without a palette brick: such a file is
  // damaged, and the game would only guess at it.
  const lvl::NoBrick bad = lvl::FindNoBrick(rec);
  if (bad.count > 0) return path + " is damaged: " + lvl::NoBrickText(bad);
  return {};
}

void DrawBrick(const Game& g, px::Surface& target, int x, int y, std::uint8_t code) {
  const int sprite = code > lvl::kGem ? int(lvl::kIndestructible) : int(code);
  target.Blit(x, y, g.assets.bricks, 0, 16 * sprite, 32, 16);
}

const px::Surface& ShownBricks(const Game& g) {
  return g.main.chkMarks.value ? g.assets.markedBricks : g.assets.bricks;
}

void DrawShownBrick(const Game& g, px::Surface& target, int x, int y, std::uint8_t code) {
  const int sprite = code > lvl::kGem ? int(lvl::kIndestructible) : int(code);
  target.Blit(x, y, ShownBricks(g), 0, 16 * sprite, 32, 16);
}

void ShowBricks(Game& g) {
  MainWindow& w = g.main;
  // The back buffer and the playfield are both 256 x 160: the frame starts
  // as a whole copy, which is most of a tick's work.
  w.iScreen.surface = w.iTemp;
  if (!w.chkMarks.value) return;
  // A colour brick or selector is in the back buffer exactly while it is in
  // the grid, so its marked sprite goes over the same cell.
  for (int col = 0; col < lvl::kColumns; ++col)
    for (int row = 0; row < lvl::kRows; ++row) {
      const std::uint8_t code = g.s.Grid(col, row);
      if (code >= lvl::kWhite && code <= lvl::kSelectBlue)
        w.iScreen.surface.Blit(32 * col, 16 * row, g.assets.markedBricks, 0, 16 * code, 32, 16);
    }
}

void ShowSelector(Game& g) {
  g.main.iSelector.surface.Blit(0, 0, ShownBricks(g), 0, 16 * g.s.BallColour, 32, 16);
}

namespace {
// The top and bottom edges are met by equality, so the ball must start on
// even pixels one step inside 0..150, or its first step away from an edge
// would take it out of the playfield for good; 0..246 across likewise, so
// that a start never begins with a throw from a wall.
std::int16_t EvenInside(std::int16_t v, std::int16_t high) {
  const std::int16_t c = std::clamp<std::int16_t>(v, 2, std::int16_t(high - 2));
  return std::int16_t(c - (c & 1));
}
}  // namespace

void StartLevel(Game& g, std::int16_t level) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  if (!LoadLevel(g, level)) {
    EndToMenu(g);
    return;
  }
  s.BricksLeft = 0;
  s.FinalBricksLeft = 0;
  for (int col = 0; col < lvl::kColumns; ++col)
    for (int row = 0; row < lvl::kRows; ++row) {
      const std::uint8_t code = s.Grid(col, row);
      DrawBrick(g, w.iTemp, 32 * col, 16 * row, code);
      if (code >= lvl::kWhite && code <= lvl::kBlue) ++s.BricksLeft;
      else if (code == lvl::kGem) ++s.FinalBricksLeft;
    }
  ShowBricks(g);
  s.BallX = EvenInside(s.BallStart.x, 246);
  s.BallY = EvenInside(s.BallStart.y, 150);
  s.BallDY = s.BallStart.dir == 1 ? 2 : -2;
  s.BallStepX = 2;
  s.PushTicks = 0;
  w.tLevel.caption = std::string(1, char('0' + (level / 10) % 10)) + char('0' + level % 10);
  w.SetBonusWidth(122);
  w.iBonusBar.visible = true;
  w.TimerBonus.SetEnabled(false);
  s.BallColour = 1;
  ShowSelector(g);
  w.iKey.visible = false;
  w.tMessage.caption = StartText(g, g.ui.PadLast());
  g.ui.RefreshNow();
  const bool go = WaitForGo(g);
  w.tMessage.caption.clear();
  if (!go) {
    GameOver(g);
    return;
  }
  w.TimerBonus.SetEnabled(true);
  g.ui.Refresh();
}

void EndToMenu(Game& g) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  w.TimerBonus.SetEnabled(false);
  w.iCommands.visible = true;
  w.iScreen.drawWidth = 1;
  // A normal game cut short by its level file still earns its place.
  replay::NoteGameEnd(g);
  if (!s.PracticeMode && s.Score > 0) ShowHiScores(g);
  SaveRecording(g, false);
  s.Score = 0;
  s.HelpScrollX = 300;
  if (s.PracticeMode) s.PracticeMode = 0;
  ShowBestOfSpeed(g);
  s.Mode = 1;
  g.ui.Refresh();
}

}  // namespace glinto
