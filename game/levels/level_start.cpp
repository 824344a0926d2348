#include "game/levels/level_start.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "rules/level_file.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/replay/replays.h"
#include "platform/files/command_line.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

std::string StartText(const Game& g, bool pad) {
  if (pad) return Fill(Tr("Press %1 on the pad to start"), {"A"});
  return Fill(Tr("Press %1 to start"), {ShownKeyName(g.keys[GameCommand::Continue])});
}

std::string PauseText(const Game& g, bool pad) {
  if (pad) return Fill(Tr("Game paused: press %1 on the pad"), {"A"});
  return Fill(Tr("Game paused: press %1 to go on"), {ShownKeyName(g.keys[GameCommand::Continue])});
}

std::string KeyLineForOtherDevice(const Game& g, const std::string& caption, bool pad) {
  if (caption == StartText(g, pad)) return StartText(g, !pad);
  if (caption == PauseText(g, pad)) return PauseText(g, !pad);
  return {};
}

bool LoadLevel(Game& g, std::int16_t level, lvl::LevelRecord& rec) {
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
  const lvl::ReadResult r =
      path.empty() ? lvl::ReadResult{lvl::ReadStatus::Missing, 0, "no such file"} : lvl::ReadLevelFile(path, rec);
  if (g.recorder) g.recorder->Load(level, r.ok() ? &rec : nullptr);
  if (!r.ok()) SayLevelProblem(g, name, path, r);
  return r.ok();
}

void SayLevelProblem(Game& g, const std::string& name, const std::string& path, const lvl::ReadResult& r) {
  g.main.tMessage.caption =
      Fill(r.status == lvl::ReadStatus::Missing ? Tr("Level file missing: %1") : Tr("Level file damaged: %1"), {name});
  // The message line is gone with the next game; stderr keeps the reason.
  std::fprintf(stderr, "%s: %s (%s%s)\n", files::ProgramName(), g.main.tMessage.caption.c_str(),
               path.empty() ? "" : (path + ": ").c_str(), r.reason.c_str());
  g.ui.Refresh();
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

void SyncBackBuffer(Game& g) {
  const rules::Playfield& p = g.s.game.p;
  for (int col = 0; col < lvl::kColumns; ++col)
    for (int row = 0; row < lvl::kRows; ++row) {
      const std::size_t i = std::size_t(col + lvl::kColumns * row);
      if (g.backBufferCells[i] == p.Drawn[i]) continue;
      DrawBrick(g, g.main.iTemp, rules::kCellWidth * col, rules::kCellHeight * row, p.Drawn[i]);
      g.backBufferCells[i] = p.Drawn[i];
    }
}

void ShowBricks(Game& g) {
  MainWindow& w = g.main;
  SyncBackBuffer(g);
  // The back buffer and the playfield are both 256 x 160: the frame starts
  // as a whole copy, which is most of a tick's work.
  w.iScreen.surface = w.iTemp;
  if (!w.chkMarks.value) return;
  // A colour brick or selector is in the back buffer exactly while it is in
  // the grid, so its marked sprite goes over the same cell.
  for (int col = 0; col < lvl::kColumns; ++col)
    for (int row = 0; row < lvl::kRows; ++row) {
      const std::uint8_t code = g.s.game.p.Grid(col, row);
      if (code >= lvl::kWhite && code <= lvl::kSelectBlue)
        w.iScreen.surface.Blit(32 * col, 16 * row, g.assets.markedBricks, 0, 16 * code, 32, 16);
    }
}

void ShowSelector(Game& g) {
  g.main.iSelector.surface.Blit(0, 0, ShownBricks(g), 0, 16 * g.s.game.p.BallColour, 32, 16);
}


void StartLevel(Game& g, std::int16_t level) {
  g.s.game.SpeedDelay = g.s.SpeedDelay;
  g.s.game.LastLevel = std::int16_t(LastLevel(g));
  g.s.game.p.Level = level;
  g.s.game.phase = rules::Phase::NeedLevel;
  RunFlow(g);
}

}  // namespace glinto
