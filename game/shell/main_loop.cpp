#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "game/dialogs/dialogs.h"
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/shell/menu.h"
#include "game/replay/replays.h"
#include "game/state/settings.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "platform/files/layout.h"
#include "platform/text/language.h"
#include "rules/field.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {

int Ask(Game& g, const std::string& text, std::vector<std::string> buttons, int defaultButton,
        ui::MessageIcon icon) {
  ui::MessageBoxSpec box;
  box.title = kTitle;
  box.text = text;
  box.buttons = std::move(buttons);
  box.defaultButton = defaultButton;
  box.escapeButton = int(box.buttons.size()) - 1;
  box.icon = icon;
  return g.host.MessageBox(box);
}

// A start-up error the game cannot go past: the box, and the same words as
// one line on stderr for whoever started the program (a launcher, a script).
bool Fatal(Game& g, const std::string& text, const std::string& detail = "") {
  std::fprintf(stderr, "%s: %s%s\n", files::ProgramName(), text.c_str(), detail.c_str());
  Ask(g, text, {Tr("OK")}, 0, ui::MessageIcon::Exclamation);
  return false;
}

bool Elapsed(std::uint32_t now, std::uint32_t since, std::int32_t ms) {
  return std::int32_t(now - since) >= ms;
}

}  // namespace

// A line of the tick log: the game's clock, the steady clock in
// microseconds (for comparing with another process's clock) and the steering
// keys the tick saw (1 Left, 2 Right).
void LogTick(Game& g, const TickInput& in, std::uint32_t at) {
  const long long us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  std::fprintf(g.tickLog, "%u %lld %d\n", unsigned(at), us, (in.left ? 1 : 0) | (in.right ? 2 : 0));
}

std::string WindowTitle(const Game& g) {
  if (g.practiceFile.empty() || (g.practiceNumber == 0 && g.practiceTitle.empty())) return kTitle;
  std::string t = std::string(kTitle) + " - ";
  if (g.practiceNumber > 0) t += {char('0' + g.practiceNumber / 10), char('0' + g.practiceNumber % 10)};
  if (g.practiceNumber > 0 && !g.practiceTitle.empty()) t += ": ";
  return t + g.practiceTitle;
}

bool InitGame(Game& g) {
  GameState& s = g.s;
  // The Levels folder is the one thing the game cannot do without.
  if (::chdir(g.Path("Levels").c_str()) != 0)
    return Fatal(g, Tr("Folder not found: 'Levels'"), " (" + g.Path("Levels") + ": " + files::Reason(errno) + ")");

  // A choice made on the command line answers the question; a practice
  // game started by another program asks nothing and takes a window.
  int answer = 1;
  if (g.fullScreenChoice >= 0) answer = g.fullScreenChoice == 1 ? 0 : 1;
  else if (g.practiceFile.empty())
    answer = Ask(g, Tr("Change screen mode to 640 x 480 x 16bpp ?"), {Tr("Yes"), Tr("No")}, 1, ui::MessageIcon::None);
  if (answer == 0) {
    if (!GetDisplayMode(g)) return Fatal(g, Tr("Error getting screen mode"));
    if (!SetDisplayMode(g, 640, 480, 16)) return Fatal(g, Tr("Error setting screen mode dynamicaly"));
  } else if (!g.host.OpenWindow({WindowTitle(g), 640, 480, &g.assets.icon, false, false})) {
    return false;  // the host has said why
  }

  const Settings remembered = LoadSettings(g);
  g.main.Show();
  PlayEffect(g, kGlintoSound);
  s.Running = -1;
  s.SpeedDelay = 13;
  ChooseStartSet(g, remembered.levelSet);
  PlaceStars(g);
  s.HelpScrollX = 300;
  s.Mode = 1;
  return true;
}

void ChooseStartSet(Game& g, const std::string& remembered) {
  const std::string setsFolder = SetsFolder(g);
  if (!setsFolder.empty()) sets::RemoveLeftovers(setsFolder);
  if (!g.layout.userData.empty()) RemoveStaleTemporaries(ReplaysFolder(g));
  // --set or an imported file is a choice the player makes now: kept.
  const std::string& name = g.requestedSet.empty() ? remembered : g.requestedSet;
  if (!ChooseSetByName(g, name) && !name.empty())
    std::fprintf(stderr, "%s: %s\n", kTitle,
                 Fill(Tr("the level set '%1' cannot be played now; playing the shipped levels"), {name}).c_str());
  if (!g.requestedSet.empty()) SaveSettings(g);
  std::vector<sets::LevelSet> found = AllSets(g);
  found.erase(found.begin());  // the shipped set is proven when the list is opened
  ProveSets(g, found);
  if (!g.startMessage.empty()) Ask(g, g.startMessage, {Tr("OK")}, 0, ui::MessageIcon::Exclamation);
}

void StartPracticeFile(Game& g) {
  GameState& s = g.s;
  s.game.p.PracticeMode = -1;
  // The level number shown is the one the editor passes, else the file's
  // own when it is named like a shipped level (LEV07.DAT), otherwise 1.
  const std::string name = std::filesystem::path(g.practiceFile).filename().string();
  s.game.p.Level = std::int16_t(g.practiceNumber > 0 ? g.practiceNumber : 1);
  if (g.practiceNumber == 0 && name.size() == 9 && (name[0] == 'L' || name[0] == 'l') && std::isdigit((unsigned char)name[3]) &&
      std::isdigit((unsigned char)name[4])) {
    const int n = (name[3] - '0') * 10 + (name[4] - '0');
    if (n >= 1 && n <= rules::kLevelCount) s.game.p.Level = std::int16_t(n);
  }
  Command_Click(g, 1);
}


