#include "tools/checker/verify_replay.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/replay/recording.h"
#include "game/replay/verify.h"
#include "platform/files/file_io.h"
#include "game/sets/level_set.h"
#include "platform/files/layout.h"
#include "proof/sheet_mask.h"
#include "rules/level_file.h"

namespace check {

namespace fs = std::filesystem;

namespace {

// The game's pictures as found from this program: the build tree's bin/
// (this program is in tools/checker/ beside it), beside it, or installed.
// `programFolder` learns the folder the game would be started from.
std::string GamePictures(std::string& programFolder) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const char* rel : {"../../bin", ".", "../share/glinto"}) {
    const fs::path c = self.parent_path() / rel / "Pictures";
    if (!fs::is_regular_file(c / "Bricks.bmp", ec)) continue;
    // Installed, the game sits beside this program and finds its data in share/.
    programFolder = std::string(rel) == "../share/glinto" ? self.parent_path().string()
                                                          : fs::weakly_canonical(c.parent_path(), ec).string();
    return fs::weakly_canonical(c, ec).string();
  }
  return {};
}

// The levels a recording carries that differ from the files of the set it
// names, as this copy of the game keeps that set (none when the recording
// belongs to no set, or the set is not here).
std::vector<int> LevelsChangedSince(const glinto::replay::Recording& rec, const files::Layout& layout) {
  std::vector<int> changed;
  if (glinto::replay::BelongsToNoSet(rec) || layout.data.empty()) return changed;
  std::string folder;
  if (rec.setName.empty()) {
    folder = layout.data + "/Levels";
  } else if (!layout.userData.empty()) {
    for (const sets::LevelSet& s : sets::ScanSets(layout.userData + "/" + sets::kSetsFolder))
      if (s.name == rec.setName) folder = s.folder;
  }
  if (folder.empty()) return changed;
  for (const glinto::replay::LevelBytes& l : rec.levels) {
    if (l.failed) continue;
    std::string path;
    // The player's own copy of a shipped level takes its place, as in the game.
    if (rec.setName.empty() && layout.installed && !layout.userData.empty())
      path = lvl::FindFile(layout.userData + "/Levels", lvl::LevelFileName(l.number));
    if (path.empty()) path = lvl::FindFile(folder, lvl::LevelFileName(l.number));
    lvl::LevelRecord now;
    const bool same = !path.empty() && lvl::ReadLevelFile(path, now).ok() && lvl::Encode(now) == l.bytes;
    if (!same && std::find(changed.begin(), changed.end(), l.number) == changed.end()) changed.push_back(l.number);
  }
  std::sort(changed.begin(), changed.end());
  return changed;
}

}  // namespace

int VerifyReplay(const std::string& path, const std::string& data) {
  // The name as typed may hold anything; the terminal gets it escaped.
  const std::string shown = files::Printable(path);
  glinto::replay::Recording rec;
  const glinto::replay::ReadResult read = glinto::replay::ReadRecordingFile(path, rec);
  if (!read.ok()) {
    std::fprintf(stderr, "glinto_check: %s: %s\n", shown.c_str(), read.why.c_str());
    return read.status == glinto::replay::ReadStatus::Unreadable ? 2 : 1;
  }
  if (const std::string never = glinto::ImpossibleStart(rec); !never.empty()) {
    std::fprintf(stderr, "glinto_check: %s: not the game it claims (%s: the game never begins so)\n", shown.c_str(),
                 never.c_str());
    return 1;
  }
  // The game plays with the collision pixels of its own brick sheet.
  std::string programFolder;
  const std::string pictures = GamePictures(programFolder);
  const rules::CollisionMask mask = SheetMask(data.empty() ? pictures : data + "/Pictures");
  // Said on a line of its own: the game plays the levels it carries whatever
  // the set holds now, but a reader of the result may want to know.
  if (!programFolder.empty() || !data.empty()) {
    const files::Layout layout = files::FindLayout(programFolder.empty() ? data : programFolder, data,
                                                   files::ProcessEnvironment());
    const std::vector<int> changed = LevelsChangedSince(rec, layout);
    if (!changed.empty()) {
      std::string list;
      for (int n : changed) list += (list.empty() ? "" : ", ") + std::to_string(n);
      std::fprintf(stderr, "glinto_check: %s: its levels differ from the set's files now (level %s)\n",
                   shown.c_str(), list.c_str());
    }
  }
  const glinto::ReplayResult r = glinto::PlayRecordingHeadless(rec, mask);
  std::printf("%s\n", glinto::replay::EndLine(r.reached).c_str());
  const bool matches = glinto::MatchesClaim(r, rec);
  if (!matches) {
    std::string why = r.kind == glinto::ReplayResult::Kind::OutOfStep ? r.why
                      : r.reached == rec.claim && r.entry != rec.entry
                          ? "its game takes high-score entry " + std::to_string(r.entry) + ", not " +
                                std::to_string(rec.entry)
                          : "it ends elsewhere";
    std::fprintf(stderr, "glinto_check: %s: not the game it claims (%s; it claims %s)\n", shown.c_str(), why.c_str(),
                 glinto::replay::EndLine(rec.claim).c_str());
  }
  return matches ? 0 : 1;
}

}  // namespace check
