// Small helpers shared by the high-score tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace glinto::testing {

using Bytes = std::vector<std::uint8_t>;

// One entry as the file holds it; `name` is already in the file's code page.
inline Bytes EntryBytes(const std::string& name, std::int16_t level, std::int32_t score) {
  Bytes b;
  b.reserve(8 + name.size());
  b.push_back(std::uint8_t(name.size()));
  b.push_back(std::uint8_t(name.size() >> 8));
  for (char ch : name) b.push_back(std::uint8_t(ch));
  const auto l = std::uint16_t(level);
  const auto s = std::uint32_t(score);
  for (int shift : {0, 8}) b.push_back(std::uint8_t(l >> shift));
  for (int shift : {0, 8, 16, 24}) b.push_back(std::uint8_t(s >> shift));
  return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes FreeEntries(int count) { return Bytes(std::size_t(8 * count), 0); }

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Names of the files in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace glinto::testing
