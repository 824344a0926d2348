/*
 * Lists the level sets in four columns (title, author, number of levels and proof state), with a
 * band on the marked row and a details text below the list. Form_Load reads the sets, starts their
 * proofs and marks the set in play. Select clamps and scrolls, then DrawList repaints the rows,
 * the details and the OK button. A timer redraws the list while the window is visible, so proof
 * progress appears. The timer stops itself once the window is hidden, and OK or Cancel stops it
 * before hiding.
 */
#include "game/dialogs/set_chooser.h"

#include <algorithm>
#include <initializer_list>

#include "game/sets/proofs.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/state/settings.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kBandBlue;
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;
// Colour of unplayable rows.
constexpr px::Colour kDamaged = px::FromBgr(0x7070E0);
constexpr const char* kCommandCaptions[2] = {NC_("a 54-pixel button", "OK"), NC_("a 54-pixel button", "Cancel")};
// The list's left margin, the room between its columns and its right margin.
constexpr int kTitleX = 6, kGap = 10, kRightMargin = 4;

std::string LevelsText(int levels) {
  return Fill(text::TrN("%1 level", "%1 levels", (unsigned long)levels), {std::to_string(levels)});
}

// Where each column of the list starts: the levels and proofs columns as
// wide as the widest text they can hold for these sets, so that no state is
// cut, whatever the language; title and author share the rest.
struct Columns {
  int author, levels, proof;
};

// Take a list 560 wide, proofW 100 and levelsW 60: proof = max(280, 456) = 456, levels = max(186,
// 386) = 386, and author = 6 + 370 * 5 / 9 = 211. The title thus gets five ninths of the room left
// of the levels column. The width / 2 and width / 3 floors stop long texts from pushing those
// columns further left.
Columns ColumnsFor(const px::Font& font, const std::vector<sets::LevelSet>& list, int width) {
  int levelsW = 0;
  int proofW = std::max({font.TextWidth(Tr("not checked")), font.TextWidth(Tr("being checked")),
                         font.TextWidth(Tr("proven"))});
  for (const sets::LevelSet& s : list) {
    // Damaged sets show no levels or proof column, so they do not widen them.
    if (!s.Playable()) continue;
    levelsW = std::max(levelsW, font.TextWidth(LevelsText(s.levels)));
    // The widest of its states: every level not proven, every level
    // impossible, or half of them each.
    const std::size_t n = std::size_t(s.levels);
    std::vector<sets::Proof> mixed(n, sets::Proof::NotCompletable);
    // The mixed state makes the first n / 2 levels undecided and the rest impossible: for 5
    // levels, 2 and 3.
    std::fill(mixed.begin(), mixed.begin() + std::ptrdiff_t(n / 2), sets::Proof::NotDecided);
    for (const std::vector<sets::Proof>& states : {std::vector<sets::Proof>(n, sets::Proof::NotDecided),
                                                   std::vector<sets::Proof>(n, sets::Proof::NotCompletable), mixed})
      proofW = std::max(proofW, font.TextWidth(sets::ProofSummary(states)));
  }
  Columns c;
  c.proof = std::max(width / 2, width - kRightMargin - proofW);
  c.levels = std::max(width / 3, c.proof - kGap - levelsW);
  c.author = kTitleX + (c.levels - kGap - kTitleX) * 5 / 9;
  return c;
}
}  // namespace

