/*
 * Test helpers that make a disk refuse writes in set ways: a read-only bind mount or a small tmpfs
 * over a folder, a disk filled to its last byte, a file made unwritable, and a process-wide file
 * size limit. Mounts are made inside a private mount namespace entered once per process, so they
 * stay out of sight of the rest of the machine. Each guard object undoes its change in its
 * destructor: Mount detaches its mount, Unwritable puts back the permission or the immutable flag,
 * and FileSizeLimit restores the old limit and the SIGXFSZ handler. ReadAll and WriteAll move
 * whole files with plain system calls and streams, independent of the editor's own file code.
 */
#include "tests/faults/fault_support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <vector>

namespace faults {

// The namespace is entered at most once per process and the outcome is kept; later calls only
// return it.
bool PrivateMounts() {
  static const bool done = [] {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // Nothing mounted here may reach the rest of the machine.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return done;
}

Mount::~Mount() {
  if (!path_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
}

// Binds the folder onto itself, then remounts that bind read-only, so writes under it fail while
// its files stay readable. path_ is set as soon as the bind exists, so the destructor detaches it
// even when the remount is refused.
bool Mount::ReadOnly(const std::string& path) {
  if (!PrivateMounts()) {
    why_ = "no mount namespace: " + std::string(std::strerror(errno));
    return false;
  }
  if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    why_ = "bind mount refused: " + std::string(std::strerror(errno));
    return false;
  }
  path_ = path;
  if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    why_ = "read-only remount refused: " + std::string(std::strerror(errno));
    return false;
  }
  return true;
}

// Mounts an empty tmpfs of the given size over the folder and hides whatever was there; the save
// test asks for 64 KiB.
bool Mount::Tiny(const std::string& path, long bytes) {
  if (!PrivateMounts()) {
    why_ = "no mount namespace: " + std::string(std::strerror(errno));
    return false;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_ = "tmpfs refused: " + std::string(std::strerror(errno));
    return false;
  }
  path_ = path;
  return true;
}

void FillDisk(const std::string& folder) {
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  // Each failed write halves the block size: 4096, 2048, … 1, then 0 ends the loop, so the last
  // free bytes are taken too.
  std::size_t size = block.size();
  // Big blocks first, then ever smaller ones into the last free page; never
  // more than a small disk holds, should this be pointed at a real one.
  for (std::size_t written = 0; size > 0 && written < (16u << 20);) {
    const ssize_t n = ::write(fd, block.data(), size);
    if (n < 0) size /= 2;
    else written += std::size_t(n);
  }
  ::close(fd);
}

// Permission bits stop a non-root process, so chmod 0444 is enough; root ignores them, so the file
// is marked immutable instead.
Unwritable::Unwritable(std::string path) : path_(std::move(path)) {
  if (::geteuid() != 0) {
    ok_ = ::chmod(path_.c_str(), 0444) == 0;
    if (!ok_) why_ = std::strerror(errno);
    return;
  }
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags |= FS_IMMUTABLE_FL;
    immutable_ = ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!ok_) why_ = "the immutable flag was refused: " + std::string(std::strerror(errno));
  if (fd >= 0) ::close(fd);
}

// Undoes whichever change the constructor made; a chmod'ed file gets 0644 back, whatever mode it
// had before.
Unwritable::~Unwritable() {
  if (immutable_) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  } else if (ok_) {
    ::chmod(path_.c_str(), 0644);
  }
}

// Lowers only the soft limit and keeps the hard one, so the destructor can raise the soft limit
// back.
FileSizeLimit::FileSizeLimit(long bytes) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  old_cur_ = long(old.rlim_cur);
  old_max_ = long(old.rlim_max);
  // The write must fail with an error, not end the process.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lim{rlim_t(bytes), old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit lim{rlim_t(old_cur_), rlim_t(old_max_)};
  ::setrlimit(RLIMIT_FSIZE, &lim);
  std::signal(SIGXFSZ, old_handler_);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
  ::close(fd);
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace faults
