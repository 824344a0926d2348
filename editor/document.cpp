#include "editor/document.h"

#include <sys/stat.h>

#include <algorithm>

#include "editor/editor_layout.h"
#include "editor/set_share.h"
#include "platform/files/file_io.h"
#include "platform/text/language.h"
#include "rules/field.h"

namespace ed {

using text::Fill;
using text::Tr;

namespace {

EditState StateOf(const lvl::LevelRecord& level) {
  EditState s;
  s.cells = level.cells;
  // A start from a file that the editor did not write may lie outside the
  // edit area: the ball comes to the nearest place inside.
  s.ballLeft = std::clamp<int>(level.start.x, 0, layout::kBallMaxLeft);
  s.ballTop = std::clamp<int>(level.start.y - 2, 0, layout::kBallMaxTop);
  s.down = level.start.dir == 1;
  return s;
}

std::string SetTextPath(const sets::EditedSet& s) { return s.Folder() + "/" + sets::kSetFile; }

}  // namespace

FileBytes ReadBytes(const std::string& path) {
  // Within the game's limit, opened without waiting: a huge or endless file
  // in a level's place is refused at once (Load and the preview say why)
  // instead of filling the editor's memory while no signal is answered.
  std::string bytes, why;
  if (!files::ReadSmallFile(path, lvl::kMaxKeptBytes, bytes, why)) return std::nullopt;
  return bytes;
}

Document::Document(LevelFolders shipped, sets::EditedSet set, DocumentTalk talk)
    : shipped_(std::move(shipped)), talk_(std::move(talk)) {
  edit_.ballLeft = layout::kBallStartLeft;
  edit_.ballTop = layout::kBallStartTop;
  history_.MarkSaved(edit_);
  UseSet(std::move(set));
}

void Document::Say(const std::string& before, const std::string& name, const std::string& after) const {
  if (talk_.say) talk_.say(before, name, after);
}

int Document::Ask(const std::string& text, std::vector<std::string> buttons, int def, int esc) const {
  if (!talk_.ask) return esc;
  return talk_.ask(Question{text, std::move(buttons), def, esc});
}

// ---- the set ----------------------------------------------------------------------

void Document::UseSet(sets::EditedSet set) {
  set_ = std::move(set);
  folders_ = FoldersOf(set_, shipped_);
  setText_ = set_.IsShipped() ? FileBytes() : ReadBytes(SetTextPath(set_));
  const sets::SetText& t = set_.Text();
  setTitle_ = t.title;
  author_ = t.author;
  license_ = t.license;
  bool ok = true;
  levels_ = ReadLevels(ok);
  for (Entry& e : levels_) e.id = nextId_++;
  selected_ = 0;
  // The area's content stays in sight, but it is no level of this set.
  editId_ = 0;
  orphan_ = false;
  history_.MarkSaved(edit_);
}

std::vector<Document::Entry> Document::ReadLevels(bool& ok) {
  std::vector<std::string> names;
  ok = true;
  if (set_.IsShipped()) {
    ok = folders_.Names(names);
  } else {
    for (int n = 1; n <= set_.Levels(); ++n) names.push_back(lvl::LevelFileName(n));
  }
  std::vector<Entry> out;
  for (const std::string& name : names) {
    Entry e;
    e.name = name;
    const int n = sets::LevelNumberOf(name);
    e.saved = e.typed = n > 0 ? set_.Text().levelTitles[std::size_t(n)] : std::string();
    e.bytes = e.seen = ReadBytes(folders_.ReadPath(name));
    out.push_back(std::move(e));
  }
  return out;
}

int Document::IndexOf(int id) const {
  if (id == 0) return -1;
  for (std::size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i].id == id) return int(i);
  return -1;
}

const Document::Entry* Document::EntryOf(int id) const {
  const int i = IndexOf(id);
  return i < 0 ? nullptr : &levels_[std::size_t(i)];
}

std::string Document::SelectedName() const {
  const Entry* e = EntryOf(selected_);
  return e ? e->name : std::string();
}

std::string Document::SelectedPath() const {
  const Entry* e = EntryOf(selected_);
  return e ? folders_.ReadPath(e->name) : std::string();
}

std::string Document::EditName() const {
  if (orphan_) return orphanName_;
  const Entry* e = EntryOf(editId_);
  return e ? e->name : std::string();
}

