// Whether each level of a set is proven completable at a person's pace. The
// verdicts are kept in one file of the player's (Proofs.txt), shared by the
// game and the editor, keyed by the SHA-256 of a level's 86 bytes and the
// version of the rules it was proven under: a change of the rules proves
// every level again.
#pragma once
#include "rules/playfield.h"
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "proof/search.h"

namespace sets {

// The rules the proofs are made under: the newest, which new games play. A
// verdict kept under other rules is proved again.
inline constexpr int kRulesVersion = rules::kRulesNewest;
inline constexpr const char* kProofsFile = "Proofs.txt";

enum class Proof { Unknown, Proven, NotCompletable, NotDecided };
const char* ProofWord(Proof p);  // "proven", "not completable", "not decided"

using LevelBytes = std::array<std::uint8_t, 86>;

// The cache's key of a level: SHA-256 of its 86 bytes, as hex.
std::string LevelKey(const LevelBytes& level);

// The verdicts file. Lines: "<rules version> <sha256> <verdict word>".
class ProofCache {
 public:
  explicit ProofCache(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  // Reads the file (a missing one is empty); lines of other rules versions
  // and lines it cannot read are left out.
  void Load();
  Proof Find(const std::string& key) const;
  // Records a verdict and writes the file (merged with what another program
  // wrote meanwhile), atomically. False when it cannot be written.
  bool Store(const std::string& key, Proof p);

 private:
  std::string path_;
  std::map<std::string, Proof> verdicts_;
};

// Proves levels one after the other in a thread of its own, below the
// program's priority; Stop (and the destructor) ends it at once.
class ProofRunner {
 public:
  // `prove` decides one level; it must return soon once `cancel` is set.
  using Prove = std::function<Proof(const LevelBytes& level, const std::atomic<bool>& cancel)>;
  ProofRunner(Prove prove, std::string cachePath);
  ~ProofRunner();
  ProofRunner(const ProofRunner&) = delete;
  ProofRunner& operator=(const ProofRunner&) = delete;

  // Queues the levels that have no verdict yet.
  void Want(const std::vector<LevelBytes>& levels);
  // The verdict known now; Unknown while a level waits or is being proven.
  Proof Status(const LevelBytes& level);
  bool Busy();
  void Stop();

 private:
  void Run();
  Prove prove_;
  std::mutex mutex_;
  std::condition_variable wake_;
  ProofCache cache_;
  std::deque<LevelBytes> queue_;
  std::atomic<bool> cancel_{false};
  bool working_ = false;
  std::thread thread_;
};

// What the set chooser says of a set from its levels' verdicts: "proven",
// "3 of 12 not proven", "2 of 12 impossible", "2 impossible, 1 not proven"
// or "being checked".
std::string ProofSummary(const std::vector<Proof>& levels);

// The 86 bytes of each level of the set in `folder` (levels 1..count).
std::vector<LevelBytes> ReadLevels(const std::string& folder, int count);

// The verdict the cache keeps for a search's result (Unknown when cancelled).
Proof ProofOf(const check::SearchResult& r);

}  // namespace sets
