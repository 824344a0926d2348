// HiScores.DAT: twelve entries, each a 16-bit name length, the name's bytes,
// a 16-bit level and a 32-bit score, all little-endian, no header.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/scores/cp1252.h"
#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {

// Free space that saving a game's entry takes at most: the table, its
// recording (far smaller in practice), the links file, each a block or more.
constexpr std::uint64_t kSpaceNeeded = 1u << 20;

// Twelve entries with the longest names a length field can give; a file
// never needs more, so a huge file is not read whole.
constexpr std::size_t kLongestFile = 12 * (8 + 65535);

std::string Reason(int err) {
  std::string r = std::strerror(err);
  if (!r.empty()) r[0] = char(std::tolower(static_cast<unsigned char>(r[0])));
  return r;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

// The file's bytes up to kLongestFile; what was read before an error counts.
std::vector<std::uint8_t> ReadFileStart(int fd) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (bytes.size() < kLongestFile) {
    const ssize_t r = ::read(fd, buffer, std::min(sizeof buffer, kLongestFile - bytes.size()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + r);
  }
  return bytes;
}

// Whether the bytes are a table and nothing else: twelve whole entries
// filling the file exactly (or no bytes at all).
bool WholeTable(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return true;
  std::size_t p = 0;
  for (int n = 1; n <= 12; ++n) {
    if (bytes.size() - p < 2) return false;
    const std::size_t length = std::size_t(bytes[p]) | std::size_t(bytes[p + 1]) << 8;
    if (bytes.size() - p - 2 < length + 6) return false;
    p += 8 + length;
  }
  return p == bytes.size();
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

HiScoreTable DecodeHiScores(const std::vector<std::uint8_t>& bytes) {
  HiScoreTable table;
  std::size_t p = 0;
  for (int n = 1; n <= 12; ++n) {
    const std::size_t left = bytes.size() - p;
    if (left < 2) break;
    const std::size_t length = std::size_t(bytes[p]) | std::size_t(bytes[p + 1]) << 8;
    if (left - 2 < length + 6) break;
    HiScoreEntry& e = table[n];
    const char* name = reinterpret_cast<const char*>(bytes.data() + p + 2);
    e.name = Cp1252ToUtf8(std::string_view(name, length));
    const std::uint8_t* q = bytes.data() + p + 2 + length;
    e.level = std::int16_t(std::uint16_t(q[0] | q[1] << 8));
    e.score = std::int32_t(std::uint32_t(q[2]) | std::uint32_t(q[3]) << 8 | std::uint32_t(q[4]) << 16 |
                           std::uint32_t(q[5]) << 24);
    p += 8 + length;
  }
  return table;
}

std::vector<std::uint8_t> EncodeHiScores(const HiScoreTable& table) {
  std::vector<std::uint8_t> out;
  for (int n = 1; n <= 12; ++n) {
    const HiScoreEntry& e = table[n];
    std::string name = Utf8ToCp1252(e.name);
    // The length field holds no more; only a name set outside the form can be this long.
    if (name.size() > 0xFFFF) name.resize(0xFFFF);
    out.push_back(std::uint8_t(name.size()));
    out.push_back(std::uint8_t(name.size() >> 8));
    out.insert(out.end(), name.begin(), name.end());
    const auto level = std::uint16_t(e.level);
    const auto score = std::uint32_t(e.score);
    for (int shift : {0, 8}) out.push_back(std::uint8_t(level >> shift));
    for (int shift : {0, 8, 16, 24}) out.push_back(std::uint8_t(score >> shift));
  }
  return out;
}

namespace {
// A save killed halfway leaves its temporary file ("HiScores.DAT.tmp-<pid>-<n>")
// beside the table; the table itself is whole. Those of processes that are
// gone are removed, so crashes do not pile files up.
void RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  // Every set's table: HiScores.DAT, HiScores-castle.DAT.
  const std::string marker = ".DAT.tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t at = name.find(marker);
    if (name.rfind("HiScores", 0) != 0 || at == std::string::npos) continue;
    const std::string rest = name.substr(at + marker.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789-") != std::string::npos)
      continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid == long(::getpid())) continue;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}
}  // namespace

void LoadHiScores(Game& g) {
  const std::string path = g.UserPath(HiScoresFileName(g));
  g.s.HiScoreTable.Clear();
  if (path.empty()) return;  // no folder of the player's: an empty table
  RemoveStaleTemporaries(g.layout.userData);
  // Non-blocking, so that a pipe in the table's place cannot hang start-up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A first run: leave an empty table file where the folder takes one.
    if (errno == ENOENT) {
      const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (made >= 0) ::close(made);
    }
    return;
  }
  const std::vector<std::uint8_t> bytes = ReadFileStart(fd);
  ::close(fd);
  g.s.HiScoreTable = DecodeHiScores(bytes);
}