const std::string& Document::FieldText(Field f) const {
  static const std::string none;
  switch (f) {
    case Field::SetTitle: return setTitle_;
    case Field::Author: return author_;
    case Field::License: return license_;
    case Field::LevelTitle: {
      const Entry* e = EntryOf(selected_);
      return e ? e->typed : none;
    }
  }
  return none;
}

bool Document::Type(Field f, const std::string& text) {
  if (set_.IsShipped()) return false;
  switch (f) {
    case Field::SetTitle: setTitle_ = text; return true;
    case Field::Author: author_ = text; return true;
    case Field::License: license_ = text; return true;
    case Field::LevelTitle: {
      const int i = IndexOf(selected_);
      if (i < 0) return false;
      levels_[std::size_t(i)].typed = text;
      return true;
    }
  }
  return false;
}

bool Document::TitlesUnsaved() const {
  if (set_.IsShipped()) return false;
  const sets::SetText& t = set_.Text();
  if (setTitle_ != t.title || author_ != t.author || license_ != t.license) return true;
  return std::any_of(levels_.begin(), levels_.end(), [](const Entry& e) { return e.typed != e.saved; });
}

int Document::AskAboutTheirs(const std::string& shown, const std::string& path, const FileBytes& now) const {
  struct stat st {};
  const bool there = now || ::lstat(path.c_str(), &st) == 0;  // a file too large to read is there
  const std::string text =
      Fill(there ? Tr("%1 was changed by another program since the editor read it.")
               : Tr("%1 was removed by another program since the editor read it."),
           {shown}) +
      "\n" + Tr("Keep their version, or write yours over it?");
  return Ask(text, {Tr("Keep theirs"), Tr("Write mine"), Tr("Cancel")}, 2, 2);
}

bool Document::LockSet(std::unique_ptr<files::FolderLock>& lock) {
  lock.reset();
  if (set_.IsShipped()) return true;
  lock = std::make_unique<files::FolderLock>(set_.Folder());
  if (lock->Held()) return true;
  Say(Fill(Tr("Nothing was written: the set's folder: %1"), {lock->Why()}));
  return false;
}

bool Document::SaveTitles() {
  if (set_.IsShipped() || !TitlesUnsaved()) return true;
  // Compared and written under the lock; never asked under it, so that a
  // question left open holds up no other editor.
  std::unique_ptr<files::FolderLock> lock;
  FileBytes agreed;
  bool overAgreed = false;
  for (;;) {
    if (!LockSet(lock)) return false;
    const FileBytes now = ReadBytes(SetTextPath(set_));
    if (now == setText_ || (overAgreed && now == agreed)) break;
    lock.reset();
    const int answer = AskAboutTheirs(sets::kSetFile, SetTextPath(set_), now);
    if (answer == 1) {
      agreed = now;
      overAgreed = true;
      continue;
    }
    if (answer == 0) {
      // Their set.txt wins: the fields show it.
      for (Entry& e : levels_) e.typed = e.saved;
      setText_ = FileBytes();  // read anew below
      Refresh();
      Say(Tr("The titles were reloaded from set.txt"));
    } else {
      Say(Tr("The titles were not saved"));
    }
    return false;
  }
  const sets::SetText before = set_.Text();
  sets::SetText& t = set_.Text();
  // Written over theirs: what the maker did not type (unknown keys, the
  // description) comes from the file as it is now.
  if (const FileBytes now = ReadBytes(SetTextPath(set_)); now && now != setText_) {
    sets::SetText theirs;
    std::string ignored;
    if (sets::ParseSetText(*now, theirs, ignored)) t = theirs;
  }
  t.title = setTitle_;
  t.author = author_;
  t.license = license_;
  for (const Entry& e : levels_)
    if (const int n = sets::LevelNumberOf(e.name); n > 0) t.levelTitles[std::size_t(n)] = e.typed;
  std::string why;
  if (!set_.SaveText(why)) {
    set_.Text() = before;
    Say(Fill(Tr("The titles could not be saved: %1"), {why}));
    return false;
  }
  setText_ = ReadBytes(SetTextPath(set_));
  for (Entry& e : levels_) e.saved = e.typed;
  Say(Tr("Titles saved in set.txt"));
  return true;
}

// ---- noticing changes on disk --------------------------------------------------------

