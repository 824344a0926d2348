// The set being edited: choosing and making sets, adding, copying, deleting
// and moving levels, the titles typed in place, and Export.
#include <sys/stat.h>

#include <algorithm>

#include "editor/editor_form.h"
#include "editor/set_dialog.h"
#include "editor/set_share.h"
#include "game/sets/set_import.h"
#include "proof/set_proof.h"
#include "proof/sheet_mask.h"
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
  // The text before and after the placeholder, with the placeholder itself removed.
  std::string before, after;
};
// Splits at the first %1 only; "Saved %1 now" gives "Saved " and " now". Without %1 the whole text
// is the part before, so ShowNamed shows the name after it.
Around AroundName(const std::string& filled) {
  const std::size_t at = filled.find("%1");
  if (at == std::string::npos) return {filled, {}};
  return {filled.substr(0, at), filled.substr(at + 2)};
}
}  // namespace

// ShowMessage gets the name as a part of its own, between the two parts of the translated text.
void EditorForm::ShowNamed(const std::string& filled, const std::string& name) {
  const Around a = AroundName(filled);
  ShowMessage(a.before, name, a.after);
}

// Before the window runs there is no document yet, so one is made; once it runs, UseSet switches
// the existing one. On failure only `why` is filled in and the document stays as it was.
bool EditorForm::OpenSet(const std::string& name, std::string& why) {
  sets::EditedSet s;
  if (!OpenSetByName(name, setsFolder, shippedFolders_.ShippedFolder(), s, why)) return false;
  if (running_) UseSet(std::move(s));
  else doc_ = std::make_unique<Document>(shippedFolders_, std::move(s), Talk());
  return true;
}

// Ends any stroke in progress first, so that it does not run on into the new set.
void EditorForm::UseSet(sets::EditedSet s) {
  EndStroke();
  // The state before the switch, compared at the end so that LevelChanged fires only when the edit
  // state actually differs.
  const EditState before = Current();
  doc_->SwitchTo(std::move(s));
  if (doc_->Levels() > 0) doc_->Select(0);
  Sync();
  if (doc_->Selected() >= 0) LoadPreview();
  // The area was emptied: a trail or a verdict spoke of the level it held.
  trail_.clear();
  trailColours_.clear();
  DrawEditScreen();
  if (Current() != before) LevelChanged();
}

// syncing_ is true while the list's items and index are set, so that handlers that check it
// (Field_Changed does) ignore changes made here.
void EditorForm::Sync() {
  syncing_ = true;
  std::vector<std::string> names;
  for (int i = 0; i < doc_->Levels(); ++i) names.push_back(doc_->NameAt(i));
  // The items are replaced only when the names differ, so an unchanged list keeps its state.
  if (names != lstLevels.Items()) lstLevels.SetItems(std::move(names));
  if (lstLevels.ListIndex() != doc_->Selected()) lstLevels.SetListIndex(doc_->Selected());
  syncing_ = false;
  const sets::EditedSet& set = doc_->Set();
  lblSetName.caption = set.Name();
  // TrN chooses the form by count: 1 gives "1 level" and 3 gives "3 levels".
  lblSetLevels.caption = Fill(text::TrN("%1 level", "%1 levels", (unsigned long)doc_->Levels()), {std::to_string(doc_->Levels())});
  FillFields();
  UpdateCaption();
  ui.Refresh();
}

// The number is taken from the selected level's name.
int EditorForm::SelectedLevel() const { return sets::LevelNumberOf(SelectedName()); }

void EditorForm::FillFields() {
  const std::pair<ui::TextBox*, Field> fields[] = {{&txtSetTitle, Field::SetTitle},
                                                   {&txtAuthor, Field::Author},
                                                   {&txtLicense, Field::License},
                                                   {&txtLevelTitle, Field::LevelTitle}};
  // SetText runs only where the text differs. Field_Changed also ignores text that equals the
  // document's, so a value filled in here never counts as typing.
  for (auto [box, f] : fields)
    if (box->text != doc_->FieldText(f)) box->SetText(doc_->FieldText(f));
  // The shipped set's set.txt is not the player's to change.
  const bool own = !doc_->Set().IsShipped();
  for (ui::TextBox* f : {&txtSetTitle, &txtAuthor, &txtLicense, &txtLevelTitle}) {
    f->enabled = own;
    f->backColor = own ? px::kWhite : kGrey;
  }
  // The level title also needs a selected level; with none it stays grey even in an own set.
  txtLevelTitle.enabled = own && doc_->Selected() >= 0;
  if (!txtLevelTitle.enabled) txtLevelTitle.backColor = kGrey;
  // Focus left on a box that has just been disabled moves to the edit area.
  if (const ui::Control* f = Focus(); f && !f->enabled) SetFocus(&EditScreen);
}

