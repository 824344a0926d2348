// Plays a game case by case, tick by tick, on the headless host, and writes
// down what the rules did after every tick: the fixtures that any other
// implementation of the rules has to reproduce exactly.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rules/level_file.h"
#include "rules/playfield.h"

namespace glinto {
class Game;
}

namespace rulecases {

// The keys a case holds during one tick (Down is held throughout).
enum KeyBit : std::uint8_t { kLeft = 1, kRight = 2, kPause = 4, kRestart = 8, kQuit = 16 };

struct Case {
  std::string name;
  // The state the game starts from.
  std::int16_t level = 1, lives = 5, extraLives = 0, speedDelay = 13;
  std::int32_t score = 0, hiScore = 0;
  bool practice = false;
  // The rules the game plays by (the first unless the case says otherwise).
  std::uint8_t rules = rules::kRulesVersion1;
  // The level files of the folder, by number.
  std::vector<std::pair<int, lvl::LevelRecord>> levels;
  // One entry per tick: the KeyBits held. A case also ends when the game
  // goes back to the menu.
  std::vector<std::uint8_t> keys;
};

// What the rules leave after a tick.
struct Snapshot {
  std::int32_t ballX = 0, ballY = 0, ballDY = 0, ballStepX = 0, pushDX = 0, pushTicks = 0, ballColour = 0;
  bool key = false;
  std::int32_t bricksLeft = 0, finalBricksLeft = 0;
  std::int32_t score = 0, hiScore = 0, lives = 0, extraLives = 0, level = 0, practice = 0, mode = 0;
  std::int32_t bonus = 0;
  bool bonusRuns = false;
  std::array<std::uint8_t, lvl::kCellCount> grid{};
  // The brick sprite each cell's block of the back buffer shows; kNoSprite
  // when it shows none of them.
  std::array<std::uint8_t, lvl::kCellCount> drawn{};
  // The effects heard since the last snapshot, in order, by number.
  std::vector<int> sounds;
};
inline constexpr std::uint8_t kNoSprite = 0xFF;

// The one place the state is read from: the rules core's playfield, and for
// the game the window's timer and back buffer over it.
Snapshot TakeSnapshot(const rules::Playfield& p);
Snapshot TakeSnapshot(const glinto::Game& g);

// A snapshot as named text fields, in a fixed order; "s" (the sounds) is
// empty when nothing was heard.
using Fields = std::vector<std::pair<std::string, std::string>>;
Fields ToFields(const Snapshot& snap);
// One trace line: the fields that differ from `before` (all of them when
// `before` is empty); the sounds whenever there are any.
std::string DiffLine(const Fields& before, const Fields& now);
// Applies a trace line to the fields of the tick before; false when the line
// cannot be read.
bool ApplyLine(Fields& fields, const std::string& line);

struct Played {
  // The record after the start (index 0) and after each tick played.
  std::vector<Snapshot> records;
  // The game as recorded while it was played.
  std::vector<std::uint8_t> recording;
};
// Plays the case on a fresh game in a temporary folder; `pictures` is the
// folder of the built pictures (the collision pass reads the bricks' pixels).
Played Play(const Case& c, const std::string& pictures);

// Plays the case's recording by the rules alone (no window, no folder), from
// the state it records: the record after the start and after every tick.
std::vector<Snapshot> PlayHeadless(const std::vector<std::uint8_t>& recording);

// The case file, text:
//   glinto rule case 1
//   name NAME
//   start level=L lives=N extra=E speed=MS score=S hi=H practice=0|1 [rules=R]
//                        (rules: the version played by, when not the first)
//   level N HEX          (the 86 bytes of level file N; one line a file)
//   keys RUN RUN ...     (RUN: the keys held, L R P(ause) X(restart) Q or -,
//                         then for how many ticks)
//   trace
// then one line per record (the start, then each tick): the fields that
// changed since the record before as name=value, the first line all of
// them: x y dy sx pdx pt c (the ball), key, b fb (bricks and gems left),
// sc hi li el lv pr m, bw bt (the bonus bar and its timer), g (the 80 cells,
// two hex digits each, row by row), d (the sprite each cell's block shows,
// one hex digit, '?' none), s (the effects heard in the tick, in order).
std::string WriteCaseFile(const Case& c, const std::vector<Snapshot>& records);
// Reads the case; `trace` gets the trace lines. False with `why` when the
// file is not a case.
bool ReadCaseFile(const std::string& text, Case& c, std::vector<std::string>& trace, std::string& why);

}  // namespace rulecases