bool Document::Refresh() {
  // The shipped levels are a folder of files by any name; what a write
  // finds there is still compared with what was read.
  if (set_.IsShipped()) return false;
  bool changed = false;
  {
    sets::EditedSet fresh;
    std::string why;
    if (!sets::EditedSet::Open(set_.Folder(), set_.Name(), fresh, why)) return false;
    const FileBytes text = ReadBytes(SetTextPath(set_));
    if (text != setText_) {
      // Another program's set.txt is the one on disk now; a field the maker
      // has typed into and not saved keeps what was typed.
      const sets::SetText& old = set_.Text();
      const sets::SetText& t = fresh.Text();
      if (setTitle_ == old.title) setTitle_ = t.title;
      if (author_ == old.author) author_ = t.author;
      if (license_ == old.license) license_ = t.license;
      setText_ = text;
      changed = true;
    }
    set_ = std::move(fresh);
  }
  bool ok = true;
  std::vector<Entry> now = ReadLevels(ok);
  if (!ok) return changed;
  // Each file found keeps the identity of the level it was. With as many
  // levels as before, the same name and bytes first (nothing moved); with
  // fewer or more, the same bytes in the same order (levels after a deleted
  // one move up). Then the same bytes anywhere (moved), then the same name
  // (changed in place). The rest are new.
  std::vector<bool> taken(levels_.size(), false);
  auto take = [&](Entry& e, std::size_t i) {
    taken[i] = true;
    e.id = levels_[i].id;
    // What was typed stays with its level; the file as last read too, so
    // that a write later still sees another program's change.
    if (levels_[i].typed != levels_[i].saved) e.typed = levels_[i].typed;
    e.bytes = levels_[i].bytes;
  };
  if (now.size() == levels_.size()) {
    for (std::size_t k = 0; k < now.size(); ++k)
      if (levels_[k].seen && levels_[k].seen == now[k].seen) take(now[k], k);
  }
  std::size_t from = 0;
  for (Entry& e : now)
    for (std::size_t i = from; i < levels_.size() && !e.id; ++i)
      if (!taken[i] && levels_[i].seen && levels_[i].seen == e.seen) {
        take(e, i);
        from = i + 1;
        break;
      }
  for (std::size_t k = 0; k < now.size(); ++k) {
    Entry& e = now[k];
    if (e.id) continue;
    std::size_t best = levels_.size();
    const auto distance = [k](std::size_t j) { return j > k ? j - k : k - j; };
    for (std::size_t i = 0; i < levels_.size(); ++i)
      if (!taken[i] && levels_[i].seen && levels_[i].seen == e.seen &&
          (best == levels_.size() || distance(i) < distance(best)))
        best = i;
    if (best < levels_.size()) take(e, best);
  }
  for (Entry& e : now)
    if (!e.id)
      for (std::size_t i = 0; i < levels_.size(); ++i)
        if (!taken[i] && levels_[i].name == e.name) {
          take(e, i);
          break;
        }
  for (Entry& e : now)
    if (!e.id) e.id = nextId_++;
  auto sameList = [&] {
    if (now.size() != levels_.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].id != levels_[i].id || now[i].name != levels_[i].name || now[i].saved != levels_[i].saved)
        return false;
    return true;
  };
  if (sameList()) {
    levels_ = std::move(now);
    return changed;
  }
  const int selectedAt = Selected();
  const std::string editName = EditName();
  levels_ = std::move(now);
  if (editId_ && IndexOf(editId_) < 0) {
    orphan_ = true;
    orphanName_ = editName;
    editId_ = 0;
    Say("", editName, Tr(" was removed by another program; the edit area keeps it as unsaved work"));
  } else if (!orphan_) {
    Say(Tr("The set changed on disk: it is shown as it is now"));
  }
  if (selected_ && IndexOf(selected_) < 0)
    selected_ = levels_.empty() ? 0 : levels_[std::size_t(std::min(selectedAt, Levels() - 1))].id;
  return true;
}

void Document::Relist(const std::vector<int>& order) {
  // The change wrote set.txt from the text it had read.
  setText_ = ReadBytes(SetTextPath(set_));
  std::vector<Entry> old = std::move(levels_);
  bool ok = true;
  levels_ = ReadLevels(ok);
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    Entry& e = levels_[i];
    const int id = i < order.size() ? order[i] : 0;
    const auto was = std::find_if(old.begin(), old.end(), [id](const Entry& o) { return o.id == id; });
    if (id && was != old.end()) {
      e.id = id;
      e.typed = was->typed;
      // The bytes are the same; the file as last read stays what a later
      // write compares with.
      e.bytes = was->bytes;
    } else {
      e.id = nextId_++;
    }
  }
}

