// Small files read whole and files replaced atomically, for everything the
// programs keep: a crash or a full disk leaves the old file or the new one,
// never half of one.
#pragma once
#include <cstddef>
#include <string>

namespace files {

// Reads a regular file of at most `limit` bytes into `out`. False, with the
// reason in `why` ("larger than 64 KiB", "not a regular file", the
// system's words), otherwise.
bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& out, std::string& why);

// Text taken from a file (an entry's name, a title) made safe to show on a
// terminal or in a window: control characters (C0, DEL, C1, and the marks
// that reorder text) become visible escapes such as \x1b or \u202e, bytes
// that are no UTF-8 become \xNN, and beyond `maxChars` characters the rest
// is cut off behind an ellipsis (0: no limit).
std::string Printable(const std::string& text, std::size_t maxChars = 0);

// write(2) until every byte is out; false with errno set (ENOSPC for a
// write that takes nothing).
bool WriteAll(int fd, const void* data, std::size_t size);

// Replaces the file at `path` by `bytes`: a temporary file beside it,
// written, flushed, renamed over it. A file that exists but may not be
// written is refused rather than replaced. False, with `why`, when the old
// file (or none) is still in place.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why);

// As ReplaceFile, but only when nothing is at `path` yet (EEXIST otherwise).
bool CreateFileAtomic(const std::string& path, const std::string& bytes, std::string& why);

// Swaps two folders (or files) of the same file system in one step
// (renameat2 with RENAME_EXCHANGE), then makes the swap durable.
bool ExchangePaths(const std::string& a, const std::string& b, std::string& why);

// Flushes a folder, so that the renames inside it survive a crash.
void SyncFolder(const std::string& path);

// An exclusive advisory lock (flock) on the folder a path names, for the
// programs of this system that change the files in it: one copy's change
// of the folder waits for another's to end. A folder that was swapped for
// another while the lock was awaited is let go and the new one locked, so
// the lock held is always on the folder the path names now. Waits at most
// `waitMs`; Held() is false then, or when the folder cannot be opened.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder, int waitMs = 10000);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }
  bool Held() const { return fd_ >= 0; }
  // The reason when it is not held.
  const std::string& Why() const { return why_; }
  void Release();

 private:
  int fd_ = -1;
  std::string why_;
};

}  // namespace files
