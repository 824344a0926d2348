#include "game/replay/tape.h"

#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"

#include <algorithm>

namespace glinto::replay {

// ---- Recorder ------------------------------------------------------------------

void Recorder::Begin(const Game& g) {
  const GameState& s = g.s;
  r_ = Recording{};
  r_.setName = g.set.shipped ? std::string() : g.set.name;
  r_.setTitle = g.set.Title();
  r_.lastLevel = std::int16_t(LastLevel(g));
  r_.speedDelay = s.SpeedDelay;
  r_.colouredBall = g.main.chkColor.value;
  r_.practice = s.play.PracticeMode != 0;
  r_.level = s.play.Level;
  r_.lives = s.play.Lives;
  r_.extraLives = s.play.ExtraLives;
  r_.score = s.play.Score;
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

void Recorder::End(const rules::Playfield& p) {
  if (!active_ || ended_) return;
  FlushRepeat();
  r_.claim = GameEnd{p.Score, p.Level, p.Lives, ticks_};
  ended_ = true;
}

void Recorder::Name(const std::string& name, int entry) {
  if (!active_) return;
  r_.name = name;
  r_.entry = std::int16_t(entry);
}

Recording Recorder::Finish(const Game& g, bool closed) {
  if (!ended_) {
    End(g.s.play);
    r_.closed = closed;
    // Closed inside a delay of the game flow: the replay stops at that one.
    r_.closedInDelay = inDelay_ ? delaysSince_ : 0;
  }
  active_ = false;
  return std::move(r_);
}

void NoteGameEnd(Game& g) {
  if (g.recorder) g.recorder->End(g.s.play);
  if (g.player) g.player->End(g.s.play);
}

}  // namespace glinto::replay
