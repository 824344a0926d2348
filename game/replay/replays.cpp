#include "game/replay/replays.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/levels/level_start.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

namespace glinto {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLinksSuffix = ".replays";

bool IsRecordingName(const std::string& name) {
  const std::string ext = replay::kExtension;
  return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0 &&
         name.find('/') == std::string::npos && name[0] != '.';
}

// Names sort by the time they were made: the newest last. The n-th name of
// this second ("-01", "-02", ...), with room for many games at once.
constexpr int kNamesPerSecond = 999;
std::string FileName(const std::string& stamp, int n) {
  char name[48];
  std::snprintf(name, sizeof name, "%s-%02d%s", stamp.c_str(), n, replay::kExtension);
  return name;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
  return stamp;
}

// Renames `temp` to `path` unless something is there already (then
// EEXIST). A file system without renameat2's flag: the name is claimed by
// creating it, and the whole file then takes its place.
bool RenameNoReplace(const std::string& temp, const std::string& path) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) == 0) return true;
  const int err = errno;
  ::unlink(path.c_str());
  errno = err;
  return false;
}

// The temporary file of a recording being written: "<name>.tmp-<pid>-<n>"
// (older versions wrote "<name>.tmp-<pid>").
constexpr const char* kTempMarker = ".tmp-";
// No write of at most 16 MiB takes this long, even on a slow disk: a
// temporary this old is left over, whoever has its process number now.
constexpr auto kTempOldAge = std::chrono::hours(1);

}  // namespace

std::string KeepRecordingFile(const std::string& folder, const std::string& stamp, const replay::Recording& rec,
                              std::string& why) {
  const std::vector<std::uint8_t> bytes = replay::Encode(rec);
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  // Never written through what is there already (a leftover, a link).
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "/" + FileName(stamp, 1) + kTempMarker + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = files::Reason(errno);
    return {};
  }
  bool ok = files::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  for (int n = 1; ok && n <= kNamesPerSecond; ++n) {
    const std::string name = FileName(stamp, n);
    if (RenameNoReplace(temp, folder + "/" + name)) {
      files::SyncFolder(folder);
      return name;
    }
    // Another game claimed this name first: the next one.
    if (errno != EEXIST) ok = false, err = errno;
  }
  if (ok) err = EEXIST;  // every name of this second taken
  ::unlink(temp.c_str());
  why = files::Reason(err);
  return {};
}

namespace {
// Far beyond 12 lines of file names.
constexpr std::size_t kMaxLinksBytes = 64u << 10;

// Something at `path` that is no links file (a pipe, a folder) is neither
// read nor replaced; `why` says what it is. Missing reads as no links.
bool ReadLinksFile(const std::string& path, std::vector<std::string>& links, std::string& why) {
  links.assign(12, {});
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  std::string text;
  if (!files::ReadSmallFile(path, kMaxLinksBytes, text, why)) return false;
  std::istringstream f(text);
  std::string line;
  for (std::size_t i = 0; i < links.size() && std::getline(f, line); ++i)
    if (IsRecordingName(line)) links[i] = line;
  return true;
}

std::vector<std::string> ReadLinksFile(const std::string& path) {
  std::vector<std::string> links;
  std::string why;
  ReadLinksFile(path, links, why);
  return links;
}

bool WriteLinksFile(const std::string& path, const std::vector<std::string>& links, std::string& why) {
  std::string text;
  for (const std::string& l : links) text += (l.empty() ? "-" : l) + "\n";
  return files::ReplaceFile(path, text, why);
}

// Links the new entry's recording, moving the speed's entries below it down
// as the table did.
void LinkEntry(Game& g, int entry, const std::string& file) {
  const std::string path = g.UserPath(LinksFileName(HiScoresFileName(g)));
  std::vector<std::string> links;
  std::string why;
  if (!ReadLinksFile(path, links, why)) {
    std::fprintf(stderr, "%s: %s: %s: the game's recording is kept but not linked to its entry\n",
                 files::ProgramName(), path.c_str(), why.c_str());
    return;
  }
  const int last = FirstEntryOfSpeed(g.s.SpeedDelay) + 2;
  for (int n = last; n > entry; --n) links[std::size_t(n - 1)] = links[std::size_t(n - 2)];
  links[std::size_t(entry - 1)] = file;
  if (!WriteLinksFile(path, links, why))
    std::fprintf(stderr, "%s: cannot write %s: %s\n", files::ProgramName(), path.c_str(), why.c_str());
}

}  // namespace

std::string ReplaysFolder(const Game& g) { return g.UserPath(kReplaysFolder); }

std::string LinksFileName(const std::string& tableFile) {
  std::string base = tableFile;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".DAT") == 0) base.resize(base.size() - 4);
  return base + kLinksSuffix;
}

