#include "rules/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/file_io.h"
#include "platform/text/ascii.h"
#include "platform/text/language.h"

namespace lvl {

namespace {
std::int16_t Le16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] | (p[1] << 8))); }
void Put16(std::uint8_t* p, std::int16_t v) {
  p[0] = std::uint8_t(std::uint16_t(v) & 0xFF);
  p[1] = std::uint8_t(std::uint16_t(v) >> 8);
}
std::string Reason(int err) {
  std::string r = std::strerror(err);
  if (!r.empty()) r[0] = char(std::tolower(static_cast<unsigned char>(r[0])));
  return r;
}
}  // namespace

std::array<std::uint8_t, kFileSize> Encode(const LevelRecord& level) {
  std::array<std::uint8_t, kFileSize> b{};
  std::copy(level.cells.begin(), level.cells.end(), b.begin());
  Put16(&b[80], level.start.x);
  Put16(&b[82], level.start.y);
  Put16(&b[84], level.start.dir);
  return b;
}

LevelRecord Decode(const std::array<std::uint8_t, kFileSize>& b) {
  LevelRecord level;
  std::copy(b.begin(), b.begin() + kCellCount, level.cells.begin());
  level.start = {Le16(&b[80]), Le16(&b[82]), Le16(&b[84])};
  return level;
}

std::string LevelFileName(int level) {
  const int n = level < 0 ? 0 : level % 100;
  std::string s = "LEV00.DAT";
  s[3] = char('0' + n / 10);
  s[4] = char('0' + n % 10);
  return s;
}

ReadResult ReadLevelFile(const std::string& path, LevelRecord& out) {
  ReadResult r;
  // Without blocking, and only a regular file: a pipe or a device in a
  // level's place is refused at once, so the game and its signals never
  // wait on it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    r.reason = Reason(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > kMaxKeptBytes) {
    const bool regular = S_ISREG(st.st_mode);
    ::close(fd);
    r.status = ReadStatus::Unreadable;
    // The same limit as a set's levels and the editor's Save keep.
    static_assert(kMaxKeptBytes == 1 << 20, "the reason names the limit");
    r.reason = regular                 ? text::Fill(text::Tr("larger than %1"), {"1 MiB"})
               : S_ISDIR(st.st_mode) ? Reason(EISDIR)
                                     : std::string(text::Tr("not a regular file"));
    return r;
  }
  std::array<std::uint8_t, kFileSize> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.status = ReadStatus::Unreadable;
      r.reason = Reason(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  r.bytes = got;
  if (got < bytes.size()) {
    r.status = ReadStatus::Short;
    r.reason = text::Fill(text::Tr("%1 of %2 bytes"), {std::to_string(got), std::to_string(kFileSize)});
    return r;
  }
  out = Decode(bytes);
  return r;
}

bool WriteLevelFile(const std::string& path, const LevelRecord& level, std::string& reason) {
  // The whole file is written anew beside the old one and renamed over it,
  // so that a crash or a full disk leaves the old level whole; bytes after
  // the record are carried over.
  std::string bytes;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      reason = Reason(EISDIR);
      return false;
    }
    if (!files::ReadSmallFile(path, kMaxKeptBytes, bytes, reason)) return false;
  } else if (errno != ENOENT) {
    reason = Reason(errno);
    return false;
  }
  const auto record = Encode(level);
  if (bytes.size() < record.size()) bytes.resize(record.size());
  std::copy(record.begin(), record.end(), bytes.begin());
  return files::ReplaceFile(path, bytes, reason);
}

NoBrick FindNoBrick(const LevelRecord& level) {
  NoBrick n;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const std::uint8_t code = level.Cell(col, row);
      if (code <= kGem) continue;
      if (n.count++ == 0) {
        n.column = col;
        n.row = row;
        n.code = code;
      }
    }
  return n;
}

std::string NoBrickText(const NoBrick& cell) {
  // Counted from 1, as a level maker counts the columns and rows.
  return text::Fill(text::Tr("cell %1, %2 holds code %3, which is no brick"),
                    {std::to_string(cell.column + 1), std::to_string(cell.row + 1), std::to_string(cell.code)});
}

std::string FindFile(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = fs::path(folder) / name;
  if (fs::exists(exact, ec)) return exact.string();
  const auto lower = text::AsciiLower;
  const std::string want = lower(name);
  std::string found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // Several names that differ only in case: take the first in sorted order.
    if (lower(n) == want && (found.empty() || n < fs::path(found).filename().string()))
      found = it->path().string();
  }
  return found;
}

}  // namespace lvl
