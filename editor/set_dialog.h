// frmSet: the editor's small window over frmMain that chooses the set to
// edit (Ctrl+O) or names a new one (Ctrl+Shift+N). OK (Enter) answers,
// Cancel (Esc) keeps the set edited so far.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"

namespace ed {

class SetDialog : public ui::Form {
 public:
  SetDialog(ui::Ui& ui, const px::FontPtr& font);

  // Lists `names` (each shown as `shown` gives it) with `current` marked;
  // the chosen name, or empty for Cancel.
  std::string Choose(const std::vector<std::string>& names, const std::function<std::string(const std::string&)>& shown,
                     const std::string& current);
  // Asks a name and a title; `make` tries them and says why not (empty: made).
  // False for Cancel.
  bool AskNew(const std::function<std::string(const std::string& name, const std::string& title)>& make);

  void Form_KeyDown(ui::Key key, int shift);
  void Command_Click(int index);

  // lblFolder: the folder the new set will get, as the name is typed.
  ui::Label lblHeading, lblName, lblTitle, lblFolder, lblWhy;
  ui::FileList lstSets;
  ui::TextBox txtName, txtTitle;
  std::array<ui::LabelButton, 2> Command;

 private:
  void Layout(bool choosing);
  bool choosing_ = true;
  bool answered_ = false;
  std::function<std::string(const std::string&, const std::string&)> make_;
};

}  // namespace ed