// Runs only for real typing: changes made while syncing, or text the document already holds,
// return at once.
void EditorForm::Field_Changed(Field f, const ui::TextBox& box) {
  if (syncing_ || box.text == doc_->FieldText(f)) return;
  doc_->Type(f, box.text);
  UpdateCaption();
  ui.Refresh();
}

std::string EditorForm::WindowTitle() const {
  std::string t = std::string(Tr(kCaption)) + " - " + doc_->Set().Name();
  // The level the edit area holds; before any Load, the one Save would write.
  std::string name = doc_->EditName();
  // A level that was deleted from the set is still named, with a note; a name is borrowed from the
  // list only when the edit area is not unbound.
  if (doc_->EditOrphaned()) name += Tr(" (deleted)");
  else if (name.empty() && !doc_->EditUnbound()) name = SelectedName();
  if (!name.empty()) t += " - " + name;
  // The unsaved mark is added only once the window runs.
  if (running_ && Unsaved()) t += " *";
  return t;
}

// The host's title is set only while running and only when the text changed.
void EditorForm::UpdateCaption() {
  if (!running_) return;
  const std::string t = WindowTitle();
  if (t == caption_) return;
  caption_ = t;
  ui.host.SetTitle(t);
}

// ---- sets ------------------------------------------------------------------------

void EditorForm::SetsCommand() {
  // Nothing happens unless QueryExit agrees, since choosing a set replaces what is being edited.
  if (!QueryExit()) return;
  // The shipped set always comes first; a scanned set with the same name is skipped, so it is
  // listed once.
  std::vector<std::string> names{sets::kShippedName};
  std::vector<sets::LevelSet> found;
  if (!setsFolder.empty()) found = sets::ScanSets(setsFolder);
  for (const sets::LevelSet& s : found)
    if (s.name != sets::kShippedName) names.push_back(s.name);
  const std::string shippedTitle = sets::ShippedSet(shippedFolders_.ShippedFolder()).Title();
  // Each entry reads "name: title"; the shipped set's title is marked as shipped, and a name not
  // found among the scanned sets is shown bare.
  auto shown = [&](const std::string& n) {
    if (n == sets::kShippedName) return n + ": " + Fill(Tr("%1 (shipped)"), {shippedTitle});
    for (const sets::LevelSet& s : found)
      if (s.name == n) return n + ": " + s.Title();
    return n;
  };
  SetDialog dialog(ui, font_);
  const std::string chosen = dialog.Choose(names, shown, doc_->Set().Name());
  // An empty choice means the dialog was cancelled.
  if (chosen.empty()) return;
  std::string why;
  if (!OpenSet(chosen, why)) {
    ShowMessage(Fill(Tr("Cannot open the set: %1"), {why}));
    return;
  }
  ShowMessage(Tr("Editing the set "), chosen, "");
}

// Without a sets folder no set can be made, so the check comes before QueryExit.
void EditorForm::NewSetCommand() {
  if (setsFolder.empty()) {
    ShowMessage(Tr("There is no folder for sets of your own"));
    return;
  }
  if (!QueryExit()) return;
  SetDialog dialog(ui, font_);
  sets::EditedSet made;
  // The callback returns an empty string when the set was created, otherwise the reason, which is
  // handed back to the dialog; `made` holds the new set only after a success.
  const bool ok = dialog.AskNew([&](const std::string& name, const std::string& title) {
    std::string why;
    return sets::EditedSet::Create(setsFolder, name, title, made, why) ? std::string() : why;
  });
  if (!ok) return;
  // The name is copied before `made` is moved into UseSet.
  const std::string name = made.Name();
  UseSet(std::move(made));
  ShowMessage(Tr("New set "), name, Tr(": Ctrl+N adds a level"));
}

// ---- levels ----------------------------------------------------------------------

// After a command on the set's levels: the list as it is now, the preview
// of the selected level, and the edit area if it took a level.
void EditorForm::SetCommandDone(const EditState& before) {
  // Sync comes first, so the preview and the edit area see the document's new selection.
  Sync();
  if (doc_->Selected() >= 0) LoadPreview();
  if (Current() != before) {
    DrawEditScreen();
    LevelChanged();
  }
}