// ---- the edit area ---------------------------------------------------------------------

lvl::LevelRecord Document::EditLevel() const {
  lvl::LevelRecord level;
  level.cells = edit_.cells;
  level.start = {std::int16_t(edit_.ballLeft), std::int16_t(edit_.ballTop + 2), std::int16_t(edit_.down ? 1 : -1)};
  return level;
}

void Document::Change(const EditState& after, bool joining) {
  StrokeEnd();
  history_.Record(edit_, after, joining);
  edit_ = after;
}

void Document::StrokeBegin() {
  StrokeEnd();
  stroking_ = true;
  strokeBefore_ = edit_;
}

void Document::StrokeShow(const EditState& now) {
  if (!stroking_) StrokeBegin();
  edit_ = now;
}

void Document::StrokeEnd() {
  if (!stroking_) return;
  stroking_ = false;
  history_.Record(strokeBefore_, edit_);
}

bool Document::Undo() {
  StrokeEnd();
  return history_.Undo(edit_);
}

bool Document::Redo() {
  StrokeEnd();
  return history_.Redo(edit_);
}

std::optional<std::pair<int, int>> Document::BallBlockedAt() const {
  const int left = edit_.ballLeft, top = edit_.ballTop, far = layout::kBallSize - 1;
  const std::pair<int, int> corners[] = {{left, top}, {left + far, top}, {left, top + far}, {left + far, top + far}};
  for (auto [x, y] : corners) {
    const int c = x / rules::kCellWidth, r = y / rules::kCellHeight;
    if (c < 0 || c >= lvl::kColumns || r < 0 || r >= lvl::kRows) return std::make_pair(c, r);
    if (edit_.cells[std::size_t(c + lvl::kColumns * r)] != lvl::kEmpty) return std::make_pair(c, r);
  }
  return std::nullopt;
}

bool Document::BallOk() {
  const auto at = BallBlockedAt();
  if (!at) return true;
  Say(Fill(Tr("Incorrect ball position: brick at column %1, row %2; nothing saved"),
           {std::to_string(at->first + 1), std::to_string(at->second + 1)}));
  return false;
}

// ---- commands ---------------------------------------------------------------------------

void Document::Select(int index) {
  StrokeEnd();
  selected_ = index >= 0 && index < Levels() ? levels_[std::size_t(index)].id : 0;
}

bool Document::Load() {
  StrokeEnd();
  Refresh();
  const Entry* e = EntryOf(selected_);
  if (!e) {
    Say(Tr("No level selected"));
    return false;
  }
  if (orphan_ && Ask(Fill(Tr("The edit area holds %1, which was deleted. Drop it and load %2?"),
                          {orphanName_, e->name}),
                     {Tr("Drop"), Tr("Cancel")}, 1, 1) != 0)
    return false;
  const std::string name = e->name;
  lvl::LevelRecord level;
  const std::string path = folders_.ReadPath(name);
  const lvl::ReadResult r = lvl::ReadLevelFile(path, level);
  if (!r.ok()) {
    if (r.status == lvl::ReadStatus::Short) Say("", name, Fill(Tr(" is damaged: %1"), {r.reason}));
    else Say("", name, Fill(Tr(" could not be read: %1"), {r.reason}));
    return false;
  }
  Entry& read = levels_[std::size_t(IndexOf(selected_))];
  read.bytes = read.seen = ReadBytes(path);
  Change(StateOf(level));
  history_.MarkSaved(edit_);
  editId_ = selected_;
  orphan_ = false;
  unbound_ = false;
  return true;
}

