#include "game/replay/player.h"

#include <algorithm>
#include <cstdio>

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

rules::Game GameAsRecorded(const Recording& rec) {
  rules::Game g;
  rules::Playfield& p = g.p;
  p.RulesVersion = rec.rules;
  // The first recordings' timer ran beside the game: they hold its steps.
  // Later ones step it by the game's clock, which they hold.
  g.timer = rec.version == kVersion1 ? rules::TimerSource::Recorded : rules::TimerSource::Clock;
  g.LastTick = 0;
  g.SpeedDelay = rec.speedDelay;
  g.LastLevel = rec.lastLevel;
  p.PracticeMode = rec.practice ? -1 : 0;
  p.Level = rec.level;
  p.Lives = rec.lives;
  p.ExtraLives = rec.extraLives;
  p.Score = rec.score;
  // The best of the speed's group, which the recording carries.
  p.HiScore = rec.entriesBefore[0].score;
  return g;
}

std::uint16_t Player::TakeTimers() {
  std::uint16_t n = 0;
  while (repeat_ == 0 && at_ < rec.stream.size() && rec.stream[at_] == kTimer && n < 0xFFFF) {
    ++at_;
    ++n;
  }
  if (n) ticksSinceStep_ = 0;
  return n;
}

Move Player::Out(std::string reason) {
  Move m;
  m.kind = Move::Kind::OutOfStep;
  m.why = why = std::move(reason);
  return m;
}

Move Player::RanOut() const {
  Move m;
  m.kind = Move::Kind::RanOut;
  return m;
}

