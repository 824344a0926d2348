/*
 * Small, careful file operations. ReadSmallFile reads only regular files up to a size cap,
 * Printable escapes text for the terminal, and WriteAll loops until every byte is written.
 * ReplaceFile and CreateFileAtomic write the whole content to a hidden temporary file beside the
 * target, fsync it, rename it into place and fsync the folder, so a reader sees either the old
 * file or the new one; ExchangePaths swaps two paths the same way. FolderLock holds an exclusive
 * flock on a folder, polling until its wait runs out.
 */
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/files/layout.h"
#include "platform/text/language.h"

namespace files {

namespace {

std::string SizeText(std::size_t bytes) {
  // Whole mebibytes show as MiB and anything else as whole KiB rounded down: 1048576 gives "1
  // MiB", 1572864 gives "1536 KiB".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes / 1024) + " KiB";
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b" gives "a", "/x" gives "/", and a bare name gives ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes `bytes` into a new temporary file beside `path`; its name, or
// empty with `why`.
std::string WriteTemporary(const std::string& path, const std::string& bytes, mode_t mode, std::string& why) {
  const std::size_t slash = path.rfind('/');
  // "dir/S.txt" gives "dir/.S.txt.XXXXXX"; with no slash, npos + 1 wraps to 0, so "S.txt" gives
  // ".S.txt.XXXXXX".
  std::string temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    why = Reason(errno);
    return {};
  }
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // errno is saved before close can change it; a close failure is reported only when every step
  // before it succeeded.
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    why = Reason(err);
    ::unlink(temp.c_str());
    return {};
  }
  return temp;
}

}  // namespace

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = Reason(errno);
    return false;
  }
  struct stat st {};
  // The non-blocking open and this check keep a pipe or device from stalling the read or making it
  // endless.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = text::Tr("not a regular file");
    return false;
  }
  if (std::size_t(st.st_size) > limit) {
    ::close(fd);
    why = text::Fill(text::Tr("larger than %1"), {SizeText(limit)});
    return false;
  }
  out.clear();
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, std::size_t(n));
    // The file may grow while it is read.
    if (out.size() > limit) {
      ::close(fd);
      why = text::Fill(text::Tr("larger than %1"), {SizeText(limit)});
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::string Printable(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  auto hex = [](unsigned v, int digits) {
    static const char* h = "0123456789abcdef";
    std::string s;
    for (int i = digits - 1; i >= 0; --i) s += h[(v >> (4 * i)) & 15];
    return s;
  };
  for (std::size_t i = 0; i < text.size();) {
    // maxChars counts characters, not bytes, and 0 means no limit; at the cap, the rest of the
    // text is replaced by one ellipsis.
    if (maxChars > 0 && chars == maxChars) {
      out += "\u2026";
      break;
    }
    ++chars;
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      // C0 controls and DEL become \x escapes, so a byte 0x1B shows as \x1b.
      if (b < 0x20 || b == 0x7F) out += "\\x" + hex(b, 2);
      else out += char(b);
      ++i;
      continue;
    }
    // One UTF-8 sequence, checked: its length, its continuation bytes, no
    // overlong form, no surrogate, nothing beyond U+10FFFF.
    const int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    char32_t c = len == 4 ? b & 7 : len == 3 ? b & 15 : b & 31;
    bool ok = len > 0 && i + std::size_t(len) <= text.size() && b < 0xF5;
    for (int k = 1; ok && k < len; ++k) {
      const auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
      ok = (n & 0xC0) == 0x80;
      c = c << 6 | (n & 0x3F);
    }
    if (ok && ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))))
      ok = false;
    // Only the lead byte is escaped; the scan resumes at the next byte, so a broken sequence's
    // other bytes are escaped one by one, each counting as a character.
    if (!ok) {
      out += "\\x" + hex(b, 2);
      ++i;
      continue;
    }
    const bool control = (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
                         c == 0x200E || c == 0x200F || c == 0x061C;
    if (control) out += "\\u" + hex(unsigned(c), 4);
    else out.append(text, i, std::size_t(len));
    i += std::size_t(len);
  }
  return out;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  std::size_t put = 0;
  while (put < size) {
    const ssize_t n = ::write(fd, p + put, size - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing is reported as ENOSPC, so the caller's Reason has a cause.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    put += std::size_t(n);
  }
  return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // A rename would replace a file that its owner made read-only.
    if (::access(path.c_str(), W_OK) != 0) {
      why = Reason(errno);
      return false;
    }
    // An existing file's permission bits carry over to the new one; a new file gets 0644.
    mode = st.st_mode & 07777;
  }
  const std::string temp = WriteTemporary(path, bytes, mode, why);
  if (temp.empty()) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    why = Reason(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // Flushes the folder so the rename itself survives a crash.
  SyncFolder(FolderOf(path));
  return true;
}

bool CreateFileAtomic(const std::string& path, const std::string& bytes, std::string& why) {
  const std::string temp = WriteTemporary(path, bytes, 0644, why);
  if (temp.empty()) return false;
  // RENAME_NOREPLACE fails when path already exists, so an existing file is never overwritten; the
  // temporary is removed.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    why = Reason(errno);
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

bool ExchangePaths(const std::string& a, const std::string& b, std::string& why) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    why = Reason(errno);
    return false;
  }
  SyncFolder(FolderOf(a));
  // The second folder is synced only when it differs from the first.
  if (FolderOf(a) != FolderOf(b)) SyncFolder(FolderOf(b));
  return true;
}

void SyncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failures are ignored; syncing the folder is best effort.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

FolderLock::FolderLock(const std::string& folder, int waitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      why_ = Reason(errno);
      return;
    }
    // Polled rather than blocking, so that a copy that never lets go cannot
    // hold this one beyond the wait, and a quit signal is seen meanwhile.
    int rc;
    // Retries every 5 ms while the lock is busy or the call was interrupted, until the deadline.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (rc != 0) {
      // EWOULDBLOCK here means the wait ran out while another holder kept the lock.
      why_ = errno == EWOULDBLOCK ? text::Tr("another program is changing the folder") : Reason(errno);
      ::close(fd);
      return;
    }
    struct stat held {}, named {};
    // The same device and inode mean the locked folder is still the one at this path.
    if (::fstat(fd, &held) == 0 && ::stat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      return;
    }
    // Swapped meanwhile: what was locked is the folder that went away.
    ::close(fd);
    // If time remains, the loop reopens the path and locks whatever folder stands there now.
    if (std::chrono::steady_clock::now() >= until) {
      why_ = text::Tr("another program is changing the folder");
      return;
    }
  }
}

void FolderLock::Release() {
  // An fd_ below 0 means no lock is held, so a second Release does nothing.
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor lets go of the lock
  fd_ = -1;
}

}  // namespace files
