/*
 * A practice-level chooser whose level number lives in tLevel's caption. The arrow keys, the pad
 * and two step buttons move it within the set's levels, and each move redraws the full-size
 * preview. Form_Load runs once, on the first showing. Prepare runs on later showings and redraws
 * only when the set or the colour-marks setting has changed. OK or Cancel writes the answer into
 * the game state and hides the window.
 */
#include "game/dialogs/level_chooser.h"

#include <charconv>
#include <initializer_list>

#include "game/levels/level_start.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;
constexpr std::int16_t kFirstLevel = 1;
// NC_ marks the captions with a context for translators; TrC translates them at use with the same
// context.
constexpr const char* kCommandCaptions[2] = {NC_("a 54-pixel button", "OK"), NC_("a 54-pixel button", "Cancel")};
}  // namespace

LevelChooser::LevelChooser(Game& g) : ui::Form(g.ui, "frmLevel", 640, 480), g_(g) {
  const Assets& a = g.assets;
  iScreenBorder.picture = &a.screenBorder;
  Shape1.borderColor = kGrey;
  Shape1.filled = true;
  Shape1.fillColor = kGrey;
  iBack.picture = &a.levelBack;
  tLevel.font = a.monoLarge;
  tLevel.foreColor = kYellow;
  tLevel.transparent = true;
  tLevel.align = ui::Align::Center;
  tLevel.caption = "1";
  tTitle.font = a.sans;
  tTitle.foreColor = kLight;
  tTitle.transparent = true;
  tTitle.align = ui::Align::Center;
  scrLevel[0].picture = &a.stepLeft;
  scrLevel[1].picture = &a.stepRight;
  for (int i = 0; i < 2; ++i) {
    scrLevel[std::size_t(i)].Click = [this, i] { scrLevel_Click(i); };
    ui::LabelButton& c = Command[std::size_t(i)];
    c.caption = text::TrC("a 54-pixel button", kCommandCaptions[i]);
    c.font = a.sans;
    c.backColor = kGrey;
    c.foreColor = kLight;
    c.align = ui::Align::Center;
    c.Click = [this, i] { Command_Click(i); };
    c.pressedColour = kLight;
    c.releasedColour = backColor;
    c.framePen = 2;
  }
  for (ui::Control* c : std::initializer_list<ui::Control*>{&tTitle, &iScreenBorder, &iScreen, &Shape1, &iBack, &tLevel,
                                                            &scrLevel[0], &scrLevel[1], &Command[0], &Command[1]})
    Add(*c);
  KeyDown = [this](ui::Key k, int shift) { Form_KeyDown(k, shift); };
  keyRepeats = true;  // held, Left and Right step through the levels
  // It covers the main window exactly.
  left = 0;
  top = 0;
}

void LevelChooser::Form_Load() {
  shownSet_ = g_.set.folder;
  shownMarks_ = g_.main.chkMarks.value;
  tLevel.caption = std::to_string(kFirstLevel);
  DrawPreview(kFirstLevel);
}

std::int16_t LevelChooser::LevelNumber() const {
  int n = kFirstLevel;
  const std::string& t = tLevel.caption;
  // A caption that does not start with digits leaves n at the first level. The result is then
  // clamped, so "25" against a 20-level set gives 20.
  std::from_chars(t.data(), t.data() + t.size(), n);
  const int last = LastLevel(g_);
  return std::int16_t(n < kFirstLevel ? kFirstLevel : n > last ? last : n);
}

void LevelChooser::Prepare() {
  // Another set may have been chosen since: its levels, from its first one
  // when the last number shown is past its end.
  // The colour marks may have been switched since: the preview shows them as the game will.
  if (shownSet_ == g_.set.folder && shownMarks_ == g_.main.chkMarks.value) return;
  shownSet_ = g_.set.folder;
  shownMarks_ = g_.main.chkMarks.value;
  // LevelNumber clamps to the new set: a shown 30 becomes 20 in a set of 20 levels.
  std::int16_t n = LevelNumber();
  tLevel.caption = std::to_string(n);
  DrawPreview(n);
}

void LevelChooser::DrawPreview(std::int16_t level) {
  std::string& message = g_.main.tMessage.caption;
  tTitle.caption = FitText(tTitle.font.get(), g_.set.ShownLevelTitle(level), tTitle.rect.w);
  iScreen.Cls();
  lvl::LevelRecord rec;
  // On failure the message line's text is remembered and drawn centred on the preview, in mono, or
  // in sans when mono is too wide. A later good load then clears the message only if it is still
  // this one.
  if (!LoadLevel(g_, level, rec)) {
    // The message line is hidden under this window: say it on the preview.
    previewMessage_ = message;
    const px::Font* font = g_.assets.mono.get();
    if (font && font->TextWidth(message) > iScreen.rect.w && g_.assets.sans) font = g_.assets.sans.get();
    if (font)
      font->Draw(iScreen.surface, (iScreen.rect.w - font->TextWidth(message)) / 2,
                 (iScreen.rect.h - font->LineHeight()) / 2, message, kYellow);
    g_.ui.Refresh();
    return;
  }
  // A level that loads makes the complaint about an earlier one stale.
  if (!previewMessage_.empty() && message == previewMessage_) message.clear();
  previewMessage_.clear();
  // Each cell is drawn at its column and row multiplied by the cell size.
  for (int x = 0; x < lvl::kColumns; ++x)
    for (int y = 0; y < lvl::kRows; ++y)
      DrawShownBrick(g_, iScreen.surface, rules::kCellWidth * x, rules::kCellHeight * y, rec.Cell(x, y));
  g_.ui.Refresh();
}

void LevelChooser::Form_KeyDown(ui::Key key, int) {
  const std::int16_t n = LevelNumber();
  std::int16_t next = n;
  switch (key) {
    case ui::Key::Right:
    case ui::Key::PadRight:
      if (n < LastLevel(g_)) next = std::int16_t(n + 1);
      break;
    case ui::Key::Left:
    case ui::Key::PadLeft:
      if (n > kFirstLevel) next = std::int16_t(n - 1);
      break;
    case ui::Key::Enter:
    case ui::Key::PadA:
      // A held Enter or Esc repeats; only the first press answers.
      if (!g_.ui.KeyRepeat()) Command_Click(0);
      return;
    case ui::Key::Escape:
    case ui::Key::PadB:
      if (!g_.ui.KeyRepeat()) Command_Click(1);
      return;
    default:
      return;
  }
  // At either end the step does nothing, so nothing is redrawn.
  if (next == n) return;
  tLevel.caption = std::to_string(next);
  DrawPreview(next);
}

void LevelChooser::scrLevel_Click(int index) {
  // The step buttons go through the keys' path, so they keep its bounds.
  Form_KeyDown(index == 0 ? ui::Key::Left : ui::Key::Right, 0);
  SetFocus(&iScreen);
}

void LevelChooser::Command_Click(int index) {
  GameState& s = g_.s;
  switch (index) {
    case 0:
      // Level comes from LevelNumber, so it stays within the set's levels.
      s.game.p.PracticeMode = -1;
      s.game.p.Level = LevelNumber();
      Hide();
      break;
    case 1:
      s.game.p.PracticeMode = 0;
      s.game.p.Level = 0;
      Hide();
      break;
    default:
      break;
  }
}


}  // namespace glinto
