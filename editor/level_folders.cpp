/*
 * Builds the level list and picks the files levels are read from and saved to, using a shipped
 * folder and an optional folder of the player's copies. Names merges the two listings, and Fill
 * hands the result to a list control. ReadPath prefers the player's copy. SavePath never points
 * into the shipped folder when the two are separate.
 */
#include "editor/level_folders.h"

#include <algorithm>
#include <set>

#include "rules/level_file.h"
#include "platform/files/layout.h"
#include "platform/text/ascii.h"

namespace ed {

namespace {
}  // namespace

bool LevelFolders::Names(std::vector<std::string>& out) const {
  ui::FileList shipped("", {});
  if (!shipped.Open(shipped_, "*.dat")) return false;
  std::vector<std::string> names = shipped.Items();
  ui::FileList mine("", {});
  // A player's folder that cannot be opened is passed over, and the list then holds the shipped
  // levels only, left in the order that listing gives.
  if (!user_.empty() && mine.Open(user_, "*.dat")) {
    // One entry per name; the shipped spelling wins when the case differs.
    std::set<std::string> seen;
    for (const std::string& n : names) seen.insert(text::AsciiLower(n));
    for (const std::string& n : mine.Items())
      if (seen.insert(text::AsciiLower(n)).second) names.push_back(n);
    // Ordered by lowercased name, with byte order breaking ties: "b.dat" comes before "C.dat", and
    // "A.dat" before "a.dat".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const std::string la = text::AsciiLower(a), lb = text::AsciiLower(b);
      return la != lb ? la < lb : a < b;
    });
  }
  out = std::move(names);
  return true;
}

bool LevelFolders::Fill(ui::FileList& list) const {
  std::vector<std::string> names;
  if (!Names(names)) return false;
  list.SetItems(std::move(names));
  return true;
}

std::string LevelFolders::ReadPath(const std::string& name) const {
  if (!user_.empty())
    if (std::string mine = lvl::FindFile(user_, name); !mine.empty()) return mine;
  // Run in place, the name is joined to the one folder, whether or not the file exists.
  if (!Separate()) return shipped_ + "/" + name;
  const std::string shipped = lvl::FindFile(shipped_, name);
  return shipped.empty() ? shipped_ + "/" + name : shipped;
}

std::string LevelFolders::SavePath(const std::string& name, std::string& why) const {
  if (!Separate()) return shipped_ + "/" + name;
  // Separate but with no player's folder means that folder could not be had, so the stored problem
  // becomes the reason.
  if (user_.empty()) {
    why = userProblem_;
    return {};
  }
  // An existing copy is written where it lies, keeping its spelling.
  if (std::string mine = lvl::FindFile(user_, name); !mine.empty()) return mine;
  if (!files::MakeFolders(user_, why)) return {};
  return user_ + "/" + name;
}

}  // namespace ed