SetChooser::SetChooser(Game& g) : ui::Form(g.ui, "frmSets", 640, 480), TimerProofs(g.ui, 1000), g_(g) {
  const Assets& a = g.assets;
  tHeading.font = a.mono;
  tHeading.foreColor = kYellow;
  tHeading.transparent = true;
  tHeading.align = ui::Align::Center;
  tHeading.caption = Tr("Level sets");
  tDetails.font = a.sans;
  tDetails.foreColor = kLight;
  tDetails.transparent = true;
  tDetails.wordWrap = true;
  for (int i = 0; i < 2; ++i) {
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
  lstSets.MouseDown = [this](const ui::MouseArgs& m) { lstSets_MouseDown(m); };
  for (ui::Control* c : std::initializer_list<ui::Control*>{&tHeading, &lstSets, &tDetails, &Command[0], &Command[1]})
    Add(*c);
  KeyDown = [this](ui::Key k, int shift) { Form_KeyDown(k, shift); };
  keyRepeats = true;  // held, Up and Down step through the list
  // The tick stops the timer once the window is no longer visible, instead of redrawing a hidden
  // list.
  TimerProofs.Tick = [this] {
    if (!Visible()) {
      TimerProofs.SetEnabled(false);
      return;
    }
    DrawList();
  };
  left = 0;
  top = 0;
}

void SetChooser::Form_Load() {
  sets_ = AllSets(g_);
  // Opening the list is asking after the proofs: the shipped set's too.
  ProveSets(g_, sets_);
  selected_ = 0;
  // The set in play is marked; if its folder is not listed, the first row is.
  for (std::size_t i = 0; i < sets_.size(); ++i)
    if (sets_[i].folder == g_.set.folder) selected_ = int(i);
  // The view starts at the top, and Select then scrolls just far enough to show the mark.
  top_ = 0;
  Select(selected_);
  TimerProofs.SetEnabled(true);
}

void SetChooser::Select(int index) {
  if (sets_.empty()) return;
  // With 272 / 17 = 16 rows, top 0 and a new mark of 16, the view scrolls to top 1. A mark above
  // the view moves the top up to it.
  selected_ = std::clamp(index, 0, int(sets_.size()) - 1);
  const int rows = lstSets.rect.h / kRowHeight;
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + rows) top_ = selected_ - rows + 1;
  DrawList();
}

std::string SetChooser::RowTitle(int i) const {
  if (i < 0 || i >= int(sets_.size())) return {};
  const sets::LevelSet& s = sets_[std::size_t(i)];
  const std::string title = s.ShownTitle();
  // Each title is compared with every other, so the folder suffix appears on every row that shares
  // the title, not just the later ones.
  for (int j = 0; j < int(sets_.size()); ++j)
    if (j != i && sets_[std::size_t(j)].ShownTitle() == title) return title + Fill(Tr(" (folder %1)"), {s.name});
  return title;
}