void EditorForm::NewLevelCommand() {
  const EditState before = Current();
  doc_->New();
  SetCommandDone(before);
}

void EditorForm::DuplicateCommand() {
  const EditState before = Current();
  doc_->Copy();
  SetCommandDone(before);
}

void EditorForm::DeleteCommand() {
  const EditState before = Current();
  doc_->Delete();
  SetCommandDone(before);
}

void EditorForm::MoveCommand(int by) {
  const EditState before = Current();
  doc_->Move(by);
  SetCommandDone(before);
}

// ---- Export ------------------------------------------------------------------------

void EditorForm::ExportCommand() {
  // While a check is pending a second Export is refused; FinishExport returns early as long as
  // verdicts are unknown, and exportPending_ stays true until then.
  if (exportPending_) {
    ShowMessage(Tr("Export is checking the levels already"));
    return;
  }
  // The document is refreshed before QueryExit and before its levels are counted.
  doc_->Refresh();
  if (!QueryExit()) return;
  if (doc_->Levels() == 0) {
    ShowMessage(Tr("Nothing to export: the set has no level"));
    return;
  }
  // The runner is made once, on first use. Each proof decodes the level's bytes and checks it
  // against the sheet mask within the set's time and state limits, stopping when `cancel` is set;
  // proofsPath is handed to it as well.
  if (!proofs_) {
    proofs_ = std::make_unique<sets::ProofRunner>(
        [mask = check::SheetMask(picturesFolder)](const sets::LevelBytes& bytes, const std::atomic<bool>& cancel) {
          return sets::ProofOf(check::ProveForSet(lvl::Decode(bytes), mask, check::kSetTimeLimit,
                                                   check::kSetMaxStates, &cancel));
        },
        proofsPath);
  }
  exportPending_ = true;
  // The poll timer is turned on before the first attempt, which may well find verdicts still
  // unknown.
  PollTimer.SetEnabled(true);
  FinishExport();
}

void EditorForm::FinishExport() {
  // The levels as they are now: one saved meanwhile is checked too.
  std::vector<sets::LevelBytes> levels;
  std::string why;
  // If the levels cannot be read, the pending flag is cleared so that Export can be tried again.
  if (!LevelsOf(doc_->Set(), doc_->Folders(), levels, why)) {
    exportPending_ = false;
    ShowMessage(Fill(Tr("Not exported: %1"), {why}));
    return;
  }
  proofs_->Want(levels);
  std::vector<sets::Proof> verdicts;
  // Counts the levels whose verdict is known; with 5 levels and 3 known, the message reads "3 of 5
  // done".
  int known = 0;
  for (const sets::LevelBytes& b : levels) {
    verdicts.push_back(proofs_->Status(b));
    known += verdicts.back() != sets::Proof::Unknown;
  }
  if (known < int(levels.size())) {
    const std::string text = Fill(Tr("Export: checking the levels, %1 of %2 done"),
                                  {std::to_string(known), std::to_string(levels.size())});
    // The message is set again only when its text changed.
    if (lblMsg.caption != text) ShowMessage(text);
    return;
  }
  exportPending_ = false;
  // Levels that are not proven need the maker's consent. Button 1 (Cancel) is both the default and
  // the Escape choice, and any answer other than 0 stops the export.
  if (const std::string note = NotProvenText(verdicts); !note.empty()) {
    ui::MessageBoxSpec box;
    box.title = Tr(kTitle);
    box.icon = ui::MessageIcon::Exclamation;
    box.text = Fill(Tr("In the set %1, %2. Export it all the same?"), {doc_->Set().Name(), note});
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
  // For example, a set named "mine" goes to <documents>/mine followed by the share extension.
  const std::string path = folder + "/" + doc_->Set().Name() + sets::kShareExtension;
  struct stat st {};
  bool replace = false;
  // lstat does not follow links, so even a link at that path counts as a file already there.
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
    replace = true;
  }
  // Only the file the maker agreed to replace is replaced: one that
  // appears after the question is left alone.
  if (!ExportSet(doc_->Set(), doc_->Folders(), path, replace, why)) {
    ShowMessage(Tr("Not exported to "), path, Fill(Tr(": %1"), {why}));
    return;
  }
  ShowMessage(Tr("Exported to "), path);
}

}  // namespace ed
