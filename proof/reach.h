// Bricks no ball can ever take, found without searching the cells: the
// ball is played by the rules core tick by tick, but the cells are not
// followed. Each tick is played once for every way the bricks near the ball
// that could be gone by then may stand (there or gone), so the balls reached
// are all those of any real attempt and more. A colour brick or gem that no
// such tick ever takes cannot be taken in any attempt: the level cannot be
// cleared, and the full search need not try every order of the other
// bricks to find that out.
#pragma once
#include <cstddef>
#include <functional>

#include "rules/collision_mask.h"
#include "rules/playfield.h"

namespace check {

struct Untouched {
  // A colour brick or gem (its cell) that no attempt from the playfield can
  // take; -1 when every one may be taken, or the play stopped at its limit
  // (then nothing is proven).
  int cell = -1;
  // The ball never takes that brick's colour (a colour brick only).
  bool colourNeverTaken = false;
  std::size_t states = 0;  // balls reached
  bool limited = false;    // stopped at maxStates
};

// From the playfield between two ticks, the ball where it is, any input
// first, each input held at least `hold` ticks (the last one may be cut
// short: a brick taken half way counts). What no attempt at that pace
// takes, none at a slower pace takes either. Gives up past `maxStates`
// balls, or when `stop`, asked now and then, says so (a cancel, a clock).
Untouched FindUntouched(const rules::Playfield& from, const rules::CollisionMask& mask, int hold,
                        std::size_t maxStates, const std::function<bool()>& stop = {});

}  // namespace check
