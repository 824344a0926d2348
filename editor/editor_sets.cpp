// The set being edited: choosing and making sets, adding, copying, deleting
// and moving levels, the titles typed in place, and Export.
#include <sys/stat.h>

#include <algorithm>

#include "editor/editor_form.h"
#include "editor/set_dialog.h"
#include "editor/set_share.h"
#include "game/sets/set_import.h"
#include "tools/checker/set_proof.h"
#include "platform/text/language.h"

namespace ed {

using text::Fill;
using text::Tr;

using namespace layout;

namespace {
// A message naming a level file, split around the name so that it is shown
// whole; `filled` is a translation whose other values are filled in and
// whose %1 is left standing where the language puts the name.
struct Around {
  std::string before, after;
};
Around AroundName(const std::string& filled) {
  const std::size_t at = filled.find("%1");
  if (at == std::string::npos) return {filled, {}};
  return {filled.substr(0, at), filled.substr(at + 2)};
}
}  // namespace

void EditorForm::ShowNamed(const std::string& filled, const std::string& name) {
  const Around a = AroundName(filled);
  ShowMessage(a.before, name, a.after);
}

bool EditorForm::OpenSet(const std::string& name, std::string& why) {
  sets::EditedSet s;
  if (!OpenSetByName(name, setsFolder, shippedFolders_.ShippedFolder(), s, why)) return false;
  const int first = s.Levels() > 0 ? 1 : -1;
  if (running_) UseSet(std::move(s), first);
  else set_ = std::move(s);
  return true;
}

void EditorForm::UseSet(sets::EditedSet s, int select) {
  set_ = std::move(s);
  levelFolders_ = FoldersOf(set_, shippedFolders_);
  if (set_.IsShipped()) {
    shippedFolders_.Fill(lstLevels);
  } else {
    std::vector<std::string> names;
    for (int n = 1; n <= set_.Levels(); ++n) names.push_back(lvl::LevelFileName(n));
    lstLevels.SetItems(std::move(names));
  }
  lblSetName.caption = set_.Name();
  lblSetLevels.caption =
      Fill(text::TrN("%1 level", "%1 levels", (unsigned long)set_.Levels()), {std::to_string(set_.Levels())});
  titleLevel_ = 0;
  LevelPath.clear();
  if (select >= 1) SelectLevel(select);
  FillFields();
  UpdateCaption();
  ui.Refresh();
}

void EditorForm::SelectLevel(int n) {
  const std::string name = lvl::LevelFileName(n);
  const auto& items = lstLevels.Items();
  const auto it = std::find(items.begin(), items.end(), name);
  if (it == items.end()) return;
  const int i = int(it - items.begin());
  // The same index after a renumbering is another level: preview it anew.
  if (lstLevels.ListIndex() == i) lstLevels_Click();
  else lstLevels.SetListIndex(i);
}

int EditorForm::SelectedLevel() const { return sets::LevelNumberOf(SelectedName()); }

void EditorForm::FillFields() {
  const sets::SetText& t = set_.Text();
  txtSetTitle.SetText(t.title);
  txtAuthor.SetText(t.author);
  txtLicense.SetText(t.license);
  titleLevel_ = SelectedLevel();
  txtLevelTitle.SetText(titleLevel_ > 0 ? t.levelTitles[std::size_t(titleLevel_)] : std::string());
  // The shipped set's set.txt is not the player's to change.
  const bool own = !set_.IsShipped();
  for (ui::TextBox* f : {&txtSetTitle, &txtAuthor, &txtLicense, &txtLevelTitle}) {
    f->enabled = own;
    f->backColor = own ? px::kWhite : kGrey;
  }
  txtLevelTitle.enabled = own && titleLevel_ > 0;
  if (!txtLevelTitle.enabled) txtLevelTitle.backColor = kGrey;
  if (const ui::Control* f = Focus(); f && !f->enabled) SetFocus(&EditScreen);
}

bool EditorForm::FieldsChanged() const {
  if (set_.IsShipped()) return false;
  const sets::SetText& t = set_.Text();
  return txtSetTitle.text != t.title || txtAuthor.text != t.author || txtLicense.text != t.license ||
         (titleLevel_ > 0 && txtLevelTitle.text != t.levelTitles[std::size_t(titleLevel_)]);
}

void EditorForm::Field_Changed() { UpdateCaption(); }

bool EditorForm::CommitFields() {
  if (!FieldsChanged()) return true;
  const sets::SetText before = set_.Text();
  sets::SetText& t = set_.Text();
  t.title = txtSetTitle.text;
  t.author = txtAuthor.text;
  t.license = txtLicense.text;
  if (titleLevel_ > 0) t.levelTitles[std::size_t(titleLevel_)] = txtLevelTitle.text;
  std::string why;
  if (!set_.SaveText(why)) {
    // The fields keep what was typed, to be mended; the set keeps its text.
    set_.Text() = before;
    ShowMessage(Fill(Tr("The titles could not be saved: %1"), {why}));
    UpdateCaption();
    return false;
  }
  ShowMessage(Tr("Titles saved in set.txt"));
  UpdateCaption();
  return true;
}

std::string EditorForm::WindowTitle() const {
  std::string t = std::string(Tr(kCaption)) + " - " + set_.Name();
  const std::string name = SelectedName();
  if (!name.empty()) t += " - " + name;
  if (running_ && (Unsaved() || FieldsChanged())) t += " *";
  return t;
}

void EditorForm::UpdateCaption() {
  if (!running_) return;
  const std::string t = WindowTitle();
  if (t == caption_) return;
  caption_ = t;
  ui.host.SetTitle(t);
}

bool EditorForm::SetChangeable() {
  if (!set_.IsShipped()) return CommitFields();
  ShowMessage(Tr("Cannot: the shipped set is read only; make a set of your own (Ctrl+Shift+N)"));
  return false;
}

// ---- sets ------------------------------------------------------------------------

void EditorForm::SetsCommand() {
  if (!QueryExit()) return;
  std::vector<std::string> names{sets::kShippedName};
  std::vector<sets::LevelSet> found;
  if (!setsFolder.empty()) found = sets::ScanSets(setsFolder);
  for (const sets::LevelSet& s : found)
    if (s.name != sets::kShippedName) names.push_back(s.name);
  const std::string shippedTitle = sets::ShippedSet(shippedFolders_.ShippedFolder()).Title();
  auto shown = [&](const std::string& n) {
    if (n == sets::kShippedName) return n + ": " + Fill(Tr("%1 (shipped)"), {shippedTitle});
    for (const sets::LevelSet& s : found)
      if (s.name == n) return n + ": " + s.Title();
    return n;
  };
  SetDialog dialog(ui, font_);
  const std::string chosen = dialog.Choose(names, shown, set_.Name());
  if (chosen.empty()) return;
  std::string why;
  if (!OpenSet(chosen, why)) {
    ShowMessage(Fill(Tr("Cannot open the set: %1"), {why}));
    return;
  }
  ShowMessage(Tr("Editing the set "), chosen, "");
}

void EditorForm::NewSetCommand() {
  if (setsFolder.empty()) {
    ShowMessage(Tr("There is no folder for sets of your own"));
    return;
  }
  if (!QueryExit()) return;
  SetDialog dialog(ui, font_);
  sets::EditedSet made;
  const bool ok = dialog.AskNew([&](const std::string& name, const std::string& title) {
    std::string why;
    return sets::EditedSet::Create(setsFolder, name, title, made, why) ? std::string() : why;
  });
  if (!ok) return;
  const std::string name = made.Name();
  UseSet(std::move(made), -1);
  ShowMessage(Tr("New set "), name, Tr(": Ctrl+N adds a level"));
}

// ---- levels ----------------------------------------------------------------------

void EditorForm::NewLevelCommand() {
  if (!SetChangeable()) return;
  lvl::LevelRecord level;
  level.start = {kBallStartLeft, kBallStartTop + 2, 1};
  std::string why;
  const int n = set_.Add(level, "", why);
  if (n == 0) {
    ShowMessage(Fill(Tr("No new level: %1"), {why}));
    return;
  }
  UseSet(std::move(set_), n);
  // An edit area with nothing unsaved takes the new level at once.
  if (!Unsaved()) LoadCommand();
  ShowNamed(Tr("%1 added"), lvl::LevelFileName(n));
}

void EditorForm::DuplicateCommand() {
  const int from = SelectedLevel();
  if (from == 0) {
    ShowMessage(Tr("No level selected"));
    return;
  }
  if (!SetChangeable()) return;
  std::string why;
  const int n = set_.Duplicate(from, why);
  if (n == 0) {
    ShowMessage(Fill(Tr("No copy: %1"), {why}));
    return;
  }
  UseSet(std::move(set_), n);
  ShowNamed(Fill(Tr("%1 copied to %2"), {"%1", lvl::LevelFileName(n)}), lvl::LevelFileName(from));
}

void EditorForm::DeleteCommand() {
  const int n = SelectedLevel();
  if (n == 0) {
    ShowMessage(Tr("No level selected"));
    return;
  }
  if (!SetChangeable()) return;
  const std::string name = lvl::LevelFileName(n);
  const std::string title = set_.Text().levelTitles[std::size_t(n)];
  ui::MessageBoxSpec box;
  box.title = Tr(kTitle);
  box.icon = ui::MessageIcon::Question;
  box.text = Fill(Tr("Delete %1 from the set %2?"), {name + (title.empty() ? "" : " (" + title + ")"), set_.Name()}) +
             (n < set_.Levels() ? Tr(" The levels after it move up by one.") : "");
  box.buttons = {Tr("Delete"), Tr("Cancel")};
  box.defaultButton = 0;
  box.escapeButton = 1;
  if (ui.host.MessageBox(box) != 0) return;
  std::string why;
  if (!set_.Remove(n, why)) {
    ShowNamed(Fill(Tr("%1 was not deleted: %2"), {"%1", why}), name);
    return;
  }
  const int next = std::min(n, set_.Levels());
  UseSet(std::move(set_), next);
  ShowNamed(Tr("%1 deleted"), name);
}

void EditorForm::MoveCommand(int by) {
  const int n = SelectedLevel();
  if (n == 0) {
    ShowMessage(Tr("No level selected"));
    return;
  }
  if (!SetChangeable()) return;
  if (n + by < 1 || n + by > set_.Levels()) return;  // already first or last
  std::string why;
  if (!set_.Move(n, by, why)) {
    ShowNamed(Fill(Tr("%1 was not moved: %2"), {"%1", why}), lvl::LevelFileName(n));
    return;
  }
  UseSet(std::move(set_), n + by);
  ShowNamed(Fill(Tr("%1 is now %2"), {"%1", lvl::LevelFileName(n + by)}), lvl::LevelFileName(n));
}

// ---- Export ------------------------------------------------------------------------

void EditorForm::ExportCommand() {
  if (exportPending_) {
    ShowMessage(Tr("Export is checking the levels already"));
    return;
  }
  if (!CommitFields()) return;
  if (set_.Levels() == 0) {
    ShowMessage(Tr("Nothing to export: the set has no level"));
    return;
  }
  if (!proofs_) {
    const std::string pictures = picturesFolder;
    proofs_ = std::make_unique<sets::ProofRunner>(
        [pictures](const sets::LevelBytes& bytes, const std::atomic<bool>& cancel) {
          return check::ProofOf(check::ProveForSet(lvl::Decode(bytes), pictures, check::kSetTimeLimit,
                                                   check::kSetMaxStates, &cancel));
        },
        proofsPath);
  }
  exportPending_ = true;
  PollTimer.SetEnabled(true);
  FinishExport();
}

void EditorForm::FinishExport() {
  // The levels as they are now: one saved meanwhile is checked too.
  std::vector<sets::LevelBytes> levels;
  std::string why;
  if (!LevelsOf(set_, levelFolders_, levels, why)) {
    exportPending_ = false;
    ShowMessage(Fill(Tr("Not exported: %1"), {why}));
    return;
  }
  proofs_->Want(levels);
  std::vector<sets::Proof> verdicts;
  int known = 0;
  for (const sets::LevelBytes& b : levels) {
    verdicts.push_back(proofs_->Status(b));
    known += verdicts.back() != sets::Proof::Unknown;
  }
  if (known < int(levels.size())) {
    const std::string text = Fill(Tr("Export: checking the levels, %1 of %2 done"),
                                  {std::to_string(known), std::to_string(levels.size())});
    if (lblMsg.caption != text) ShowMessage(text);
    return;
  }
  exportPending_ = false;
  if (const std::string note = NotProvenText(verdicts); !note.empty()) {
    ui::MessageBoxSpec box;
    box.title = Tr(kTitle);
    box.icon = ui::MessageIcon::Exclamation;
    box.text = Fill(Tr("In the set %1, %2. Export it all the same?"), {set_.Name(), note});
    box.buttons = {Tr("Export"), Tr("Cancel")};
    box.defaultButton = 1;
    box.escapeButton = 1;
    if (ui.host.MessageBox(box) != 0) {
      ShowMessage(Fill(Tr("Not exported: %1"), {note}));
      return;
    }
  }
  const std::string folder = DocumentsFolder();
  if (folder.empty()) {
    ShowMessage(Tr("Not exported: there is no documents or home folder"));
    return;
  }
  const std::string path = folder + "/" + set_.Name() + sets::kShareExtension;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    ui::MessageBoxSpec box;
    box.title = Tr(kTitle);
    box.icon = ui::MessageIcon::Question;
    box.text = Fill(Tr("%1 is there already. Replace it?"), {path});
    box.buttons = {Tr("Replace"), Tr("Cancel")};
    box.defaultButton = 1;
    box.escapeButton = 1;
    if (ui.host.MessageBox(box) != 0) {
      ShowMessage(Tr("Not exported: the file is there already"));
      return;
    }
  }
  if (!ExportSet(set_, levelFolders_, path, why)) {
    ShowMessage(Tr("Not exported to "), path, Fill(Tr(": %1"), {why}));
    return;
  }
  ShowMessage(Tr("Exported to "), path);
}

}  // namespace ed
