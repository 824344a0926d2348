// The levels the editor lists, reads and writes. Run in place there is one
// folder, read and written. Installed, the shipped levels are read-only and
// the player's copies live in a folder of their own: the list shows each
// name once, a name is read from the player's copy when there is one, and
// Save writes only the player's copy.
#pragma once
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace ed {

class LevelFolders {
 public:
  LevelFolders() = default;
  // user: the player's Levels folder; empty runs in place on `shipped`.
  LevelFolders(std::string shipped, std::string user, std::string userProblem = {})
      : shipped_(std::move(shipped)), user_(std::move(user)), userProblem_(std::move(userProblem)) {}

  // The folder of the shipped levels (run in place: the only one).
  const std::string& ShippedFolder() const { return shipped_; }
  bool Separate() const { return !user_.empty() || !userProblem_.empty(); }

  // The names of the levels, each once, in the list's order; false when
  // the shipped folder cannot be opened.
  bool Names(std::vector<std::string>& out) const;
  // Fills the list with them.
  bool Fill(ui::FileList& list) const;
  // The file that holds `name` now.
  std::string ReadPath(const std::string& name) const;
  // The file Save writes for `name`, its folder made first. Empty, with the
  // reason in `why`, when there is no folder to save into.
  std::string SavePath(const std::string& name, std::string& why) const;

 private:
  std::string shipped_, user_, userProblem_;
};

}  // namespace ed