void SetChooser::DrawList() {
  px::Surface& out = lstSets.surface;
  lstSets.Cls();
  const px::Font* font = g_.assets.sans.get();
  // Reset on each draw, so rows scrolled out of view hold an empty text.
  proofs_.assign(sets_.size(), std::string());
  const int rows = lstSets.rect.h / kRowHeight;
  const Columns col = font ? ColumnsFor(*font, sets_, out.Width()) : Columns{};
  for (int i = top_; i < int(sets_.size()) && i < top_ + rows; ++i) {
    const sets::LevelSet& s = sets_[std::size_t(i)];
    const int y = (i - top_) * kRowHeight;
    if (i == selected_) out.FillRect({0, y, out.Width(), kRowHeight}, kBandBlue);
    // Without a font, only the band is drawn.
    if (!font) continue;
    const int ty = y + (kRowHeight - font->LineHeight()) / 2;
    const px::Colour colour = s.Playable() ? kLight : kDamaged;
    // The folder's name stays whole: it is what tells two of a title apart.
    const std::string title = RowTitle(i);
    const int titleW = col.author - kGap - kTitleX;
    const sets::SetText shown = s.Shown();
    // With the suffix, the title is cut to the room the suffix leaves, so the folder name is never
    // cut.
    if (title != s.ShownTitle()) {
      const std::string folder = Fill(Tr(" (folder %1)"), {s.name});
      const int room = std::max(0, titleW - font->TextWidth(folder));
      font->Draw(out, kTitleX, ty, FitText(font, s.ShownTitle(), room) + folder, colour);
    } else {
      font->Draw(out, kTitleX, ty, FitText(font, title, titleW), colour);
    }
    if (!s.Playable()) {
      // A damaged row's reason runs from the author's column to the right margin.
      font->Draw(out, col.author, ty,
                 FitText(font, Fill(Tr("damaged: %1"), {s.problem}), out.Width() - col.author - kRightMargin), colour);
      continue;
    }
    font->Draw(out, col.author, ty, FitText(font, shown.author, col.levels - kGap - col.author), colour);
    font->Draw(out, col.levels, ty, FitText(font, LevelsText(s.levels), col.proof - kGap - col.levels), colour);
    proofs_[std::size_t(i)] = FitText(font, ProofSummaryOf(g_, s), out.Width() - col.proof - kRightMargin);
    font->Draw(out, col.proof, ty, proofs_[std::size_t(i)], colour);
  }
  // The details use the untrimmed texts of the marked set.
  if (!sets_.empty()) {
    const sets::LevelSet& s = sets_[std::size_t(selected_)];
    const sets::SetText shown = s.Shown();
    std::string d = s.ShownTitle() + " (" + s.name + ")";
    if (!s.Playable()) d += Fill(Tr(": cannot be played: %1"), {s.problem});
    else {
      if (!shown.author.empty()) d += Fill(Tr(" by %1"), {shown.author});
      if (!shown.license.empty()) d += Fill(Tr(", licence: %1"), {shown.license});
      // The row may have no room for all of it; here it is whole.
      d += ". " + Fill(text::TrN("%1 level, %2", "%1 levels, %2", (unsigned long)s.levels),
                       {std::to_string(s.levels), ProofSummaryOf(g_, s)});
      if (!shown.description.empty()) d += ". " + shown.description;
    }
    tDetails.caption = d;
  }
  // OK is disabled and greyed for an empty list or a damaged set.
  Command[0].enabled = !sets_.empty() && sets_[std::size_t(selected_)].Playable();
  Command[0].foreColor = Command[0].enabled ? kLight : kGrey;
  g_.ui.Refresh();
}

void SetChooser::lstSets_MouseDown(const ui::MouseArgs& a) {
  const int row = int(a.y) / kRowHeight;
  // Clicks below the last row are ignored.
  if (a.y >= 0 && top_ + row < int(sets_.size())) Select(top_ + row);
}

void SetChooser::Form_KeyDown(ui::Key key, int) {
  const int page = lstSets.rect.h / kRowHeight;
  switch (key) {
    case ui::Key::Up:
    case ui::Key::PadUp: Select(selected_ - 1); break;
    case ui::Key::Down:
    case ui::Key::PadDown: Select(selected_ + 1); break;
    // A page is the number of whole rows shown. Select clamps, so paging past either end stops at
    // that end.
    case ui::Key::PageUp: Select(selected_ - page); break;
    case ui::Key::PageDown: Select(selected_ + page); break;
    case ui::Key::Home: Select(0); break;
    case ui::Key::End: Select(int(sets_.size()) - 1); break;
    case ui::Key::Enter:
    case ui::Key::PadA:
      // Only the first press of a held Enter or Esc answers.
      if (!g_.ui.KeyRepeat()) Command_Click(0);
      break;
    case ui::Key::Escape:
    case ui::Key::PadB:
      if (!g_.ui.KeyRepeat()) Command_Click(1);
      break;
    default: break;
  }
}

void SetChooser::Command_Click(int index) {
  if (index == 0) {
    if (sets_.empty() || !sets_[std::size_t(selected_)].Playable()) return;  // a damaged set stays unchosen
    // The choice is applied and the settings saved only when the set differs from the one in play.
    if (sets_[std::size_t(selected_)].folder != g_.set.folder) {
      UseSet(g_, sets_[std::size_t(selected_)]);
      SaveSettings(g_);
    }
  } else if (index != 1) {
    // Any index but 0 and 1 leaves the window open.
    return;
  }
  TimerProofs.SetEnabled(false);
  Hide();
}

}  // namespace glinto