void MainLoop(Game& g) {
  GameState& s = g.s;
  while (s.Running == -1) {
    // A --practice game (or a recording played) is the whole run: back at the menu, the program ends.
    if ((!g.practiceFile.empty() || g.player) && s.Mode != 2) {
      s.Running = 0;
      break;
    }
    const std::uint32_t now = g.host.Ticks();
    std::uint32_t due = now + 1000;
    if (s.Mode == 1) {
      if (Elapsed(now, s.LastTick, 25)) {
        s.LastTick = g.host.Ticks();
        MenuFrame(g);
        g.ui.Refresh();
      }
      due = s.LastTick + 25;
    } else if (s.Mode == 2) {
      due = GamePass(g);
      if (s.Mode == 2 && s.Running == -1 && s.game.phase == rules::Phase::Waiting) {
        GameWait(g);
        continue;
      }
    }
    // Wait inside the pump for the next frame or tick rather than spinning.
    g.ui.PumpUntil(due);
  }
}

void Shutdown(Game& g) {
  SetDisplayMode(g, g.s.SavedWidth, g.s.SavedHeight, g.s.SavedBpp);
  for (ui::Form* f : {g.frmLevel.get(), g.frmHiScores.get(), g.frmAbout.get()})
    if (f) f->Hide();
  g.main.Hide();
}

bool RunGame(Game& g) {
  try {
    if (!InitGame(g)) return false;
    StartMusic(g);
    if (!g.practiceFile.empty()) StartPracticeFile(g);
    MainLoop(g);
  } catch (const ui::QuitRequested&) {
    // The window was closed: leave through the same shutdown as Exit, with
    // the game being played kept as far as it went.
    SaveRecording(g, true);
  }
  Shutdown(g);
  return true;
}

bool GetDisplayMode(Game& g) {
  ui::DisplayMode m;
  if (!g.host.DesktopMode(m)) return false;
  g.s.SavedWidth = m.width;
  g.s.SavedHeight = m.height;
  g.s.SavedBpp = std::int16_t(m.bitsPerPixel);
  return true;
}

bool SetDisplayMode(Game& g, std::int32_t width, std::int32_t height, std::int16_t bitsPerPixel) {
  // The desktop's own mode is never switched: the game goes full screen with
  // its picture scaled, so a crash cannot leave the desktop at 640 x 480.
  if (width == 640 && height == 480 && bitsPerPixel == 16)
    return g.host.OpenWindow({WindowTitle(g), 640, 480, &g.assets.icon, true, false});
  if (width == 0 || height == 0) return false;  // never changed: nothing to restore
  return g.host.OpenWindow({WindowTitle(g), 640, 480, &g.assets.icon, false, false});
}

// ---- commands and keys -------------------------------------------------------

namespace {

struct SpeedStep {
  std::int16_t from, to;
  const char* caption;
};
constexpr SpeedStep kSpeedCycle[] = {
    {13, 9, N_("Fast speed")}, {9, 5, N_("Super speed")}, {5, 17, N_("Slow speed")}, {17, 13, N_("Normal speed")}};

}  // namespace

void Command_Click(Game& g, int index) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  switch (index) {
    case 0:
      for (const SpeedStep& step : kSpeedCycle) {
        if (step.from != s.SpeedDelay) continue;
        s.SpeedDelay = step.to;
        w.Command[0].caption = Tr(step.caption);
        break;
      }
      ShowBestOfSpeed(g);
      break;
    case 1:
      w.iCommands.visible = false;
      w.iScreen.drawWidth = 2;
      if (s.game.p.PracticeMode) {
        w.tLives.caption = "-";
        w.tHiScore.caption = "-";
      }
      // The main loop plays it from here.
      BeginGame(g);
      if (!s.game.p.PracticeMode) ShowNumber(w.tLives, s.game.p.Lives);
      w.tScore.caption = "0";
      s.Mode = 2;
      if (g.recorder) g.recorder->Begin(g);
      // The first level is drawn at once (or the game goes back to the menu
      // when it cannot be read); the main loop plays on from its start key.
      GamePass(g);
      break;
    case 2:
      ShowLevelChooser(g);
      if (s.game.p.PracticeMode) Command_Click(g, 1);
      break;
    case 3:
      ShowHiScores(g);
      break;
    case 4:
      s.Running = 0;
      break;
    case 5:
      ShowAbout(g);
      break;
    case 6:
      ShowSetChooser(g);
      break;
    default:
      break;
  }
  g.ui.Refresh();
}

void ColourMarksChanged(Game& g) {
  ShowSelector(g);
  g.ui.Refresh();
  SaveSettings(g);
}

void Form_KeyDown(Game& g, ui::Key key, int) {
  if (key == ui::Key::M) {
    ToggleMusicMute(g);
    return;
  }
  if (g.s.Mode == 2) return;
  switch (key) {
    case ui::Key::Enter:
    case ui::Key::PadA: Command_Click(g, 1); break;
    case ui::Key::Escape: Command_Click(g, 4); break;
    case ui::Key::Space:
    case ui::Key::PadX: Command_Click(g, 0); break;
    case ui::Key::C: g.main.chkColor.value = !g.main.chkColor.value; break;
    case ui::Key::S:
      g.main.chkMarks.value = !g.main.chkMarks.value;
      ColourMarksChanged(g);
      break;
    case ui::Key::H:
    case ui::Key::PadShoulderLeft:
    case ui::Key::PadShoulderRight: Command_Click(g, 3); break;
    case ui::Key::P:
    case ui::Key::PadY: Command_Click(g, 2); break;
    case ui::Key::L:
    case ui::Key::PadBack: Command_Click(g, 6); break;
    default: break;
  }
}

}  // namespace glinto