bool Document::WriteLevelTo(int id, const lvl::LevelRecord& level) {
  FileBytes agreed;  // another program's file the maker chose to write over
  bool overAgreed = false;
  for (;;) {
    std::unique_ptr<files::FolderLock> lock;
    if (!LockSet(lock)) return false;
    // Under the lock the set is as it is now: a level another editor moved
    // meanwhile is written at its new place.
    Refresh();
    const int i = IndexOf(id);
    if (i < 0) return false;  // removed meanwhile: the line has said so
    Entry& e = levels_[std::size_t(i)];
    const std::string name = e.name;
    const std::string readPath = folders_.ReadPath(name);
    const FileBytes now = ReadBytes(readPath);
    if (now == e.bytes || (overAgreed && now == agreed)) {
      std::string why;
      const std::string target = folders_.SavePath(name, why);
      if (target.empty() || !lvl::WriteLevelFile(target, level, why)) {
        Say("", name, Fill(Tr(" could not be saved: %1"), {why}));
        return false;
      }
      e.bytes = e.seen = ReadBytes(folders_.ReadPath(name));
      return true;
    }
    lock.reset();
    switch (AskAboutTheirs(name, readPath, now)) {
      case 0: {
        Entry& kept = levels_[std::size_t(i)];
        kept.bytes = kept.seen = ReadBytes(readPath);
        lvl::LevelRecord theirs;
        if (id == editId_ && lvl::ReadLevelFile(readPath, theirs).ok()) {
          // One undo brings the maker's version back.
          Change(StateOf(theirs));
          history_.MarkSaved(edit_);
          Say("", name, Tr(" reloaded as the other program left it; Ctrl+Z brings yours back"));
        } else {
          Say("", name, Tr(" kept as the other program left it; nothing saved"));
        }
        return false;
      }
      case 1:
        agreed = now;
        overAgreed = true;
        break;
      default: Say("", name, Tr(" not saved")); return false;
    }
  }
}

bool Document::AddEditAsNew() {
  std::unique_ptr<files::FolderLock> lock;
  if (!LockSet(lock)) return false;
  Refresh();
  std::string why;
  std::vector<int> order;
  for (const Entry& e : levels_) order.push_back(e.id);
  const int n = set_.Add(EditLevel(), "", why);
  if (n == 0) {
    Say(Fill(Tr("No new level: %1"), {why}));
    return false;
  }
  Relist(order);
  editId_ = levels_.back().id;
  selected_ = editId_;
  orphan_ = false;
  unbound_ = false;
  history_.MarkSaved(edit_);
  return true;
}

bool Document::SaveOrphan() {
  if (set_.IsShipped()) {
    Say("", orphanName_, Tr(" was deleted; the shipped set takes no new level"));
    return false;
  }
  if (!BallOk()) return false;
  if (Ask(Fill(Tr("%1 was deleted; the edit area still holds it.\nSave it as a new level at the end of the set?"),
               {orphanName_}),
          {Tr("Save as new level"), Tr("Cancel")}, 0, 1) != 0)
    return false;
  if (!AddEditAsNew()) return false;
  Say("", levels_.back().name, Tr(" saved"));
  return true;
}

bool Document::SaveUnbound(bool titles) {
  // Nothing was drawn since the switch: there is nothing of the maker's to
  // put anywhere, and the level the switch selected keeps its bytes.
  if (!LevelUnsaved()) {
    Say(Tr("Nothing to save: the edit area holds no level of this set (Load brings one in)"));
    return false;
  }
  const Entry* over = EntryOf(selected_);
  const bool canAdd = !set_.IsShipped();
  if (!over && !canAdd) {
    Say(Tr("No level selected"));
    return false;
  }
  if (!BallOk()) return false;
  std::vector<std::string> buttons;
  if (canAdd) buttons.push_back(Tr("Add as new level"));
  if (over) buttons.push_back(Fill(Tr("Write over %1"), {over->name}));
  buttons.push_back(Tr("Cancel"));
  const std::string text =
      Fill(Tr("The edit area holds no level of the set %1."), {set_.Name()}) + "\n" +
      (canAdd && over ? Fill(Tr("Add it as a new level at the end, or write it over %1?"), {over->name})
       : canAdd       ? std::string(Tr("Add it as a new level at the end?"))
                      : Fill(Tr("Write it over %1?"), {over->name}));
  const int cancel = int(buttons.size()) - 1;
  const int answer = Ask(text, std::move(buttons), 0, cancel);
  if (answer == cancel) return false;
  if (canAdd && answer == 0) {
    if (!AddEditAsNew()) return false;
  } else {
    const int into = selected_;
    if (!WriteLevelTo(into, EditLevel())) return false;
    editId_ = into;
    unbound_ = false;
    history_.MarkSaved(edit_);
  }
  const std::string name = EntryOf(editId_)->name;
  if (titles && TitlesUnsaved() && !SaveTitles()) return false;
  Say("", name, Tr(" saved"));
  return true;
}

