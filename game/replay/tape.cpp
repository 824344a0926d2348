#include "game/replay/tape.h"

#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/shell/level_sets.h"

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

// ---- Recorder ------------------------------------------------------------------

void Recorder::Begin(const Game& g) {
  const GameState& s = g.s;
  r_ = Recording{};
  r_.setName = g.set.shipped ? std::string() : g.set.name;
  r_.setTitle = g.set.Title();
  r_.lastLevel = std::int16_t(LastLevel(g));
  r_.speedDelay = s.SpeedDelay;
  r_.colouredBall = g.main.chkColor.value;
  r_.practice = s.PracticeMode != 0;
  r_.level = s.Level;
  r_.lives = s.Lives;
  r_.extraLives = s.ExtraLives;
  r_.score = s.Score;
  const int first = FirstEntryOfSpeed(s.SpeedDelay);
  for (int i = 0; i < 3; ++i) r_.entriesBefore[std::size_t(i)] = s.HiScoreTable[first + i];
  active_ = true;
  ended_ = false;
  last_ = -1;
  repeat_ = 0;
  ticks_ = 0;
  delaysSince_ = 0;
  inDelay_ = false;
}

void Recorder::FlushRepeat() {
  if (repeat_ == 0) return;
  r_.stream.push_back(kRepeat);
  for (std::uint64_t n = repeat_;;) {
    const std::uint8_t low = std::uint8_t(n & 0x7F);
    n >>= 7;
    r_.stream.push_back(n ? std::uint8_t(low | 0x80) : low);
    if (!n) break;
  }
  repeat_ = 0;
}

void Recorder::Op(std::uint8_t op) {
  FlushRepeat();
  r_.stream.push_back(op);
  delaysSince_ = 0;
}

void Recorder::Tick(const TickInput& in) {
  if (!active_ || ended_) return;
  ++ticks_;
  const std::uint8_t bits = ToBits(in);
  delaysSince_ = 0;
  // Most ticks repeat the one before: a run costs a few bytes.
  if (bits == last_) {
    ++repeat_;
    return;
  }
  Op(bits);
  last_ = bits;
}

void Recorder::WaitEnd(const TickInput& in) {
  if (!active_ || ended_) return;
  Op(kWaitEnd);
  r_.stream.push_back(ToBits(in));
  last_ = -1;
}

void Recorder::Timer() {
  if (!active_ || ended_) return;
  Op(kTimer);
  last_ = -1;
}

void Recorder::Load(int level, const lvl::LevelRecord* rec) {
  if (!active_ || ended_) return;
  std::uint8_t index = kLoadFailed;
  if (rec) {
    LevelBytes lb;
    lb.number = std::uint8_t(level);
    lb.bytes = lvl::Encode(*rec);
    std::size_t i = 0;
    while (i < r_.levels.size() && !(r_.levels[i] == lb)) ++i;
    // At most one level a number, unless a file changes in the middle of a
    // game; a file past the record's reach is not kept.
    if (i == r_.levels.size() && i < kLoadFailed) r_.levels.push_back(lb);
    if (i < kLoadFailed) index = std::uint8_t(i);
  }
  Op(kLoad);
  r_.stream.push_back(std::uint8_t(level));
  r_.stream.push_back(index);
  last_ = -1;
}

void Recorder::DelayBegins() {
  if (!active_ || ended_) return;
  ++delaysSince_;
  inDelay_ = true;
}

void Recorder::End(const Game& g) {
  if (!active_ || ended_) return;
  FlushRepeat();
  r_.claim = GameEnd{g.s.Score, g.s.Level, g.s.Lives, ticks_};
  ended_ = true;
}

void Recorder::Name(const std::string& name, int entry) {
  if (!active_) return;
  r_.name = name;
  r_.entry = std::int16_t(entry);
}

Recording Recorder::Finish(const Game& g, bool closed) {
  if (!ended_) {
    End(g);
    r_.closed = closed;
    // Closed inside a delay of the game flow: the replay stops at that one.
    r_.closedInDelay = inDelay_ ? delaysSince_ : 0;
  }
  active_ = false;
  return std::move(r_);
}

// ---- Player --------------------------------------------------------------------

void Player::FireTimers(Game& g) {
  while (repeat_ == 0 && at_ < rec.stream.size() && rec.stream[at_] == kTimer) {
    ++at_;
    ticksSinceStep_ = 0;
    TimerBonus_Timer(g);
  }
}

void Player::CountTick(const Game& g) {
  ++ticks;
  delays_ = 0;
  // The bonus timer steps every second of play by the clock, and a tick
  // comes no sooner than the speed's delay after the one before: while the
  // bar runs, a step is due within 1000 / delay ticks. A quarter more (and
  // two for the rounding) leaves room for a busy machine; a recording whose
  // steps were taken out, claiming a bonus its game never kept, needs twice
  // as many.
  const std::uint32_t perSecond = 1000u / std::uint32_t(std::max<int>(g.s.SpeedDelay, 1));
  if (!g.main.TimerBonus.Enabled()) {
    ticksSinceStep_ = 0;
  } else if (++ticksSinceStep_ > perSecond + perSecond / 4 + 2u) {
    throw OutOfStep{"the bonus timer stopped stepping while the level was played"};
  }
}

TickInput Player::Tick(Game& g) {
  FireTimers(g);
  if (repeat_ > 0) {
    --repeat_;
    CountTick(g);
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
    return Tick(g);
  }
  if (op >= 0x80) throw OutOfStep{"a tick where the recording holds another record"};
  ++at_;
  last_ = op;
  CountTick(g);
  return FromBits(op);
}

TickInput Player::WaitEnd(Game& g) {
  FireTimers(g);
  if (Exhausted()) throw EndOfRecording{};
  if (repeat_ > 0 || rec.stream[at_] != kWaitEnd) throw OutOfStep{"a wait for a key where the recording has none"};
  const TickInput in = FromBits(rec.stream[at_ + 1]);
  at_ += 2;
  delays_ = 0;
  ticksSinceStep_ = 0;  // the game may start the timer afresh after a wait
  return in;
}

bool Player::Load(Game& g, int level, lvl::LevelRecord& out) {
  FireTimers(g);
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

void Player::End(const Game& g) {
  if (ended) return;
  end_ = GameEnd{g.s.Score, g.s.Level, g.s.Lives, ticks};
  ended = true;
}

GameEnd Player::Reached(const Game& g) const {
  return ended ? end_ : GameEnd{g.s.Score, g.s.Level, g.s.Lives, ticks};
}

void NoteGameEnd(Game& g) {
  if (g.recorder) g.recorder->End(g);
  if (g.player) g.player->End(g);
}

}  // namespace glinto::replay
