// One level played by the rules core with the player's Left and Right given
// to every tick. An attempt ends at its first clear or lost life: no other
// level (and no restart) is ever loaded. The player holds Down throughout,
// so the level starts at once and the pause is never pressed.
#pragma once
#include <array>
#include <cstdint>

#include "rules/playfield.h"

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

class LevelPlayer {
 public:
  // `mask`: what the collision pass feels (the brick sheet's solid pixels);
  // `rulesVersion`: the rules it plays by (a way recorded under older rules
  // plays again under them).
  explicit LevelPlayer(const lvl::LevelRecord& level,
                       const rules::CollisionMask& mask = rules::CollisionMask::Standard(),
                       std::uint8_t rulesVersion = rules::kRulesNewest);
  // From a moment of a game between two ticks, the level being played:
  // its cells and ball as they stand. An attempt that ends starts the level
  // again from its file (the playfield's LevelBytes and BallStart).
  LevelPlayer(const rules::Playfield& from, const rules::CollisionMask& mask);

  // Puts the ball on its start and the level as in its file, as a level
  // start does, with the player already pressing Down.
  void Start();

  // One game tick with `in` held. With `timed` the clock runs as the game's
  // main loop runs it at Normal speed (13 ms a tick, the bonus stepping every
  // second of play); without it the clock stands still, which the search
  // needs, since only the bonus depends on time.
  // Cleared or Died leave the moment the attempt ended (the score with its
  // bonus counted, for a clear); the next Tick starts the level again
  // unless a Restore comes first.
  Outcome Tick(Input in, bool timed = false);

  BallState Ball() const;
  Cells GridCells() const;
  // Whether a brick has come or gone since the last Restore or the last
  // call that answered true: cheaper than comparing GridCells.
  bool GridChanged();
  // Restores a moment of the attempt.
  void Restore(const BallState& ball, const Cells& cells);
  // Remembers the moment now, and goes back to it: a plain copy, cheaper
  // than a Restore when several inputs are tried from one moment.
  void Mark();
  void Rewind();

  const Cells& LevelCells() const { return level_.cells; }
  const rules::Playfield& Field() const { return p_; }

 private:
  lvl::LevelRecord level_;
  const rules::CollisionMask& mask_;
  std::uint8_t rulesVersion_;
  rules::Playfield p_;
  rules::Playfield marked_;
  std::array<std::uint8_t, (rules::kColumns + 2) * (rules::kRows + 2)> gridSeen_{};
  std::uint32_t clock_ = 0;     // ms of play since the start key
  std::uint32_t timerDue_ = 0;  // the bonus timer's next step
  bool ended_ = false;          // the last tick cleared the level or lost a life
  static constexpr std::int16_t kLives = 100;
  static constexpr std::uint32_t kTickMs = 13;
  static constexpr std::uint32_t kBonusMs = 1000;
};

}  // namespace check
