// The import of a shared set: one NAME.glinto file, a zip archive holding
// set.txt and the level files at its top level. The file comes from a
// stranger: it is read whole into memory within a size limit, every entry is
// checked and inflated there, and only a set that passed everything is
// written, into a fresh folder renamed into place at the end.
#pragma once
#include <string>
#include <vector>

namespace sets {

inline constexpr std::size_t kMaxShareBytes = 1024 * 1024;
inline constexpr int kMaxEntries = 100;
inline constexpr std::size_t kMaxEntryBytes = 64 * 1024;
inline constexpr const char* kShareExtension = ".glinto";

struct ImportResult {
  bool ok = false;
  std::string name;    // the set's name (its folder's)
  std::string folder;  // where it is
  bool existed = false;  // the same set was there already: nothing was written
  std::string why;     // one line, for a refusal
};

// The set's name a shared file gives: its file name without ".glinto",
// every character but letters, digits, '-' and '_' made '-', no '-' first.
std::string NameFromFile(const std::string& path);

// Imports `path` into `setsFolder` (made when missing). `taken` are names
// used by sets that live elsewhere (the shipped one).
ImportResult ImportSet(const std::string& path, const std::string& setsFolder, const std::vector<std::string>& taken);

}  // namespace sets
