#include "game/scores/hiscores_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/scores/cp1252.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "platform/files/command_line.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"
#include "game/replay/replays.h"
#include "game/shell/watch.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;

constexpr const char* kHeading = N_("Hall of Fame");
constexpr const char* kLastsOnlyThisRun = N_("This score lasts only until Glinto ends: %1");

// What the name box asks for, with the key that ends the name on the device
// the player has in hand.
std::string TypeNameText(bool pad) {
  return pad ? Tr("Pick 3 initials, then press A") : Tr("Type 3 initials and press Enter");
}

// Table columns inside iHiScores.
constexpr int kNameCentre = 38, kLevelX = 103, kScoreX = 164;
}  // namespace

std::string FixedDigits(long value, int width) {
  std::string digits = std::to_string(std::labs(value));
  if (int(digits.size()) < width) digits.insert(0, std::size_t(width) - digits.size(), '0');
  if (value < 0) digits.insert(0, 1, '-');
  return digits.substr(0, std::size_t(width));
}

bool NameCharacterAllowed(char32_t c) {
  // The code page's C1 controls are not characters anyone types.
  return Cp1252Holds(c) && !(c >= 0x80 && c < 0xA0);
}

HiScoresWindow::HiScoresWindow(Game& g)
    : ui::Form(g.ui, "frmHiScores", 640, 480, px::kBlack), TimerReplay(g.ui, 2000), g_(g) {
  TimerReplay.Tick = [this] {
    TimerReplay.SetEnabled(false);
    Hide();
  };
  const Assets& a = g.assets;

  Label1.font = a.sans;
  Label1.foreColor = px::kWhite;
  Label1.backColor = px::kBlack;
  Label1.align = ui::Align::Center;
  Label1.wordWrap = true;
  Label1.caption = Tr(kHeading);

  tName.font = a.sans;
  tName.foreColor = px::kWhite;
  tName.backColor = px::kBlack;  // the picture's name cells are black
  tName.align = ui::Align::Center;
  tName.maxLength = 3;
  // A letter the file cannot hold is not silently lost: the line under the
  // heading names it until a letter that can be kept is typed.
  tName.accepts = [this](char32_t c) {
    const bool allowed = NameCharacterAllowed(c);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (allowed && nameNote_.empty())) return allowed;
    nameNote_ = allowed ? std::string()
                        : Fill(Tr("“%1” cannot be kept in the table"), {px::EncodeUtf8(std::u32string(1, c))});
    Label1.caption = nameHeading_ + "\n" + (allowed ? TypeNameText(g_.ui.PadLast()) : nameNote_);
    return allowed;
  };
  tName.visible = false;
  tName.Enter = [this] { tName_Enter(); };
  tName.padCharacters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  iHiScores.Add(tName);

  Command.caption = Tr("OK");
  Command.font = a.sans;
  Command.foreColor = kLight;
  Command.backColor = kGrey;
  Command.align = ui::Align::Center;
  Command.Click = [this] { Command_Click(); };
  Command.pressedColour = kLight;
  Command.releasedColour = px::kBlack;

  cmdWatch.caption = Tr("Watch (W)");
  cmdWatch.font = a.sans;
  cmdWatch.foreColor = kLight;
  cmdWatch.backColor = kGrey;
  cmdWatch.align = ui::Align::Center;
  cmdWatch.Click = [this] { cmdWatch_Click(); };
  cmdWatch.pressedColour = kLight;
  cmdWatch.releasedColour = px::kBlack;

  tSet.font = a.sans;
  tSet.foreColor = px::FromBgr(0xC0C0C0);
  tSet.transparent = true;
  tSet.align = ui::Align::Center;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &iHiScores, &tSet, &Command, &cmdWatch}) Add(*c);

  Activate = [this] { Form_Activate(); };
  KeyDown = [this](ui::Key k, int) { Form_KeyDown(k); };
  Cls();
}

void HiScoresWindow::Form_Activate() {
  tSet.caption = FitText(tSet.font.get(), g_.set.ShownTitle(), tSet.rect.w);
  GameState& s = g_.s;
  Label1.caption = Tr(kHeading);
  tName.visible = false;
  Command.enabled = true;
  Selected = FirstSelected();
  cmdWatch.visible = !g_.player;

  NewEntry = InsertHiScore(g_, s.game.p.Score);
  if (NewEntry != 0 && s.game.p.PracticeMode == 0) {
    Command.enabled = false;
    tName.rect.y = 35 * ((NewEntry - 1) / 3) + 17 * NewEntry + 20;
    tName.SetText("");
    tName.visible = true;
    SetFocus(&tName);
    // Said before the name is typed, so that nobody names a score believing
    // it kept.
    std::string why;
    nameHeading_ = HiScoresCanBeSaved(g_, why) || g_.player ? std::string(Tr(kHeading)) : Fill(Tr(kLastsOnlyThisRun), {why});
    nameNote_.clear();
    Label1.caption = nameHeading_ + "\n" + TypeNameText(g_.ui.PadLast());
    // A recording types the name the player typed.
    if (g_.player) {
      g_.player->entry = NewEntry;
      tName.SetText(g_.player->rec.name);
      tName_Enter();
    }
  }
  if (g_.player) TimerReplay.SetEnabled(true);
  DrawHiScores();
}

