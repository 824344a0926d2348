/*
 * Defines one modal form with two uses. Choose shows a list of sets, and AskNew takes a name and a
 * title for a new set. Layout switches which controls show and resets the answer before each use.
 * OK in new-set mode runs the caller's make callback: a non-empty result is shown and the dialog
 * stays open. answered_ becomes true only on OK, so Cancel and Escape leave it false.
 */
#include "editor/set_dialog.h"

#include <initializer_list>

#include "editor/editor_layout.h"
#include "game/sets/level_set.h"
#include "platform/text/language.h"

namespace ed {

using text::Fill;
using text::Tr;

namespace {
// The form's size; every control is placed within it.
constexpr int kW = 300, kH = 170;
}

SetDialog::SetDialog(ui::Ui& u, const px::FontPtr& font)
    : ui::Form(u, "frmSet", kW, kH, layout::kGrey),
      lblHeading("lblHeading", {10, 8, 280, 14}),
      lblName("lblName", {10, 34, 80, 14}),
      lblTitle("lblTitle", {10, 58, 80, 14}),
      lblFolder("lblFolder", {10, 78, 280, 28}),
      lblWhy("lblWhy", {10, 108, 280, 30}),
      lstSets("lstSets", {10, 26, 280, 106}),
      txtName("txtName", {90, 32, 200, 16}),
      txtTitle("txtTitle", {90, 56, 200, 16}),
      Command{ui::LabelButton("Command", {85, 142, 62, 14}, 0), ui::LabelButton("Command", {151, 142, 62, 14}, 1)} {
  for (ui::Label* l : {&lblHeading, &lblName, &lblTitle, &lblFolder, &lblWhy}) {
    l->font = font;
    l->foreColor = layout::kYellow;
    l->transparent = true;
    Add(*l);
  }
  lblWhy.wordWrap = true;
  lblFolder.wordWrap = true;
  lblName.caption = Tr("Name:");
  lblTitle.caption = Tr("Title:");
  lstSets.font = font;
  lstSets.foreColor = layout::kYellow;
  lstSets.backColor = px::kBlack;
  Add(lstSets);
  for (ui::TextBox* t : {&txtName, &txtTitle}) {
    t->font = font;
    Add(*t);
  }
  txtName.maxLength = sets::kMaxName;
  txtTitle.maxLength = sets::kMaxTitle;
  // Set names are what a folder may be called anywhere.
  txtName.accepts = [](char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  // Nothing typed goes missing without a word: the line names what a
  // name cannot hold, or its length limit.
  txtName.Refused = [this](const std::u32string& refused, bool full) {
    if (!refused.empty()) {
      std::string listed;
      for (char32_t c : refused) listed += (listed.empty() ? "'" : ", '") + px::EncodeUtf8(std::u32string(1, c)) + "'";
      lblWhy.caption = Fill(Tr("A set name cannot hold %1: only letters, digits, '-' and '_'"), {listed});
    } else if (full) {
      lblWhy.caption = Fill(Tr("A set name takes at most %1 characters"), {std::to_string(sets::kMaxName)});
    }
    ui.Refresh();
  };
  // Said before the set is made: the folder is named by what the name
  // field holds, which is all a folder name can hold.
  txtName.Changed = [this] {
    lblFolder.caption = txtName.text.empty() ? std::string() : Fill(Tr("Its folder: %1"), {txtName.text});
    ui.Refresh();
  };
  // The title has no character filter, so only reaching its length limit is reported.
  txtTitle.Refused = [this](const std::u32string&, bool full) {
    if (full) lblWhy.caption = Fill(Tr("A set title takes at most %1 characters"), {std::to_string(sets::kMaxTitle)});
    ui.Refresh();
  };
  const char* captions[2] = {NC_("a 52-pixel button", "OK"), NC_("a 52-pixel button", "Cancel")};
  for (int i = 0; i < 2; ++i) {
    ui::LabelButton& c = Command[std::size_t(i)];
    c.caption = text::TrC("a 52-pixel button", captions[i]);
    c.font = font;
    c.foreColor = layout::kBandBlue;
    c.backColor = layout::kYellow;
    c.align = ui::Align::Center;
    c.pressedColour = layout::kPressedRed;
    c.releasedColour = layout::kGrey;
    c.framePen = layout::kPen;
    // i is captured by value so each button keeps its own index: 0 for OK, 1 for Cancel.
    c.Click = [this, i] { Command_Click(i); };
    Add(c);
  }
  KeyDown = [this](ui::Key k, int shift) { Form_KeyDown(k, shift); };
  keyRepeats = true;  // held arrows step through the list, held keys type
}

// Clearing the captions and answered_ keeps a previous use's message or OK from carrying over.
void SetDialog::Layout(bool choosing) {
  choosing_ = choosing;
  lstSets.visible = choosing;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblName, &lblTitle, &txtName, &txtTitle, &lblFolder, &lblWhy})
    c->visible = !choosing;
  lblWhy.caption.clear();
  lblFolder.caption.clear();
  answered_ = false;
  Centre();
}

std::string SetDialog::Choose(const std::vector<std::string>& names,
                              const std::function<std::string(const std::string&)>& shown,
                              const std::string& current) {
  Layout(true);
  lblHeading.caption = Tr("Edit the level set:");
  lstSets.Shown = shown;
  lstSets.SetItems(names);
  // The entry equal to current is selected; with none equal, the list's selection stays as
  // SetItems left it.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == current) lstSets.SetListIndex(int(i));
  SetFocus(&lstSets);
  ShowModal();
  const int i = lstSets.ListIndex();
  // Empty when the dialog was closed without OK or when no entry is selected.
  if (!answered_ || i < 0 || i >= int(names.size())) return {};
  return names[std::size_t(i)];
}

bool SetDialog::AskNew(const std::function<std::string(const std::string&, const std::string&)>& make) {
  Layout(false);
  lblHeading.caption = Tr("A new level set:");
  make_ = make;
  txtName.SetText("");
  txtTitle.SetText("");
  SetFocus(&txtName);
  ShowModal();
  // The callback is held only while the dialog is shown.
  make_ = nullptr;
  return answered_;
}

void SetDialog::Form_KeyDown(ui::Key key, int shift) {
  switch (key) {
    case ui::Key::Enter:
      TakeKey();
      // With key repeat on, a held Enter or Escape presses its button once rather than over and
      // over.
      if (!ui.KeyRepeat()) Command_Click(0);
      break;
    case ui::Key::Escape:
      TakeKey();
      if (!ui.KeyRepeat()) Command_Click(1);
      break;
    case ui::Key::Tab:
      TakeKey();
      // Tab swaps between the two fields; in the list it is taken and does nothing.
      if (!choosing_) SetFocus(Focus() == &txtName ? &txtTitle : &txtName);
      break;
    default:
      (void)shift;
      break;
  }
  ui.Refresh();
}

void SetDialog::Command_Click(int index) {
  // Only OK in new-set mode runs make_; Cancel, and OK while choosing, close at once.
  if (index == 0 && !choosing_) {
    const std::string why = make_ ? make_(txtName.text, txtTitle.text) : std::string();
    if (!why.empty()) {
      lblWhy.caption = why;
      ui.Refresh();
      return;
    }
  }
  answered_ = index == 0;
  Hide();
}

}  // namespace ed
