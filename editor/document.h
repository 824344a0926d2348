// What the editor works on, with no window in it: the set (its name,
// folder, set.txt keys, its levels in order) and the level in the edit area
// (its cells, ball and direction, which level of the set it is, its undo
// steps and what was last saved). Every command of the window is one
// operation here; the window only shows the result and routes the input.
//
// A level is known by an identity, not by its place in the list, so that
// the edit area and the selection follow their level through a move, a
// deletion or a renumbering done by another program.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/level_folders.h"
#include "rules/level_file.h"
#include "game/sets/set_edit.h"
#include "platform/files/file_io.h"

namespace ed {

// A question put to the maker; the answer is the index of a button.
struct Question {
  std::string text;
  std::vector<std::string> buttons;
  int defaultButton = 0;
  int escapeButton = 0;
};

// How the document talks to whoever shows it.
struct DocumentTalk {
  std::function<int(const Question&)> ask;
  // A line for the maker: `name` is the part that may be shortened.
  std::function<void(const std::string& before, const std::string& name, const std::string& after)> say;
};

// A file as last read or written: its bytes, or none when it is absent or
// no file the game would read (not a regular file, larger than 1 MiB).
using FileBytes = std::optional<std::string>;
FileBytes ReadBytes(const std::string& path);

// The text fields of the set's panel.
enum class Field { SetTitle, Author, License, LevelTitle };

class Document {
 public:
  Document(LevelFolders shipped, sets::EditedSet set, DocumentTalk talk);

  // ---- the set --------------------------------------------------------------------
  const sets::EditedSet& Set() const { return set_; }
  const LevelFolders& Folders() const { return folders_; }
  int Levels() const { return int(levels_.size()); }
  // The file name of the level at `index` (0-based), e.g. LEV03.DAT.
  const std::string& NameAt(int index) const { return levels_[std::size_t(index)].name; }
  // Its title as typed (saved or not).
  const std::string& TitleAt(int index) const { return levels_[std::size_t(index)].typed; }
  // The selected level's index, -1 for none.
  int Selected() const { return IndexOf(selected_); }
  std::string SelectedName() const;
  // The file the selected level is read from now; empty for none.
  std::string SelectedPath() const;

  // What the fields hold, saved or not.
  const std::string& FieldText(Field f) const;
  // The field's text as typed. False, with the reason said, when it was
  // refused (a level title with no level selected, the shipped set).
  bool Type(Field f, const std::string& text);
  bool TitlesUnsaved() const;
  // Writes the typed titles into set.txt.
  bool SaveTitles();

  // ---- the edit area -----------------------------------------------------------------
  const EditState& Edit() const { return edit_; }
  // The level Save would write.
  lvl::LevelRecord EditLevel() const;
  // The name of the level the edit area holds ("" before the first Load),
  // and whether it was deleted while held.
  std::string EditName() const;
  bool EditOrphaned() const { return orphan_; }
  // Since a set switch the edit area holds no level of this set: Save asks
  // where it goes instead of writing into the level the switch selected.
  bool EditUnbound() const { return unbound_; }
  // The index of the level the edit area holds; -1 for none.
  int EditIndex() const { return IndexOf(editId_); }
  bool LevelUnsaved() const { return orphan_ || history_.Unsaved(edit_); }
  bool Unsaved() const { return LevelUnsaved() || TitlesUnsaved(); }

  // An action on the area: from the current state to `after`, one undo
  // step (a `joining` one joins the nudges right before it).
  void Change(const EditState& after, bool joining = false);
  // A drag shows its cells as it goes and becomes one step when it ends.
  void StrokeBegin();
  void StrokeShow(const EditState& now);
  void StrokeEnd();
  bool Undo();
  bool Redo();

  // ---- commands ------------------------------------------------------------------------
  // Notices levels added, removed, renumbered or changed on disk and
  // set.txt changed; true when the set or the edit area's level changed.
  bool Refresh();
  // Selects the level at `index` (-1: none).
  void Select(int index);
  bool Load();
  // Writes the edit area, and the typed titles with `titles`.
  bool Save(bool titles = true);
  void Clear();
  // Adds an empty level at the end; Copy adds a copy of the selected one.
  bool New();
  bool Copy();
  bool Delete();
  bool Move(int by);
  // Asks about unsaved titles and level work before they would be lost;
  // writes only what the maker agrees to save. False: stay.
  bool QuerySave();
  // Makes `set` the one edited; what was not saved of the one before is
  // dropped (QuerySave first): the edit area is emptied, with no undo back
  // into the other set, and holds no level of this one.
  bool SwitchTo(sets::EditedSet set);
  // The edit area holds its level as saved: the start-up state of a set.
  void MarkEditSaved() { history_.MarkSaved(edit_); }

  // The first non-empty cell under the ball (column, row from 0), or none.
  std::optional<std::pair<int, int>> BallBlockedAt() const;

 private:
  struct Entry {
    int id = 0;
    std::string name;
    std::string saved, typed;  // the title in set.txt, and as typed
    FileBytes bytes;           // the file as last read or written
    FileBytes seen;            // the file as last looked at, to know it again
  };
  int IndexOf(int id) const;
  // The selected level's index when the set may change, else -1 (the line says why).
  int ChangeableSelection();
  const Entry* EntryOf(int id) const;
  std::vector<Entry> ReadLevels(bool& ok);
  void Say(const std::string& before, const std::string& name = {}, const std::string& after = {}) const;
  int Ask(const std::string& text, std::vector<std::string> buttons, int def, int esc) const;
  bool WriteLevelTo(int id, const lvl::LevelRecord& level);
  // Another program changed (or removed, `now` empty) the file `shown`
  // since it was read: 0 keep theirs, 1 write mine over it, 2 cancel.
  int AskAboutTheirs(const std::string& shown, const std::string& path, const FileBytes& now) const;
  // The set's folder locked for a change of its files, so that two editors
  // on one set take turns (a renumbering swaps the whole folder, and would
  // take back a file written meanwhile). Nothing is locked for the shipped
  // levels, which are never renumbered. False, with the line said, when
  // the lock could not be had.
  bool LockSet(std::unique_ptr<files::FolderLock>& lock);
  // Rebuilds the list after a change of the set by this editor; `order`
  // gives for each new level the id it had (0: new).
  void Relist(const std::vector<int>& order);
  bool BallOk();
  bool SaveOrphan();
  bool SaveUnbound(bool titles);
  // Appends the edit area as a new level of the set and makes it the area's.
  bool AddEditAsNew();
  void UseSet(sets::EditedSet set);

  LevelFolders shipped_, folders_;
  sets::EditedSet set_;
  DocumentTalk talk_;
  std::vector<Entry> levels_;
  int nextId_ = 1;
  int selected_ = 0;
  std::string setTitle_, author_, license_;  // typed
  FileBytes setText_;                         // set.txt as last read or written
  EditState edit_;
  EditHistory history_;
  int editId_ = 0;
  bool orphan_ = false;
  bool unbound_ = false;
  std::string orphanName_;
  EditState strokeBefore_;
  bool stroking_ = false;
};

}  // namespace ed
