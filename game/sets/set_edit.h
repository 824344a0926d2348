// A level set as the editor changes it: levels added at the end, removed or
// moved with the numbers kept without gaps, titles kept in set.txt. Every
// change is atomic: one new file renamed into place, or, for a change that
// renumbers files, the whole new set built in a sibling folder and swapped
// with the old one in one step.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rules/level_file.h"
#include "game/sets/level_set.h"

namespace sets {

// What the levels of the shipped set answer to a change of their order.
inline constexpr const char* kShippedReadOnly =
    "the shipped set's levels cannot be added, removed or moved: make a set of your own";

class EditedSet {
 public:
  // The set in `folder` (levels counted from LEV01.DAT up to the first gap;
  // a new set has none). False, with `why`, when set.txt cannot be read.
  static bool Open(const std::string& folder, const std::string& name, EditedSet& out, std::string& why);
  // The shipped set: its titles can be read, its levels not changed here.
  static EditedSet Shipped(const std::string& levelsFolder);
  // Makes the folder `setsFolder/name` holding a set.txt with `title` and
  // no level yet. False, with `why`, for a bad or taken name.
  static bool Create(const std::string& setsFolder, const std::string& name, const std::string& title,
                     EditedSet& out, std::string& why);

  const std::string& Name() const { return name_; }
  const std::string& Folder() const { return folder_; }
  bool IsShipped() const { return shipped_; }
  int Levels() const { return levels_; }
  SetText& Text() { return text_; }
  const SetText& Text() const { return text_; }
  std::string LevelPath(int level) const { return folder_ + "/" + lvl::LevelFileName(level); }

  // Appends `level` as the next LEVnn.DAT with `title`; its number, or 0.
  int Add(const lvl::LevelRecord& level, const std::string& title, std::string& why);
  // Appends a copy of level `from`, its bytes and title; its number, or 0.
  int Duplicate(int from, std::string& why);
  // Removes level `level`; those after it move down by one.
  bool Remove(int level, std::string& why);
  // Swaps level `level` with level `level + by` (by is -1 or 1).
  bool Move(int level, int by, std::string& why);
  // Writes set.txt (unknown keys kept as they were read).
  bool SaveText(std::string& why);

 private:
  // Builds the set with the levels in `order` (old numbers) and `text`
  // beside the folder, then swaps it in.
  bool Rebuild(const std::vector<int>& order, const SetText& text, std::string& why);
  bool CanChange(std::string& why) const;

  std::string name_, folder_;
  bool shipped_ = false;
  int levels_ = 0;
  SetText text_;
};

// The entries of a shared file of the set in `folder` holding `levels`
// levels: set.txt and the first 86 bytes of each level. `readPath` gives
// the file a level is read from (the player's copy of a shipped level).
bool ShareEntries(const std::string& setText, int levels, const std::function<std::string(int)>& readPath,
                  std::vector<std::pair<std::string, std::string>>& out, std::string& why);

// Writes the entries as a .glinto file (a zip archive), atomically.
bool WriteShare(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                std::string& why);

}  // namespace sets
