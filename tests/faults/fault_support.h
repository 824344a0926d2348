// Making the machine fail on purpose: a read-only disk, a full disk, a file
// that cannot be written. Root ignores permission bits, so these use mounts
// in a mount namespace of the test's own (they vanish with the process) or
// the file system's immutable flag; each says when the machine refuses.
#pragma once
#include <string>

namespace faults {

// Mounts made after this stay inside this process. False when the kernel
// or the sandbox refuses a mount namespace.
bool PrivateMounts();

// A mount that is undone when this goes out of scope.
class Mount {
 public:
  Mount() = default;
  ~Mount();
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  // `path` itself, seen read-only from now on.
  bool ReadOnly(const std::string& path);
  // An empty tmpfs of `bytes` on `path`.
  bool Tiny(const std::string& path, long bytes);
  const std::string& why() const { return why_; }

 private:
  std::string path_, why_;
};

// Writes a filler file into `folder` until the disk is full.
void FillDisk(const std::string& folder);

// Makes one file unwritable even for root: read-only permissions for
// anyone else, the immutable flag for root. Undone by the destructor.
class Unwritable {
 public:
  explicit Unwritable(std::string path);
  ~Unwritable();
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

 private:
  std::string path_, why_;
  bool ok_ = false, immutable_ = false;
};

// Writes past `bytes` fail with "file too large" while this lives: the
// full disk of a machine that does not allow mounts.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  long old_cur_ = 0, old_max_ = 0;
  void (*old_handler_)(int) = nullptr;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

}  // namespace faults