bool Document::Save(bool titles) {
  StrokeEnd();
  Refresh();
  if (orphan_) return SaveOrphan();
  if (unbound_) return SaveUnbound(titles);
  const int target = editId_ ? editId_ : selected_;
  if (!EntryOf(target)) {
    Say(Tr("No level selected"));
    return false;
  }
  if (!BallOk()) return false;
  int into = target;
  if (editId_ && selected_ && selected_ != editId_) {
    const std::string mine = EntryOf(editId_)->name, other = EntryOf(selected_)->name;
    switch (Ask(Fill(Tr("The edit area holds %1, and %2 is selected.\nSave it into %1, or write it over %2?"),
                     {mine, other}),
                {Fill(Tr("Save into %1"), {mine}), Fill(Tr("Write over %1"), {other}), Tr("Cancel")}, 0, 2)) {
      case 0: break;
      case 1: into = selected_; break;
      default: return false;
    }
  }
  if (!WriteLevelTo(into, EditLevel())) return false;
  editId_ = into;
  history_.MarkSaved(edit_);
  if (titles && TitlesUnsaved() && !SaveTitles()) return false;
  Say("", EntryOf(into)->name, Tr(" saved"));
  return true;
}

void Document::Clear() {
  EditState s;
  s.ballLeft = layout::kBallStartLeft;
  s.ballTop = layout::kBallStartTop;
  s.down = true;
  Change(s);
}

namespace {
const char* kShippedNoChange = N_("Cannot: the shipped set is read only; make a set of your own (Ctrl+Shift+N)");
}

bool Document::New() {
  StrokeEnd();
  std::unique_ptr<files::FolderLock> lock;
  if (!LockSet(lock)) return false;
  Refresh();
  if (set_.IsShipped()) {
    Say(Tr(kShippedNoChange));
    return false;
  }
  std::vector<int> order;
  for (const Entry& e : levels_) order.push_back(e.id);
  lvl::LevelRecord level;
  level.start = {layout::kBallStartLeft, layout::kBallStartTop + 2, 1};
  std::string why;
  const int n = set_.Add(level, "", why);
  if (n == 0) {
    Say(Fill(Tr("No new level: %1"), {why}));
    return false;
  }
  Relist(order);
  lock.reset();
  selected_ = levels_.back().id;
  const std::string name = levels_.back().name;
  // An edit area with nothing unsaved takes the new level at once.
  if (!LevelUnsaved()) Load();
  Say("", name, Tr(" added"));
  return true;
}

int Document::ChangeableSelection() {
  StrokeEnd();
  Refresh();
  const int i = IndexOf(selected_);
  if (i < 0) {
    Say(Tr("No level selected"));
    return -1;
  }
  if (set_.IsShipped()) {
    Say(Tr(kShippedNoChange));
    return -1;
  }
  return i;
}

bool Document::Copy() {
  std::unique_ptr<files::FolderLock> lock;
  if (!LockSet(lock)) return false;
  const int i = ChangeableSelection();
  if (i < 0) return false;
  const int from = sets::LevelNumberOf(levels_[std::size_t(i)].name);
  std::vector<int> order;
  for (const Entry& e : levels_) order.push_back(e.id);
  std::string why;
  const int n = set_.Duplicate(from, why);
  if (n == 0) {
    Say(Fill(Tr("No copy: %1"), {why}));
    return false;
  }
  Relist(order);
  selected_ = levels_.back().id;
  Say("", lvl::LevelFileName(from), Fill(Tr(" copied to %1"), {lvl::LevelFileName(n)}));
  return true;
}

