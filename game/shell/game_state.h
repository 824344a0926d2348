// Everything the game keeps program-wide, with the widths and start values it
// has always had. Every module reaches the one GameState by reference.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/levels/level_file.h"

namespace glinto {

struct Star {
  std::int16_t x = 0, y = 0, speed = 0;
};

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
int FirstEntryOfSpeed(int speedDelay);

// A small uniform generator in [0, 1) with a fixed seed, so every run starts
// the same way. Decoration has a stream of its own.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double Next();

 private:
  std::uint64_t state_;
};

struct GameState {
  // Main loop and timing
  std::int16_t Running = 0;
  std::int16_t Mode = 0;         // 1 menu screen, 2 a game runs
  std::int16_t SpeedDelay = 0;   // 5, 9, 13 or 17 ms between ticks
  std::uint32_t LastTick = 0;    // clock of the last frame, tick or wait

  // Game progress
  std::int16_t PracticeMode = 0;
  std::int16_t Lives = 0;
  std::int16_t ExtraLives = 0;
  std::int16_t Level = 0;
  std::int32_t Score = 0;
  std::int32_t HiScore = 0;
  std::int16_t BricksLeft = 0;
  std::int16_t FinalBricksLeft = 0;
  std::int16_t SoundBusy = 0;

  // The ball: top-left pixel of the 10 x 10 sprite in the playfield
  std::int16_t BallX = 0, BallY = 0;
  std::int16_t BallDY = 0;
  std::int16_t BallStepX = 0;
  std::int16_t PushDX = 0;
  std::int16_t PushTicks = 0;
  std::int16_t BallColour = 0;

  // Level data. Grid has a one-cell border (columns -1 and 8, rows -1 and 10)
  // that is never written and reads empty.
  std::array<std::uint8_t, 10 * 12> GridBytes{};
  std::array<std::uint8_t, lvl::kCellCount> LevelBytes{};
  lvl::BallStart BallStart;

  std::uint8_t Grid(int column, int row) const {
    if (column < -1 || column > 8 || row < -1 || row > 10) return 0;
    return GridBytes[std::size_t((column + 1) + 10 * (row + 1))];
  }
  void SetGrid(int column, int row, std::uint8_t code) {
    if (column < 0 || column > 7 || row < 0 || row > 9) return;
    GridBytes[std::size_t((column + 1) + 10 * (row + 1))] = code;
  }

  ::glinto::HiScoreTable HiScoreTable;

  // Menu screen
  std::array<Star, 50> Stars{};  // stars 1..50 are Stars[0..49]
  std::int16_t HelpScrollX = 0;
  std::int16_t HelpFade = 0;
  Random StarRandom{0x5EED5EEDull};

  // The desktop's mode before the game went full screen
  std::int32_t SavedWidth = 0;
  std::int32_t SavedHeight = 0;
  std::int16_t SavedBpp = 0;
};

}  // namespace glinto
