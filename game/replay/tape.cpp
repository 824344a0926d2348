#include "game/replay/tape.h"

#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "game/state/level_sets.h"

#include <algorithm>

namespace glinto::replay {

// ---- Recorder ------------------------------------------------------------------

namespace {
void Leb(std::vector<std::uint8_t>& out, std::uint64_t n) {
  for (;;) {
    const std::uint8_t low = std::uint8_t(n & 0x7F);
    n >>= 7;
    out.push_back(n ? std::uint8_t(low | 0x80) : low);
    if (!n) return;
  }
}
}  // namespace

void Recorder::Begin(const Game& g) {
  const GameState& s = g.s;
  r_ = Recording{};
  r_.rules = s.game.p.RulesVersion;
  r_.setName = g.set.shipped ? std::string() : g.set.name;
  r_.setTitle = g.set.Title();
  r_.lastLevel = std::int16_t(LastLevel(g));
  r_.speedDelay = s.SpeedDelay;
  r_.colouredBall = g.main.chkColor.value;
  r_.practice = s.game.p.PracticeMode != 0;
  r_.level = s.game.p.Level;
  r_.lives = s.game.p.Lives;
  r_.extraLives = s.game.p.ExtraLives;
  r_.score = s.game.p.Score;
  const int first = FirstEntryOfSpeed(s.SpeedDelay);
  for (int i = 0; i < 3; ++i) r_.entriesBefore[std::size_t(i)] = s.HiScoreTable[first + i];
  active_ = true;
  ended_ = false;
  // The clock counts from the game's start: a recording plays from 0.
  clock_ = s.game.LastTick;
  lastBits_ = -1;
  lastAdvance_ = 0;
  repeat_ = 0;
  ticks_ = 0;
  sinceCheck_ = 0;
  starts_ = {};
}

void Recorder::FlushRepeat() {
  if (repeat_ == 0) return;
  r_.stream.push_back(kRepeat);
  Leb(r_.stream, repeat_);
  repeat_ = 0;
}

void Recorder::Step(const rules::StepInput& in, const rules::StepResult& r, const rules::Game& after) {
  // Steps go on being taken down after the end is claimed: the closing wipe
  // and its waits are the game's too, and a replay plays them to its end.
  if (!active_ || !r.acted) return;
  const std::uint8_t bits = ToBits(in.keys);
  const std::uint32_t advance = in.now - clock_;
  clock_ = in.now;
  // Most steps are ticks like the one before, a speed's delay apart: a run
  // costs a few bytes.
  if (bits == lastBits_ && advance == lastAdvance_) {
    ++repeat_;
  } else {
    FlushRepeat();
    r_.stream.push_back(bits);
    Leb(r_.stream, advance);
    lastBits_ = bits;
    lastAdvance_ = advance;
  }
  if (r.ticked && !ended_ && ++sinceCheck_ >= kCheckEveryTicks) {
    sinceCheck_ = 0;
    FlushRepeat();
    const std::uint32_t sum = rules::Checksum(after);
    r_.stream.push_back(kCheck);
    for (int i = 0; i < 4; ++i) r_.stream.push_back(std::uint8_t(sum >> (8 * i)));
    lastBits_ = -1;
  }
  if (r.ticked && !ended_) ++ticks_;
}

void Recorder::Load(int level, const lvl::LevelRecord* rec) {
  if (!active_ || ended_ || level < 0 || level > 0xFF) return;
  LevelBytes lb;
  lb.number = std::uint8_t(level);
  lb.failed = rec == nullptr;
  if (rec) lb.bytes = lvl::Encode(*rec);
  std::uint16_t& starts = starts_[std::size_t(level)];
  lb.from = starts;
  if (starts < 0xFFFF) ++starts;
  // A reading like the one before of the same number needs no place.
  for (auto it = r_.levels.rbegin(); it != r_.levels.rend(); ++it) {
    if (it->number != lb.number) continue;
    if (it->failed == lb.failed && it->bytes == lb.bytes) return;
    break;
  }
  if (r_.levels.size() < 0xFF) r_.levels.push_back(lb);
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
    End(g.s.game.p);
    r_.closed = closed;
  }
  FlushRepeat();
  active_ = false;
  return std::move(r_);
}

void NoteGameEnd(Game& g) {
  if (g.recorder) g.recorder->End(g.s.game.p);
}

}  // namespace glinto::replay
