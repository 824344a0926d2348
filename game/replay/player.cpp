#include "game/replay/player.h"

#include <algorithm>

namespace glinto::replay {

TickInput FromBits(std::uint8_t b) {
  TickInput in;
  in.left = b & 1;
  in.right = b & 2;
  in.pause = b & 4;
  in.go = b & 8;
  in.restart = b & 16;
  in.quit = b & 32;
  in.focusLost = b & 64;
  return in;
}

std::uint8_t ToBits(const TickInput& in) {
  return SampleBits(in.left, in.right, in.pause, in.go, in.restart, in.quit, in.focusLost);
}

void Player::FireTimers(rules::Playfield& p) {
  while (repeat_ == 0 && at_ < rec.stream.size() && rec.stream[at_] == kTimer) {
    ++at_;
    ticksSinceStep_ = 0;
    rules::TimerBonus_Timer(p);
  }
}

void Player::CountTick(const rules::Playfield& p) {
  ++ticks;
  delays_ = 0;
  // The bonus timer steps every second of play by the clock, and a tick
  // comes no sooner than the speed's delay after the one before: while the
  // bar runs, a step is due within 1000 / delay ticks. A quarter more (and
  // two for the rounding) leaves room for a busy machine; a recording whose
  // steps were taken out, claiming a bonus its game never kept, needs twice
  // as many.
  const std::uint32_t perSecond = 1000u / std::uint32_t(std::max<int>(rec.speedDelay, 1));
  if (!p.BonusRunning) {
    ticksSinceStep_ = 0;
  } else if (++ticksSinceStep_ > perSecond + perSecond / 4 + 2u) {
    throw OutOfStep{"the bonus timer stopped stepping while the level was played"};
  }
}

TickInput Player::Tick(rules::Playfield& p) {
  FireTimers(p);
  if (repeat_ > 0) {
    --repeat_;
    CountTick(p);
    return FromBits(last_);
  }
  if (at_ >= rec.stream.size()) throw EndOfRecording{};
  const std::uint8_t op = rec.stream[at_];
  if (op == kRepeat) {
    ++at_;
    std::uint64_t count = 0;
    for (int shift = 0; at_ < rec.stream.size(); shift += 7) {
      const std::uint8_t b = rec.stream[at_++];
      count |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    repeat_ = count;
    return Tick(p);
  }
  if (op >= 0x80) throw OutOfStep{"a tick where the recording holds another record"};
  ++at_;
  last_ = op;
  CountTick(p);
  return FromBits(op);
}

TickInput Player::WaitEnd(rules::Playfield& p) {
  FireTimers(p);
  if (Exhausted()) throw EndOfRecording{};
  if (repeat_ > 0 || rec.stream[at_] != kWaitEnd) throw OutOfStep{"a wait for a key where the recording has none"};
  const TickInput in = FromBits(rec.stream[at_ + 1]);
  at_ += 2;
  delays_ = 0;
  ticksSinceStep_ = 0;  // the game may start the timer afresh after a wait
  return in;
}

bool Player::Load(rules::Playfield& p, int level, lvl::LevelRecord& out) {
  FireTimers(p);
  if (Exhausted()) throw EndOfRecording{};
  if (repeat_ > 0 || rec.stream[at_] != kLoad) throw OutOfStep{"a level start where the recording has none"};
  if (rec.stream[at_ + 1] != level)
    throw OutOfStep{"level " + std::to_string(level) + " started where the recording has level " +
                    std::to_string(rec.stream[at_ + 1])};
  const std::uint8_t index = rec.stream[at_ + 2];
  at_ += 3;
  delays_ = 0;
  ticksSinceStep_ = 0;  // a level start starts the timer afresh
  if (index == kLoadFailed) return false;
  out = lvl::Decode(rec.levels[index].bytes);
  return true;
}

void Player::Delay() {
  ++delays_;
  if (rec.closed && rec.closedInDelay != 0 && Exhausted() && delays_ == rec.closedInDelay) throw EndOfRecording{};
}

void Player::End(const rules::Playfield& p) {
  if (ended) return;
  end_ = GameEnd{p.Score, p.Level, p.Lives, ticks};
  ended = true;
}

GameEnd Player::Reached(const rules::Playfield& p) const {
  return ended ? end_ : GameEnd{p.Score, p.Level, p.Lives, ticks};
}

}  // namespace glinto::replay