void HiScoresWindow::DrawHiScores() {
  iHiScores.Cls();
  iHiScores.surface.Blit(0, 0, g_.assets.hiScoresBack);
  const px::Font* font = g_.assets.sans.get();
  if (font) {
    const HiScoreTable& t = g_.s.HiScoreTable;
    int y = 2;
    for (int n = 1; n <= 12; ++n) {
      if ((n - 1) % 3 == 0) y += 35;
      const HiScoreEntry& e = t[n];
      // Halves of a pixel round to the right.
      font->Draw(iHiScores.surface, kNameCentre - font->TextWidth(e.name) / 2, y, e.name, px::kWhite);
      font->Draw(iHiScores.surface, kLevelX, y, FixedDigits(e.level, 2), px::kWhite);
      font->Draw(iHiScores.surface, kScoreX, y, FixedDigits(e.score, 5), px::kWhite);
      // No selection while a name is typed: W and the arrows wait for it.
      if (n == Selected && cmdWatch.visible && Command.enabled)
        iHiScores.surface.RectOutline(1, y - 1, 220, y + 16, kYellow);
      y += 17;
    }
  }
  g_.ui.Refresh();
}

void HiScoresWindow::tName_Enter() {
  GameState& s = g_.s;
  const std::size_t first = tName.text.find_first_not_of(' ');
  tName.text = first == std::string::npos
                   ? std::string()
                   : tName.text.substr(first, tName.text.find_last_not_of(' ') - first + 1);
  if (NewEntry >= 1 && NewEntry <= 12) s.HiScoreTable[NewEntry] = HiScoreEntry{tName.text, s.game.p.Level, s.game.p.Score};
  if (g_.recorder) g_.recorder->Name(tName.text, NewEntry);
  if (!g_.player && NewEntry >= 1 && NewEntry <= 12) {
    newestEntry_ = Selected = NewEntry;
    newest_ = s.HiScoreTable[NewEntry];
    newestSet_ = g_.set.name;
  }

  // A recording played never touches the player's table.
  std::string why;
  const bool saved = g_.player || SaveHiScores(g_, why);
  Label1.caption = saved ? std::string(Tr(kHeading)) : Fill(Tr("The table could not be saved: %1"), {why});
  if (!saved) std::fprintf(stderr, "%s: %s\n", files::ProgramName(), Fill(Tr("The table could not be saved: %1"), {why}).c_str());
  // The game is over: its recording is kept and linked now, so that the
  // entry can be watched while the table is still open.
  if (!g_.player) SaveRecording(g_, false);
  tName.visible = false;
  DrawHiScores();
  Command.enabled = true;
}

void HiScoresWindow::Form_KeyDown(ui::Key key) {
  // Esc and B close it as they close the other windows, once a name is in.
  const bool close = key == ui::Key::Enter || key == ui::Key::PadA || key == ui::Key::Escape || key == ui::Key::PadB;
  if (close && Command.enabled) {
    Hide();
    return;
  }
  if (!Command.enabled || !cmdWatch.visible) return;  // a name is being typed
  if (key == ui::Key::Up) Select(-1);
  if (key == ui::Key::Down) Select(+1);
  if (key == ui::Key::W) cmdWatch_Click();
}

int HiScoresWindow::FirstSelected() const {
  // The newest entry, while the table still holds it where it went (a
  // later game of its speed moves it down, but is newer itself).
  if (newestEntry_ != 0 && newestSet_ == g_.set.name && g_.s.HiScoreTable[newestEntry_] == newest_) return newestEntry_;
  return FirstEntryOfSpeed(g_.s.SpeedDelay);
}

void HiScoresWindow::Select(int step) {
  Selected = Selected == 0 ? FirstSelected() : std::clamp(Selected + step, 1, 12);
  DrawHiScores();
}

void HiScoresWindow::cmdWatch_Click() {
  if (Selected == 0) Select(0);
  const HiScoreEntry& e = g_.s.HiScoreTable[Selected];
  const bool empty = e.name.empty() && e.score == 0;
  const std::string path = empty ? std::string() : RecordingOfEntry(g_, Selected);
  replay::Recording rec;
  if (path.empty() || !replay::ReadRecordingFile(path, rec).ok()) {
    Label1.caption = std::string(Tr(kHeading)) + "\n" +
                     Fill(empty ? Tr("Entry %1 is empty") : Tr("No recording of entry %1"), {std::to_string(Selected)});
    g_.ui.Refresh();
    return;
  }
  bool closed = false;
  WatchRecording(g_.host, g_.layout, rec, false, &closed, g_.main.chkMarks.value);
  Label1.caption = Tr(kHeading);
  if (closed) throw ui::QuitRequested{};
  g_.ui.RefreshNow();
}

void HiScoresWindow::Command_Click() { Hide(); }

HiScoresWindow& HiScoresForm(Game& g) {
  if (!g.frmHiScores) g.frmHiScores = std::make_unique<HiScoresWindow>(g);
  return static_cast<HiScoresWindow&>(*g.frmHiScores);
}

void ShowHiScores(Game& g) {
  HiScoresWindow& f = HiScoresForm(g);
  try {
    f.ShowModal();
  } catch (const ui::QuitRequested&) {
    // Closed (or told to end) while a name is typed: the entry is kept
    // with the name as far as it was typed.
    if (f.tName.visible && !f.Command.enabled && !g.player) f.tName_Enter();
    throw;
  }
}

}  // namespace glinto
