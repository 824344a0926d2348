// The high-score table in memory: twelve entries, three per speed, best
// first, and how a score takes its place. No file and no window here.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace glinto {

struct HiScoreEntry {
  std::string name;  // UTF-8 in memory; the file holds it in the Western code page
  std::int16_t level = 0;
  std::int32_t score = 0;
  bool operator==(const HiScoreEntry&) const = default;
};

// Twelve entries numbered 1..12: three per speed, best first.
class HiScoreTable {
 public:
  HiScoreEntry& operator[](int n) { return entries_[std::size_t(n - 1)]; }
  const HiScoreEntry& operator[](int n) const { return entries_[std::size_t(n - 1)]; }
  void Clear() { entries_.fill(HiScoreEntry{}); }
  bool operator==(const HiScoreTable&) const = default;

 private:
  std::array<HiScoreEntry, 12> entries_{};
};

// First entry of the high-score group of a speed: 1 Super, 4 Fast, 7 Normal, 10 Slow.
inline int FirstEntryOfSpeed(int speedDelay) {
  switch (speedDelay) {
    case 5: return 1;
    case 9: return 4;
    case 17: return 10;
    default: return 7;
  }
}

// Places a score reached at `level` in the group of the speed, nameless;
// returns the entry number 1..12 that now holds it, or 0.
inline std::int16_t InsertHiScore(HiScoreTable& t, int speedDelay, std::int16_t level, std::int32_t score) {
  const int a = FirstEntryOfSpeed(speedDelay);
  int pos = 0;
  // From the group's last entry up to its first: each lower score moves the
  // entries from it down one place, so the score lands above the best of them.
  for (int i = a + 2; i >= a; --i) {
    if (t[i].score < score) {
      for (int j = a + 2; j > i; --j) t[j] = t[j - 1];
      pos = i;
    }
  }
  if (pos != 0) t[pos] = HiScoreEntry{"", level, score};
  return std::int16_t(pos);
}

}  // namespace glinto
