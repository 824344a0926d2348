// Any moment of a recording at once: the recording is played through once
// from its start by the rules alone, keeping the game and the player's
// place every so many steps; a moment is reached from the nearest one kept
// before it. Watching with seeking, taking over from a moment and racing a
// run stand on it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/replay/player.h"
#include "rules/collision_mask.h"
#include "rules/game.h"

namespace glinto::replay {

class Timeline {
 public:
  // `every`: the moves between two moments kept.
  Timeline(const Recording& rec, const rules::CollisionMask& mask, std::uint32_t every = 4096);

  // A moment: the game after `move` moves of the recording, and the player
  // ready to give the next.
  struct Moment {
    rules::Game game;
    Player player;
    std::uint64_t move = 0;
  };
  // The moves of the whole recording, and how it ended.
  std::uint64_t Moves() const { return moves_; }
  Move::Kind EndKind() const { return endKind_; }
  // The moment after `move` moves (the last one when past the end).
  Moment At(std::uint64_t move) const;
  // The game's clock at the end, for a moment to be found by time.
  std::uint32_t EndClock() const { return endClock_; }
  // What the moments kept take in memory.
  std::size_t KeptBytes() const { return kept_.size() * sizeof(Moment); }

 private:
  const rules::CollisionMask& mask_;
  std::vector<Moment> kept_;
  std::uint64_t moves_ = 0;
  std::uint32_t endClock_ = 0;
  Move::Kind endKind_ = Move::Kind::RanOut;
};

// Applies one move of the player to the game: false when the recording has
// no more (ended, ran out, or out of step: `last` says which).
bool PlayMove(Player& player, rules::Game& game, const rules::CollisionMask& mask, Move::Kind& last,
              rules::StepResult* result = nullptr);

}  // namespace glinto::replay
