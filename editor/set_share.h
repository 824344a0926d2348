// Sharing the set being edited: its levels as the proofs know them, which
// of them are not proven completable, and the .glinto file written from it.
// Used by Export in the window and by --export from a shell.
#pragma once
#include <string>
#include <vector>

#include "editor/level_folders.h"
#include "game/sets/proofs.h"
#include "game/sets/set_edit.h"

namespace ed {

// The set named `name` in `setsFolder`, or the shipped one ("Glinto").
bool OpenSetByName(const std::string& name, const std::string& setsFolder, const std::string& shippedLevels,
                   sets::EditedSet& out, std::string& why);

// Where a level of the set is read: the player's copy of a shipped level
// when there is one.
LevelFolders FoldersOf(const sets::EditedSet& set, const LevelFolders& shipped);

// The first 86 bytes of each level, in order. False, with `why`, when one
// cannot be read or is damaged.
bool LevelsOf(const sets::EditedSet& set, const LevelFolders& folders, std::vector<sets::LevelBytes>& out,
              std::string& why);

// "levels 2 and 5 are not proven completable", "level 3 cannot be cleared",
// or both; empty when all are proven.
std::string NotProvenText(const std::vector<sets::Proof>& proofs);

// Writes the set as a shared file at `path`: a file there already is
// replaced only with `replace`, otherwise the export fails (EEXIST's words
// in `why`) and the file keeps its bytes, even one made while this ran.
bool ExportSet(const sets::EditedSet& set, const LevelFolders& folders, const std::string& path, bool replace,
               std::string& why);

// The user's documents folder (`xdg-user-dir DOCUMENTS`, run without a
// shell), or the home folder when it names none that exists.
std::string DocumentsFolder();

}  // namespace ed
