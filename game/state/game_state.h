// Everything the game keeps program-wide, with the widths and start values it
// has always had. Every module reaches the one GameState by reference.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/scores/hiscore_table.h"
#include "rules/game.h"

namespace glinto {

struct Star {
  std::int16_t x = 0, y = 0, speed = 0;
};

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
  std::uint32_t LastTick = 0;    // clock of the last menu frame

  // The game being played: the rules core's playfield and the flow's phase.
  rules::Game game;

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
