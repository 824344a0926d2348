/*
 * Decides and remembers whether levels can be completed. Each level's bytes are keyed by their
 * SHA-256, and the verdicts are kept in a ProofCache backed by a text file of "<rules version>
 * <key> <word>" lines. A ProofRunner loads that cache when made, then runs one background thread.
 * The thread takes levels queued by Want, calls the prove function on each and stores every
 * decided verdict. Status and Busy read the shared state under the same mutex, and Stop, also run
 * by the destructor, empties the queue and joins the thread. ProofSummary and ProofOf turn
 * verdicts into the words shown.
 */
#include "game/sets/proofs.h"

#include "rules/level_file.h"
#include "platform/files/command_line.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/text/language.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sets {

// Gives the translated words the player sees; FileWord gives the fixed words written to the cache.
const char* ProofWord(Proof p) {
  switch (p) {
    case Proof::Proven: return text::Tr("proven");
    case Proof::NotCompletable: return text::Tr("not completable");
    case Proof::NotDecided: return text::Tr("not decided");
    case Proof::Unknown: break;
  }
  return text::Tr("not checked");
}

// SHA-256 gives 32 bytes, written as 64 lower-case hex digits: the length ReadInto requires of a
// key.
std::string LevelKey(const LevelBytes& level) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(level.data(), level.size(), digest, &size, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < size; ++i) {
    s += hex[digest[i] >> 4];
    s += hex[digest[i] & 15];
  }
  return s;
}

namespace {
Proof FromWord(const std::string& w) {
  if (w == "proven") return Proof::Proven;
  if (w == "not-completable") return Proof::NotCompletable;
  if (w == "not-decided") return Proof::NotDecided;
  return Proof::Unknown;
}
const char* FileWord(Proof p) {
  switch (p) {
    case Proof::Proven: return "proven";
    case Proof::NotCompletable: return "not-completable";
    case Proof::NotDecided: return "not-decided";
    case Proof::Unknown: break;
  }
  return "";
}

// Far beyond any real cache (80 bytes a level).
constexpr std::size_t kMaxProofsBytes = 8u << 20;

// False, with why, when something is at `path` that cannot be read as the
// cache (a pipe, a folder, a file too large); a missing file reads as empty.
bool ReadInto(const std::string& path, std::map<std::string, Proof>& out, std::string& why) {
  struct stat st {};
  // Only a file that is plainly absent reads as an empty cache; other lstat failures go on to
  // ReadSmallFile for a reason.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  std::string text;
  if (!files::ReadSmallFile(path, kMaxProofsBytes, text, why)) return false;
  std::istringstream f(text);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    int version = 0;
    std::string key, word;
    // Skips unreadable lines, such as the heading comment, along with lines of another rules
    // version or with a short key. Unknown words are dropped too, and a key given twice keeps its
    // last verdict.
    if (!(in >> version >> key >> word) || version != kRulesVersion || key.size() != 64) continue;
    const Proof p = FromWord(word);
    if (p != Proof::Unknown) out[key] = p;
  }
  return true;
}
}  // namespace

void ProofCache::Load() {
  // On failure the cache starts empty and the file is not touched; Store then also refuses to
  // write over it.
  verdicts_.clear();
  std::string why;
  if (!path_.empty() && !ReadInto(path_, verdicts_, why))
    std::fprintf(stderr, "%s: %s: %s: ignored, and left as it is\n", files::ProgramName(), path_.c_str(), why.c_str());
}

Proof ProofCache::Find(const std::string& key) const {
  const auto it = verdicts_.find(key);
  return it == verdicts_.end() ? Proof::Unknown : it->second;
}

bool ProofCache::Store(const std::string& key, Proof p) {
  // The verdict is kept in memory even when it cannot be written; false means only that the file
  // was not updated.
  verdicts_[key] = p;
  if (path_.empty()) return false;
  // The editor may have added verdicts since this file was read.
  std::map<std::string, Proof> merged;
  std::string why;
  // Whatever stands there that is no cache (said at Load) is not replaced.
  if (!ReadInto(path_, merged, why)) return false;
  // Verdicts held here override the file's, and the file's others are taken in. Lines of another
  // rules version, skipped when read, are not written back.
  for (const auto& [k, v] : verdicts_) merged[k] = v;
  verdicts_ = merged;
  std::string text = "# Glinto: levels proven completable, by the SHA-256 of their 86 bytes.\n";
  for (const auto& [k, v] : merged) text += std::to_string(kRulesVersion) + " " + k + " " + FileWord(v) + "\n";
  const std::size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !files::MakeFolders(path_.substr(0, slash), why)) return false;
  // Writes to a temporary name carrying the process id, then renames it over the cache, so a
  // reader sees either the old file or the whole new one. On any failure the temporary file is
  // removed.
  const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// The cache is loaded before the thread starts, so the first Want already skips known levels.