Move Player::TickMove(const rules::Game& g) {
  Move m;
  m.in.timerSteps = TakeTimers();
  // The clock of a first-version recording is made up: each tick as soon
  // as the speed allows, the timer's steps where the recording holds them.
  clock_ = std::max<std::uint32_t>(clock_, g.LastTick + std::uint32_t(std::max<int>(g.SpeedDelay, 0)));
  m.in.now = clock_;
  if (repeat_ == 0) {
    if (at_ >= rec.stream.size()) return RanOut();
    const std::uint8_t op = rec.stream[at_];
    if (op == kRepeat) {
      ++at_;
      std::uint64_t count = 0;
      for (int shift = 0; at_ < rec.stream.size() && shift < 64; shift += 7) {
        const std::uint8_t b = rec.stream[at_++];
        count |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      repeat_ = count;
      if (repeat_ == 0) return TickMove(g);
      --repeat_;
    } else if (op >= 0x80) {
      return Out("a tick where the recording holds another record");
    } else {
      ++at_;
      last_ = op;
    }
  } else {
    --repeat_;
  }
  m.in.keys = FromBits(last_);
  // The bonus timer steps every second of play by the clock, and a tick
  // comes no sooner than the speed's delay after the one before: while the
  // bar runs, a step is due within 1000 / delay ticks. A quarter more (and
  // two for the rounding) leaves room for a busy machine; a recording whose
  // steps were taken out, claiming a bonus its game never kept, needs twice
  // as many.
  const std::uint32_t perSecond = 1000u / std::uint32_t(std::max<int>(rec.speedDelay, 1));
  if (!g.p.BonusRunning && m.in.timerSteps == 0) ticksSinceStep_ = 0;
  else if (++ticksSinceStep_ > perSecond + perSecond / 4 + 2u)
    return Out("the bonus timer stopped stepping while the level was played");
  delays_ = 0;
  return m;
}

namespace {
bool ReadLeb(const std::vector<std::uint8_t>& st, std::size_t& i, std::uint64_t& out) {
  out = 0;
  for (int shift = 0; i < st.size() && shift < 64; shift += 7) {
    const std::uint8_t b = st[i++];
    out |= std::uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}
}  // namespace

Move Player::NextOfVersion2(const rules::Game& g) {
  if (g.phase == rules::Phase::NeedLevel) {
    // The level's bytes as the game first read them; none: it could not be.
    // The reading this start had: the last one of its number read at or
    // before it.
    Move m;
    m.kind = Move::Kind::Level;
    const int n = g.p.Level;
    const std::uint16_t start = n >= 0 && n < 256 ? starts_[std::size_t(n)]++ : 0;
    const LevelBytes* found = nullptr;
    for (const LevelBytes& l : rec.levels)
      if (l.number == n && l.from <= start) found = &l;
    if (found && !found->failed) {
      m.loaded = true;
      m.level = lvl::Decode(found->bytes);
    }
    return m;
  }
  const std::vector<std::uint8_t>& st = rec.stream;
  while (repeat_ == 0) {
    if (at_ >= st.size()) return RanOut();
    const std::uint8_t op = st[at_++];
    if (op == kCheck) {
      if (at_ + 4 > st.size()) return RanOut();
      std::uint32_t sum = 0;
      for (int i = 0; i < 4; ++i) sum |= std::uint32_t(st[at_ + std::size_t(i)]) << (8 * i);
      at_ += 4;
      if (sum != rules::Checksum(g)) {
        char when[32];
        std::snprintf(when, sizeof when, "%.1f", double(checkedAt_) / 1000.0);
        return Out(std::string("differs from ") + when + " s of play, level " + std::to_string(g.p.Level));
      }
      checkedAt_ = clock_;
      continue;
    }
    if (op == kRepeat) {
      if (!ReadLeb(st, at_, repeat_)) return RanOut();
      if (repeat_ == 0) continue;
      break;
    }
    if (op >= 0x80) return Out("an unknown record");
    std::uint64_t advance = 0;
    if (!ReadLeb(st, at_, advance)) return RanOut();
    last_ = op;
    lastAdvance_ = std::uint32_t(advance);
    repeat_ = 1;
  }
  --repeat_;
  clock_ += lastAdvance_;
  Move m;
  m.in.keys = FromBits(last_);
  m.in.now = clock_;
  return m;
}

Move Player::Next(const rules::Game& g) {
  using rules::Phase;
  if (rec.version != kVersion1) return NextOfVersion2(g);
  if (g.phase == Phase::Playing) return TickMove(g);
  // Timer steps recorded before a level start or a wait's end come first.
  if (const std::uint16_t n = TakeTimers()) {
    Move m;
    m.in.now = clock_;
    m.in.timerSteps = n;
    return m;
  }
  switch (g.phase) {
    case Phase::Waiting: {
      ++delays_;
      if (rec.closed && rec.closedInDelay != 0 && Exhausted() && delays_ == rec.closedInDelay) return RanOut();
      clock_ = g.WaitUntil;
      Move m;
      m.in.now = clock_;
      return m;
    }
    case Phase::StartWait:
    case Phase::Paused: {
      if (Exhausted()) return RanOut();
      if (repeat_ > 0 || rec.stream[at_] != kWaitEnd || at_ + 1 >= rec.stream.size())
        return Out("a wait for a key where the recording has none");
      Move m;
      m.in.keys = FromBits(rec.stream[at_ + 1]);
      m.in.now = clock_;
      at_ += 2;
      delays_ = 0;
      ticksSinceStep_ = 0;  // the game may start the timer afresh after a wait
      return m;
    }
    case Phase::NeedLevel: {
      if (Exhausted()) return RanOut();
      if (repeat_ > 0 || rec.stream[at_] != kLoad || at_ + 2 >= rec.stream.size())
        return Out("a level start where the recording has none");
      if (rec.stream[at_ + 1] != g.p.Level)
        return Out("level " + std::to_string(g.p.Level) + " started where the recording has level " +
                   std::to_string(rec.stream[at_ + 1]));
      const std::uint8_t index = rec.stream[at_ + 2];
      at_ += 3;
      delays_ = 0;
      ticksSinceStep_ = 0;  // a level start starts the timer afresh
      Move m;
      m.kind = Move::Kind::Level;
      m.loaded = index != kLoadFailed && index < rec.levels.size();
      if (m.loaded) m.level = lvl::Decode(rec.levels[index].bytes);
      return m;
    }
    default:
      return RanOut();
  }
}

void Player::Played(const rules::Game& g, const rules::StepResult& r) {
  if (r.ticked) ++ticks;
  if (r.gameEnding || r.ending == rules::Ending::LoadFailed) {
    if (!ended) end_ = GameEnd{g.p.Score, g.p.Level, g.p.Lives, ticks};
    ended = true;
  }
}

GameEnd Player::Reached(const rules::Playfield& p) const {
  return ended ? end_ : GameEnd{p.Score, p.Level, p.Lives, ticks};
}

}  // namespace glinto::replay
