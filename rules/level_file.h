// The level file, shared by the game and the editor: 86 bytes, the 80 cell
// codes (cell (column, row) at offset column + 8 * row), then the ball's start
// X, Y and direction as little-endian signed 16-bit values. No header.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "rules/field.h"

namespace lvl {

constexpr int kColumns = rules::kColumns;
constexpr int kRows = rules::kRows;
constexpr int kCellCount = kColumns * kRows;
constexpr int kFileSize = kCellCount + 6;

// Cell codes (brick kinds).
enum : std::uint8_t {
  kEmpty = 0,
  kWhite = 1, kYellow = 2, kGreen = 3, kRed = 4, kBlue = 5,
  kSelectYellow = 6, kSelectGreen = 7, kSelectRed = 8, kSelectBlue = 9,
  kIndestructible = 10,
  kArrow = 11,
  kLock = 12,
  kKey = 13,
  kDeath = 14,
  kGem = 15,
};

struct BallStart {
  std::int16_t x = 0, y = 0, dir = 0;  // dir 1: the ball starts down; anything else: up
  bool operator==(const BallStart&) const = default;
};

struct LevelRecord {
  std::array<std::uint8_t, kCellCount> cells{};
  BallStart start;
  std::uint8_t Cell(int column, int row) const { return cells[std::size_t(column + kColumns * row)]; }
  void SetCell(int column, int row, std::uint8_t code) { cells[std::size_t(column + kColumns * row)] = code; }
  bool operator==(const LevelRecord&) const = default;
};

std::array<std::uint8_t, kFileSize> Encode(const LevelRecord& level);
LevelRecord Decode(const std::array<std::uint8_t, kFileSize>& bytes);

// Cells whose code is no brick (above kGem). The editor never paints one;
// the game refuses a file that holds one as damaged.
struct NoBrick {
  int column = -1, row = -1;  // the first such cell in the file's order
  std::uint8_t code = 0;
  int count = 0;              // how many cells hold such a code
};
NoBrick FindNoBrick(const LevelRecord& level);
// "cell 4, 5 holds code 200, which is no brick": the game's words, counting
// columns and rows from 1.
std::string NoBrickText(const NoBrick& cell);

// "LEV07.DAT" for level 7.
std::string LevelFileName(int level);

enum class ReadStatus { Ok, Missing, Unreadable, Short };

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::size_t bytes = 0;   // bytes found, at most 86
  std::string reason;      // the system's words for a failure, lower case
  bool ok() const { return status == ReadStatus::Ok; }
};

// The largest level file read or saved: far more than the 86 bytes of a
// level and whatever a tool keeps after them.
inline constexpr std::size_t kMaxKeptBytes = 1 << 20;

// Reads the first 86 bytes of a level file: a regular file of at most
// kMaxKeptBytes (anything else is Unreadable, "not a regular file",
// "larger than 1 MiB"). Only a complete record is stored in `out`; on any
// failure `out` is left as it was.
ReadResult ReadLevelFile(const std::string& path, LevelRecord& out);

// Writes the record as the first 86 bytes of the file; bytes after them
// stay. The file is replaced atomically (a new file renamed over it), so a
// failed save leaves it as it was; a missing file is created. On failure
// `reason` says why, lower case.
bool WriteLevelFile(const std::string& path, const LevelRecord& level, std::string& reason);

// The path of `name` in `folder`, matched without regard to case when no file
// has exactly that name. Empty when there is none.
std::string FindFile(const std::string& folder, const std::string& name);

}  // namespace lvl
