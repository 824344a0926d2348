/*
 * Opens a level set by name, gathers its levels' bytes, puts into words which levels lack a proof,
 * writes the set as a shared file, and finds the user's documents folder. OpenSetByName yields the
 * EditedSet that FoldersOf turns into the folders to read from. LevelsOf and ExportSet both read
 * level files through those folders via sets::ShareEntries. Failures come back as false with a
 * translated reason in `why`.
 */
#include "editor/set_share.h"

#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "rules/level_file.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/text/language.h"

extern char** environ;

namespace ed {

using text::Fill;
using text::Tr;

bool OpenSetByName(const std::string& name, const std::string& setsFolder, const std::string& shippedLevels,
                   sets::EditedSet& out, std::string& why) {
  // An empty name and the shipped name both mean the shipped set, so it never goes through the
  // folder checks below.
  if (name.empty() || name == sets::kShippedName) {
    out = sets::EditedSet::Shipped(shippedLevels);
    return true;
  }
  if (!sets::ValidName(name)) {
    why = Fill(Tr("'%1' is not a set name"), {name});
    return false;
  }
  if (setsFolder.empty()) {
    why = Tr("there is no folder of level sets");
    return false;
  }
  struct stat st {};
  if (::stat((setsFolder + "/" + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = Fill(Tr("there is no level set '%1' in %2"), {name, setsFolder});
    return false;
  }
  if (!sets::EditedSet::Open(setsFolder + "/" + name, name, out, why)) {
    why = Fill(Tr("the level set '%1': %2"), {name, why});
    return false;
  }
  return true;
}

LevelFolders FoldersOf(const sets::EditedSet& set, const LevelFolders& shipped) {
  // A set of the player's own reads only from its folder; the second folder is left empty.
  return set.IsShipped() ? shipped : LevelFolders(set.Folder(), "");
}

bool LevelsOf(const sets::EditedSet& set, const LevelFolders& folders, std::vector<sets::LevelBytes>& out,
              std::string& why) {
  out.clear();
  std::vector<std::pair<std::string, std::string>> entries;
  if (!sets::ShareEntries("", set.Levels(), [&](int n) { return folders.ReadPath(lvl::LevelFileName(n)); },
                          entries, why))
    return false;
  // Entry 0 is passed over. Each later entry gives its leading bytes, as many as one LevelBytes
  // holds, in level order.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    sets::LevelBytes b{};
    std::copy(entries[i].second.begin(), entries[i].second.begin() + long(b.size()), b.begin());
    out.push_back(b);
  }
  return true;
}

std::string NotProvenText(const std::vector<sets::Proof>& proofs) {
  // Levels proven impossible apart from those the search could not decide.
  std::vector<int> impossible, undecided;
  for (std::size_t i = 0; i < proofs.size(); ++i) {
    if (proofs[i] == sets::Proof::NotCompletable) impossible.push_back(int(i) + 1);
    else if (proofs[i] != sets::Proof::Proven) undecided.push_back(int(i) + 1);
  }
  // Joins numbers with commas and a translated last joiner: {2, 5, 9} gives "2, 5 and 9", and {4}
  // gives "4".
  auto listed = [](const std::vector<int>& levels) {
    std::string list;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (i > 0) list += i + 1 == levels.size() ? Tr(" and ") : ", ";
      list += std::to_string(levels[i]);
    }
    return list;
  };
  // For proofs {Proven, NotCompletable, NotDecided, Proven, NotCompletable} this yields "levels 2
  // and 5 cannot be cleared; level 3 is not proven completable". Any state but these two counts as
  // undecided.
  std::string said;
  if (!impossible.empty())
    said = Fill(text::TrN("level %1 cannot be cleared", "levels %1 cannot be cleared", impossible.size()),
                {listed(impossible)});
  if (!undecided.empty()) {
    if (!said.empty()) said += Tr("; ");
    said += Fill(text::TrN("level %1 is not proven completable", "levels %1 are not proven completable",
                           undecided.size()),
                 {listed(undecided)});
  }
  return said;
}

bool ExportSet(const sets::EditedSet& set, const LevelFolders& folders, const std::string& path, bool replace,
               std::string& why) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (set.Levels() == 0) {
    why = Tr("the set has no level");
    return false;
  }
  if (!sets::ShareEntries(sets::FormatSetText(set.Text(), set.Levels()), set.Levels(),
                          [&](int n) { return folders.ReadPath(lvl::LevelFileName(n)); }, entries, why))
    return false;
  // Written whole under a hidden name beside the file, then put in its
  // place in one step: without `replace`, a step that fails when a file
  // is there already, however late that file appeared.
  const std::size_t slash = path.rfind('/');
  // "out.glinto" gives folder ".", "/out.glinto" gives "/", and "/a/b/out.glinto" gives "/a/b".
  // The hidden file therefore sits in the target's own folder, where a rename can put it in place
  // in one step.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The process id and this counter keep two exports, from two processes or two calls in one, from
  // sharing a hidden name.
  static unsigned serial = 0;
  const std::string temp =
      folder + "/." + base + ".export-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  if (!sets::WriteShare(temp, entries, why)) {
    ::unlink(temp.c_str());
    return false;
  }
  // Without `replace` the target is never overwritten: renameat2 with RENAME_NOREPLACE fails with
  // EEXIST when it exists, and so does link.
  int rc = replace ? ::rename(temp.c_str(), path.c_str())
                   : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  // A file system without the exclusive rename: a hard link is exclusive too.
  if (rc != 0 && !replace && errno == EINVAL && (rc = ::link(temp.c_str(), path.c_str())) == 0) ::unlink(temp.c_str());
  if (rc != 0) {
    // errno is saved before the unlink, which may change it.
    const int err = errno;
    ::unlink(temp.c_str());
    why = err == EEXIST ? std::string(Tr("a file of that name appeared meanwhile; nothing was replaced"))
                        : files::Reason(err);
    return false;
  }
  files::SyncFolder(folder);
  return true;
}

std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  const std::string fallback = home && home[0] == '/' ? home : "";
  int out[2];
  // Both pipe ends close on exec. The dup2 copy the child gets as standard output lacks that flag,
  // so the tool writes into the pipe and keeps no other end open.
  if (::pipe2(out, O_CLOEXEC) != 0) return fallback;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The tool's error output goes to /dev/null rather than to the terminal.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir", what[] = "DOCUMENTS";
  char* argv[] = {program, what, nullptr};
  pid_t pid = -1;
  // posix_spawnp looks the program up on PATH; no shell is involved.
  const int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  // The parent then closes its write end, so the read below sees end of file once the child is
  // done.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // Reading stops at end of file, on an error, or once more than 8192 bytes are held, so the
      // text never exceeds 8192 plus one buffer.
      if (n <= 0 || text.size() > 8192) break;
      text.append(buf, std::size_t(n));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  ::close(out[0]);
  while (!text.empty() && (text.back() == '\n' || text.back() == '/')) text.pop_back();
  // Trailing newlines and slashes are stripped first, so "/home/u/Documents/\n" becomes
  // "/home/u/Documents". A relative path, or one that is not a folder, falls back to HOME.
  struct stat st {};
  if (text.empty() || text[0] != '/' || ::stat(text.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fallback;
  return text;
}

}  // namespace ed