bool WriteHiScoresFile(const std::string& path, const HiScoreTable& table, std::string& why) {
  namespace fs = std::filesystem;
  // Through a link, the table goes where the link points, so that a table
  // kept elsewhere stays there; but only into a file that is a table.
  std::string target = path;
  std::error_code ec;
  const bool link = fs::is_symlink(path, ec);
  if (link) {
    const fs::path real = fs::canonical(path, ec);
    if (ec) {
      why = Fill(Tr("%1 links to nothing"), {fs::path(path).filename().string()});
      return false;
    }
    target = real.string();
  }

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // A pipe, a device or a folder is never replaced by a table.
  if (!link && exists && S_ISDIR(old.st_mode)) {
    why = Reason(EISDIR);
    return false;
  }
  if (!link && exists && !S_ISREG(old.st_mode)) {
    why = Fill(Tr("%1 is not a regular file"), {fs::path(target).filename().string()});
    return false;
  }
  if (link && exists) {
    // A device is never opened: reading one may do something.
    bool table = false;
    if (S_ISREG(old.st_mode)) {
      const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
      struct stat st {};
      table = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kLongestFile &&
              WholeTable(ReadFileStart(fd));
      if (fd >= 0) ::close(fd);
    }
    if (!table) {
      // Names, not paths: the reason is shown above the table too.
      why = Fill(Tr("%1 links to %2, which is no high-score table"),
                 {fs::path(path).filename().string(), fs::path(target).filename().string()});
      return false;
    }
  }
  // Someone marked the table read-only; replacing it by a rename would not ask.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    why = Reason(errno);
    return false;
  }

  const std::string folder = FolderOf(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    static unsigned counter = 0;
    temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = Reason(errno);
    return false;
  }

  const std::vector<std::uint8_t> bytes = EncodeHiScores(table);
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (ok && exists) {
    // The new file takes the old one's permissions and, where allowed, its owner.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not ours to give away; the file stays ours.
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    why = Reason(err);
    return false;
  }
  // Makes the rename itself survive a crash; the table is in place either way.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool SaveHiScores(Game& g, std::string& why) {
  // Installed, the player's folder is made by the first save.
  if (g.layout.installed && !g.MakeUserFolder("", why)) return false;
  return WriteHiScoresFile(g.UserPath(HiScoresFileName(g)), g.s.HiScoreTable, why);
}

bool HiScoresCanBeSaved(const Game& g, std::string& why) {
  const std::string path = g.UserPath(kHiScoresFile);
  if (path.empty()) {
    why = g.layout.userProblem.empty() ? Tr("no folder for the player's files") : g.layout.userProblem;
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      why = Reason(EISDIR);
      return false;
    }
    if (S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) != 0) {
      why = Reason(errno);
      return false;
    }
  }
  // The table's folder, or the nearest folder above it that is there (the
  // first save makes the rest), must take a new file.
  std::string folder = FolderOf(path);
  int err = 0;
  for (;;) {
    if (::stat(folder.c_str(), &st) == 0) {
      err = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
      break;
    }
    if (errno != ENOENT || folder == "/") {
      err = errno;
      break;
    }
    folder = FolderOf(folder);
  }
  if (err == 0 && ::access(folder.c_str(), W_OK | X_OK) != 0) err = errno;
  // A disk about full takes the table's new copy, perhaps, but not the
  // game's recording and its link beside it: said now, not after the name.
  struct statvfs vfs {};
  if (err == 0 && ::statvfs(folder.c_str(), &vfs) == 0 && std::uint64_t(vfs.f_bavail) * vfs.f_frsize < kSpaceNeeded)
    err = ENOSPC;
  if (err == 0) return true;
  why = Reason(err);
  return false;
}

bool SaveHiScores(Game& g) {
  std::string why;
  return SaveHiScores(g, why);
}

std::int16_t InsertHiScore(Game& g, std::int32_t score) {
  return InsertHiScore(g.s.HiScoreTable, g.s.SpeedDelay, g.s.game.p.Level, score);
}

}  // namespace glinto