bool Document::Delete() {
  int i = ChangeableSelection();
  if (i < 0) return false;
  const Entry e = levels_[std::size_t(i)];
  if (Levels() == 1) {
    Say("", e.name, Tr(" not deleted: a set keeps at least one level"));
    return false;
  }
  const std::string shownTitle = e.typed.empty() ? e.saved : e.typed;
  const std::string text =
      Fill(Tr("Delete %1 from the set %2?"), {e.name + (shownTitle.empty() ? "" : " (" + shownTitle + ")"), set_.Name()}) +
      (sets::LevelNumberOf(e.name) < Levels() ? Tr(" The levels after it move up by one.") : "") +
      (e.id == editId_ && LevelUnsaved() ? Tr(" The edit area keeps its content as unsaved work.") : "");
  if (Ask(text, {Tr("Delete"), Tr("Cancel")}, 0, 1) != 0) return false;
  // The set as it is once the lock is held: the level may have moved
  // (another editor) while the question was open.
  std::unique_ptr<files::FolderLock> lock;
  if (!LockSet(lock)) return false;
  Refresh();
  i = IndexOf(e.id);
  if (i < 0) return false;  // another program removed it: the line has said so
  const std::string name = levels_[std::size_t(i)].name;
  const int n = sets::LevelNumberOf(name);
  if (Levels() == 1) {
    Say("", name, Tr(" not deleted: a set keeps at least one level"));
    return false;
  }
  std::string why;
  if (!set_.Remove(n, why)) {
    Say("", name, Fill(Tr(" was not deleted: %1"), {why}));
    return false;
  }
  std::vector<int> order;
  for (const Entry& o : levels_)
    if (o.id != e.id) order.push_back(o.id);
  Relist(order);
  selected_ = levels_[std::size_t(std::min(i, Levels() - 1))].id;
  if (e.id == editId_) {
    editId_ = 0;
    orphan_ = true;
    orphanName_ = name;
    Say("", name, Tr(" deleted; the edit area keeps it as unsaved work (Save adds it anew)"));
  } else {
    Say("", name, Tr(" deleted"));
  }
  return true;
}

bool Document::Move(int by) {
  // Locked before the set is looked at: the renumbering is built from the
  // files as they are while no other editor of this system can change them.
  std::unique_ptr<files::FolderLock> lock;
  if (!LockSet(lock)) return false;
  const int i = ChangeableSelection();
  if (i < 0) return false;
  const int n = sets::LevelNumberOf(levels_[std::size_t(i)].name);
  if (n + by < 1 || n + by > Levels()) return false;  // already first or last
  std::string why;
  if (!set_.Move(n, by, why)) {
    Say("", lvl::LevelFileName(n), Fill(Tr(" was not moved: %1"), {why}));
    return false;
  }
  std::vector<int> order;
  for (const Entry& e : levels_) order.push_back(e.id);
  std::swap(order[std::size_t(i)], order[std::size_t(i + by)]);
  Relist(order);
  Say("", lvl::LevelFileName(n), Fill(Tr(" is now %1"), {lvl::LevelFileName(n + by)}));
  return true;
}

bool Document::QuerySave() {
  StrokeEnd();
  if (TitlesUnsaved()) {
    switch (Ask(Fill(Tr("Save the titles typed for the set %1?"), {set_.Name()}), {Tr("Yes"), Tr("No"), Tr("Cancel")},
                0, 2)) {
      case 0:
        if (!SaveTitles()) return false;
        break;
      case 1: break;  // they stay typed until the set is left or the editor ends
      default: return false;
    }
  }
  if (!LevelUnsaved()) return true;
  if (unbound_) {
    switch (Ask(Fill(Tr("Save the level drawn in the edit area into the set %1?"), {set_.Name()}),
                {Tr("Yes"), Tr("No"), Tr("Cancel")}, 0, 2)) {
      case 0: return Save(false);
      case 1: return true;
      default: return false;
    }
  }
  const std::string name = orphan_ ? orphanName_ : editId_ ? EditName() : SelectedName();
  if (name.empty()) {
    return Ask(Tr("Save changes? No level is selected to save them in."), {Tr("No"), Tr("Cancel")}, 1, 1) == 0;
  }
  switch (Ask(Fill(Tr("Save changes to %1?"), {name}), {Tr("Yes"), Tr("No"), Tr("Cancel")}, 0, 2)) {
    case 0: return Save(false);  // the titles had their own question
    case 1: return true;
    default: return false;
  }
}

bool Document::SwitchTo(sets::EditedSet set) {
  StrokeEnd();
  // What the area held belongs to the set left: saved there, or dropped by
  // the maker's "No". Neither may reach this set by an undo or a Save.
  EditState empty;
  empty.ballLeft = layout::kBallStartLeft;
  empty.ballTop = layout::kBallStartTop;
  empty.down = true;
  edit_ = empty;
  history_ = EditHistory();
  UseSet(std::move(set));
  unbound_ = true;
  return true;
}

}  // namespace ed
