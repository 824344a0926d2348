// A recorded game: everything that decides it, so that playing it back needs
// no clock and gives the same game tick for tick. The file layout is
// described in docs/file-formats.md ("Recordings").
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/level_file.h"
#include "game/scores/hiscore_table.h"
#include "rules/field.h"
#include "rules/playfield.h"

namespace glinto::replay {

// Version 1 holds the records of a game's flow (waits, timer steps, level
// loads) and plays under the first rules; version 2 holds only what entered
// each step (the keys and the clock's advance), names its rules, and checks
// the game's state now and then. Both are read for ever; version 2 is written.
inline constexpr std::uint16_t kVersion1 = 1, kVersion2 = 2, kVersion = kVersion2;
// The rules new games are played under.
inline constexpr std::uint8_t kRulesOfNewGames = rules::kRulesNewest;
// A check of the game's state after every this many ticks (a few seconds).
inline constexpr std::uint32_t kCheckEveryTicks = 256;
// What ten hours of play at the fastest speed could step, with room for the
// timer's steps and the waits between them.
inline constexpr std::uint64_t kMaxSteps = 8'000'000;
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
// Ten hours of play at the speed recorded.
inline constexpr std::uint64_t kMaxPlayMs = 10ull * 3600 * 1000;
// What ten hours of play could hold, with room to spare: a level start or a
// wait every two seconds, a timer step every half second. Each costs the player
// of a recording far more than a tick, so these keep checking any file
// within the limits to seconds.
inline constexpr std::uint64_t kMaxLevelStarts = 18000;
inline constexpr std::uint64_t kMaxWaits = 18000;
inline constexpr std::uint64_t kMaxTimerSteps = 72000;
inline constexpr const char* kExtension = ".glr";

// Records of the input stream.
enum Op : std::uint8_t {
  // 0x00..0x7F: version 1, the sample of one tick, its bits as SampleBits
  // gives them; version 2, the keys of one step, then the clock's advance
  // since the step before in milliseconds (LEB128).
  kRepeat = 0x80,  // then a count (LEB128): the last record, that many more
  kWaitEnd = 0x81, // version 1: then the sample that ended a wait for a key
  kTimer = 0x82,   // version 1: one step of the bonus timer, between two ticks
  kLoad = 0x83,    // version 1: then the level number and the index of its bytes (0xFF: it could not be loaded)
  kCheck = 0x84,   // version 2: then the game's checksum after the step before (4 bytes)
};
inline constexpr std::uint8_t kLoadFailed = 0xFF;

struct LevelBytes {
  std::uint8_t number = 0;
  std::array<std::uint8_t, lvl::kFileSize> bytes{};
  // Version 2: the level starts of this number before this reading (a file
  // changed in the middle of a game is read anew at its next start), and
  // whether it could not be read at all.
  std::uint16_t from = 0;
  bool failed = false;
  bool operator==(const LevelBytes&) const = default;
};

// The end a recording claims, and the end a replay reaches.
struct GameEnd {
  std::int32_t score = 0;
  std::int16_t level = 0;
  std::int16_t lives = 0;
  std::uint32_t ticks = 0;
  bool operator==(const GameEnd&) const = default;
};

struct Recording {
  std::uint16_t version = kVersion;
  std::uint8_t rules = kRulesOfNewGames;  // version 2: the rules it was played under
  std::string setName;             // the set's folder name; "" for the shipped levels
  std::string setTitle;            // what the menu showed
  std::int16_t lastLevel = rules::kLevelCount;  // the set's last level: where the game goes round
  std::int16_t speedDelay = 13;
  bool colouredBall = false;
  bool practice = false;
  // The state a game starts from: a practice game carries lives and extra
  // lives over from the game before it.
  std::int16_t level = 1, lives = 5, extraLives = 0;
  std::int32_t score = 0;
  // The speed's three high-score entries before the game, so that its score
  // takes the same place when played back.
  std::array<HiScoreEntry, 3> entriesBefore{};
  // Each level file as it was loaded, once (version 2: each reading of a
  // number that differs from the one before, from the start it was read at).
  std::vector<LevelBytes> levels;
  std::vector<std::uint8_t> stream;
  // Trailer
  std::string name;                // typed for the high-score table
  std::int16_t entry = 0;          // the entry it took, 1..12, or 0
  bool closed = false;             // ended by the close box or a signal, not by the game
  // Version 1: closed inside the n-th delay of the game flow after the last
  // record (0: between records, where the next one would have come).
  std::uint16_t closedInDelay = 0;
  GameEnd claim;
};

// A recording of a level file played alone names no set, not even the
// shipped one (the shipped set has a title).
inline bool BelongsToNoSet(const Recording& rec) { return rec.setName.empty() && rec.setTitle.empty(); }

std::uint8_t SampleBits(bool left, bool right, bool pause, bool go, bool restart, bool quit, bool focusLost);

std::vector<std::uint8_t> Encode(const Recording& r);

enum class ReadStatus { Ok, Unreadable, Damaged };
struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::string why;  // one line: what was wrong
  bool ok() const { return status == ReadStatus::Ok; }
};
// Checks the whole file (checksum, every record, the limits) before
// anything is played: a file that fails is never half played.
ReadResult Decode(const std::vector<std::uint8_t>& bytes, Recording& out);
ReadResult ReadRecordingFile(const std::string& path, Recording& out);

// "score N, level L, T ticks"
std::string EndLine(const GameEnd& end);

}  // namespace glinto::replay