ProofRunner::ProofRunner(Prove prove, std::string cachePath) : prove_(std::move(prove)), cache_(std::move(cachePath)) {
  cache_.Load();
  thread_ = std::thread([this] { Run(); });
}

ProofRunner::~ProofRunner() { Stop(); }

void ProofRunner::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = true;
    // Drops queued levels. A proof under way still runs to its end, but Run returns without
    // storing its verdict.
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ProofRunner::Want(const std::vector<LevelBytes>& levels) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only levels with no verdict are queued, yet a level may be queued again before its proof
    // ends; Run checks the cache once more when it takes one.
    for (const LevelBytes& l : levels)
      if (cache_.Find(LevelKey(l)) == Proof::Unknown) queue_.push_back(l);
  }
  wake_.notify_all();
}

Proof ProofRunner::Status(const LevelBytes& level) {
  std::lock_guard<std::mutex> lock(mutex_);
  return cache_.Find(LevelKey(level));
}

bool ProofRunner::Busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  // working_ covers the proof running outside the lock, so Busy stays true between taking a level
  // and storing its verdict.
  return working_ || !queue_.empty();
}

void ProofRunner::Run() {
  pthread_setname_np(pthread_self(), "proofs");
  // Below everything the game does: the proofs take only time nobody wants.
  ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 19);
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
  for (;;) {
    LevelBytes level;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return cancel_ || !queue_.empty(); });
      if (cancel_) return;
      level = queue_.front();
      queue_.pop_front();
      if (cache_.Find(LevelKey(level)) != Proof::Unknown) continue;
      working_ = true;
    }
    // The proof runs without the lock, so Want, Status and Busy are not kept waiting; cancel_ is
    // passed to prove_.
    const Proof p = prove_(level, cancel_);
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = false;
    if (cancel_) return;
    // Unknown, from a cancelled search, is not stored, so the level is tried again when next
    // wanted. Store writes the file while the lock is held.
    if (p != Proof::Unknown) cache_.Store(LevelKey(level), p);
  }
}

std::string ProofSummary(const std::vector<Proof>& levels) {
  int impossible = 0, undecided = 0;
  for (Proof p : levels) {
    // A single undecided level makes the whole set "being checked"; an empty list reads "proven".
    if (p == Proof::Unknown) return text::Tr("being checked");
    impossible += p == Proof::NotCompletable;
    undecided += p == Proof::NotDecided;
  }
  if (impossible == 0 && undecided == 0) return text::Tr("proven");
  // A level the search proved impossible is said so: "not proven" would
  // hide that nobody can clear it.
  if (undecided == 0)
    return text::Fill(text::TrN("%1 of %2 impossible", "%1 of %2 impossible", (unsigned long)impossible),
                      {std::to_string(impossible), std::to_string(levels.size())});
  if (impossible == 0)
    return text::Fill(text::TrN("%1 of %2 not proven", "%1 of %2 not proven", (unsigned long)undecided),
                      {std::to_string(undecided), std::to_string(levels.size())});
  // With both kinds, the plural form follows the undecided count: 2 impossible and 1 undecided
  // give "2 impossible, 1 not proven".
  return text::Fill(text::TrN("%1 impossible, %2 not proven", "%1 impossible, %2 not proven", (unsigned long)undecided),
                    {std::to_string(impossible), std::to_string(undecided)});
}

// Skips files that cannot be read or are shorter than a level, so a result shorter than count no
// longer lines up with level numbers. A longer file gives only its first bytes.
std::vector<LevelBytes> ReadLevels(const std::string& folder, int count) {
  std::vector<LevelBytes> out;
  for (int n = 1; n <= count; ++n) {
    std::string bytes, why;
    LevelBytes b{};
    if (!files::ReadSmallFile(folder + "/" + lvl::LevelFileName(n), 4096, bytes, why) || bytes.size() < b.size())
      continue;
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(b.size()), b.begin());
    out.push_back(b);
  }
  return out;
}

// Cancelled maps to Unknown, which Run never stores.
Proof ProofOf(const check::SearchResult& r) {
  using V = check::SearchResult::Verdict;
  switch (r.verdict) {
    case V::Completable: return Proof::Proven;
    // No way at this pace: the level is not proven, whatever a faster
    // hand might do.
    case V::Impossible: return Proof::NotCompletable;
    case V::GaveUp:
    case V::TimedOut: return Proof::NotDecided;
    case V::Cancelled: break;
  }
  return Proof::Unknown;
}

}  // namespace sets