std::vector<std::string> ReadLinks(const Game& g) {
  if (g.layout.userData.empty()) return std::vector<std::string>(12);
  return ReadLinksFile(g.UserPath(LinksFileName(HiScoresFileName(g))));
}

std::string RecordingOfEntry(const Game& g, int n) {
  if (n < 1 || n > 12) return {};
  const std::string file = ReadLinks(g)[std::size_t(n - 1)];
  if (file.empty()) return {};
  const std::string path = ReplaysFolder(g) + "/" + file;
  replay::Recording rec;
  if (!replay::ReadRecordingFile(path, rec).ok()) return {};
  // A table replaced or edited since leaves its links behind.
  const HiScoreEntry& e = g.s.HiScoreTable[n];
  if (rec.name != e.name || rec.claim.score != e.score || rec.claim.level != e.level) return {};
  return path;
}

void DropOldRecordings(const std::string& folder, const std::string& tablesFolder, int keep) {
  std::set<std::string> linked;
  std::error_code ec;
  for (fs::directory_iterator it(tablesFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 8 && name.ends_with(kLinksSuffix))
      for (const std::string& l : ReadLinksFile(it->path().string()))
        if (!l.empty()) linked.insert(l);
  }
  std::vector<std::string> all;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsRecordingName(name) && it->is_regular_file(ec)) all.push_back(name);
  }
  std::sort(all.begin(), all.end(), std::greater<>());
  for (std::size_t i = std::size_t(std::max(keep, 0)); i < all.size(); ++i)
    if (!linked.contains(all[i])) fs::remove(folder + "/" + all[i], ec);
}


void RemoveStaleTemporaries(const std::string& folder) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t at = name.rfind(kTempMarker);
    if (at == std::string::npos || !IsRecordingName(name.substr(0, at))) continue;
    // "<pid>" or "<pid>-<n>"
    const std::string rest = name.substr(at + std::string(kTempMarker).size());
    const std::string pid = rest.substr(0, rest.find('-'));
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos)
      continue;
    const long n = std::strtol(pid.c_str(), nullptr, 10);
    if (n <= 0 || n == long(::getpid())) continue;
    // Its writer is gone, or a process that took over its number is
    // writing nothing of ours.
    const bool writerGone = ::kill(pid_t(n), 0) != 0 && errno == ESRCH;
    std::error_code age;
    const auto written = fs::last_write_time(it->path(), age);
    const bool old = !age && now - written > kTempOldAge;
    if (!writerGone && !old) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

void SaveRecording(Game& g, bool closed) {
  if (!g.recorder || !g.recorder->Active()) return;
  replay::Recording rec = g.recorder->Finish(g, closed);
  // A level file played alone (--practice, the editor's Play) belongs to no
  // set: the recording names none, so that nobody compares it with one.
  if (!g.practiceFile.empty()) rec.setName.clear(), rec.setTitle.clear();
  std::string why;
  if (!g.MakeUserFolder(kReplaysFolder, why)) return;  // said once on stderr
  const std::string folder = ReplaysFolder(g);
  const std::string name = KeepRecordingFile(folder, TimeStamp(), rec, why);
  if (name.empty()) {
    std::fprintf(stderr, "%s: cannot keep the game's recording in %s: %s\n", files::ProgramName(), folder.c_str(),
                 why.c_str());
    return;
  }
  if (rec.entry > 0 && !rec.practice) LinkEntry(g, rec.entry, name);
  DropOldRecordings(folder, g.layout.userData, kKeptGames);
}

std::vector<int> ChangedLevels(const Game& g, const replay::Recording& rec) {
  std::vector<int> changed;
  if (replay::BelongsToNoSet(rec)) return changed;
  sets::LevelSet set;
  std::string why;
  const bool found = rec.setName.empty() ? (set = sets::ShippedSet(g.Path("Levels")), true)
                                         : FindPlayableSet(g, rec.setName, set, why);
  for (const replay::LevelBytes& l : rec.levels) {
    lvl::LevelRecord now;
    bool same = false;
    if (found) {
      std::string path;
      if (set.shipped && g.layout.installed && !g.layout.userData.empty())
        path = lvl::FindFile(g.UserPath("Levels"), lvl::LevelFileName(l.number));
      if (path.empty()) path = lvl::FindFile(set.folder, lvl::LevelFileName(l.number));
      same = !path.empty() && lvl::ReadLevelFile(path, now).ok() && lvl::Encode(now) == l.bytes;
    }
    if (!same && std::find(changed.begin(), changed.end(), l.number) == changed.end()) changed.push_back(l.number);
  }
  return changed;
}

}  // namespace glinto
