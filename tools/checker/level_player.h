// One level played by the game's own rules on the headless host: the real
// StartLevel, GameTick, CheckCollisions and HitBrick, with the player's
// Left and Right given to every tick as its input sample. An attempt ends at
// its first clear or lost life: the player's host stops the game there, so
// no other level (and no restart) is ever loaded.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/levels/level_file.h"
#include "game/shell/game.h"
#include "platform/headless/test_host.h"

namespace check {

enum class Input : std::uint8_t { None = 0, Left = 1, Right = 2 };

enum class Outcome { Playing, Cleared, Died };

// Everything a tick reads that can differ between two moments of one
// attempt: the ball, the steering, the colour, the key and the cells. Score,
// lives and the bonus never change what the ball does.
struct BallState {
  std::int16_t x = 0, y = 0, dy = 0, stepX = 0, pushDX = 0, pushTicks = 0, colour = 0;
  bool key = false;
};
using Cells = std::array<std::uint8_t, lvl::kCellCount>;

// The headless host with ears: the sound of a cleared level (played once
// the bonus has been counted) or of a lost life ends the attempt by
// unwinding the game tick that caused it.
class PlayerHost : public ui::TestHost {
 public:
  struct AttemptEnded {
    Outcome outcome;
  };
  void PlayEffect(const std::string& path) override;
  std::string endLevelSound, deathSound;
};

class LevelPlayer {
 public:
  // `pictures` is a folder holding the game's pictures (Bricks.bmp...), or
  // empty for the game's plain stand-ins, which block the ball the same way.
  LevelPlayer(const lvl::LevelRecord& level, const std::string& pictures);
  ~LevelPlayer();
  LevelPlayer(const LevelPlayer&) = delete;
  LevelPlayer& operator=(const LevelPlayer&) = delete;

  // Puts the ball on its start and the level as in its file, as a level
  // start does, with the player already pressing Down.
  void Start();

  // One game tick with `in` held. With `timed` the virtual clock runs as the
  // main loop runs it (SpeedDelay apart, events and the bonus timer handled
  // between ticks); without it the clock stands still, which the search
  // needs, since only the bonus depends on time.
  // Cleared or Died leave the moment the attempt ended (the score with its
  // bonus, for a clear); the next Tick starts the level again unless a
  // Restore comes first.
  Outcome Tick(Input in, bool timed = false);

  BallState Ball() const;
  Cells GridCells() const;
  // Whether a brick has come or gone since the last Restore or the last
  // call that answered true: cheaper than comparing GridCells.
  bool GridChanged();
  // Restores a moment of the attempt. The back buffer is brought in line
  // with `cells` by redrawing only the cells that differ.
  void Restore(const BallState& ball, const Cells& cells);

  const Cells& LevelCells() const { return levelCells_; }
  glinto::Game& game() { return *game_; }
  ui::TestHost& host() { return host_; }

 private:
  std::string folder_;
  PlayerHost host_;
  std::unique_ptr<glinto::Game> game_;
  Cells levelCells_{};
  Cells drawn_{};  // what the back buffer shows
  std::array<std::uint8_t, 10 * 12> gridSeen_{};   // the grid as GridChanged last saw it
  std::array<std::uint8_t, 10 * 12> gridDrawn_{};  // the grid when drawn_ was last brought in line
  bool ended_ = false;  // the last tick cleared the level or lost a life
  static constexpr std::int16_t kLives = 100;
  static constexpr std::uint32_t kClockBase = 1000;
};

}  // namespace check
