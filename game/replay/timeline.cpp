/*
 * Replays a recording through the rules alone: PlayMove takes the player's next move and applies
 * it, the Timeline constructor plays it all once keeping a copy of game and player every `every`
 * moves, and At plays forward from the nearest copy.
 */
#include "game/replay/timeline.h"

namespace glinto::replay {

bool PlayMove(Player& player, rules::Game& game, const rules::CollisionMask& mask, Move::Kind& last,
              rules::StepResult* result) {
  if (!rules::Running(game)) return false;
  const Move m = player.Next(game);
  last = m.kind;
  rules::StepResult r;
  switch (m.kind) {
    case Move::Kind::Level: r = rules::AnswerLevel(game, m.loaded ? &m.level : nullptr, mask); break;
    case Move::Kind::Step: r = rules::Step(game, m.in, mask); break;
    // Any other kind stops play, with `last` already saying which.
    default: return false;
  }
  player.Played(game, r);
  if (result) *result = r;
  return true;
}

Timeline::Timeline(const Recording& rec, const rules::CollisionMask& mask, std::uint32_t every) : mask_(mask) {
  Moment now{GameAsRecorded(rec), Player(rec), 0};
  rules::BeginGame(now.game);
  kept_.push_back(now);
  Move::Kind last = Move::Kind::Step;
  while (PlayMove(now.player, now.game, mask_, last)) {
    ++now.move;
    if (now.move % every == 0) kept_.push_back(now);
  }
  moves_ = now.move;
  // Step when the player ended; otherwise the kind of the move that stopped play.
  endKind_ = now.player.ended ? Move::Kind::Step : last;
  endClock_ = now.game.LastTick;
}

Timeline::Moment Timeline::At(std::uint64_t move) const {
  move = std::min(move, moves_);
  // The last moment kept at or before it.
  std::size_t lo = 0, hi = kept_.size();
  // kept_[0] is move 0, so lo always stays at a moment at or before `move`.
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    (kept_[mid].move <= move ? lo : hi) = mid;
  }
  Moment m = kept_[lo];
  Move::Kind last = Move::Kind::Step;
  while (m.move < move && PlayMove(m.player, m.game, mask_, last)) ++m.move;
  return m;
}

}  // namespace glinto::replay
