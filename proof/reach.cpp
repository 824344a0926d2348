#include "proof/reach.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace check {

namespace {

using Cells = std::array<std::uint8_t, lvl::kCellCount>;

bool IsColour(std::uint8_t c) { return c >= lvl::kWhite && c <= lvl::kBlue; }

// Counts no tick can bring to zero: no "cleared" stops a relaxed tick half
// way, and gems bounce while colour bricks are left.
constexpr std::int16_t kMany = 1000;

// What is followed of an attempt: the ball, whether its colour bricks are
// all gone (gems can go only then), and of the cells only those its probes
// read last tick: which of them that could have gone are known to stand or
// to be gone. A cell that leaves that window is forgotten; when it comes
// back into it, it is tried both ways.
struct Ball {
  std::int16_t x = 0, y = 0, dy = 0, stepX = 0, pushDX = 0, pushTicks = 0, colour = 0;
  bool key = false;
  bool noBricks = false;
  std::uint8_t known = 0, gone = 0;  // bit j: the j-th cell of the window (see Window)
  // At a pace above 1: the input held (kNoInput: none yet, any may come)
  // and for how many ticks, counted up to the pace.
  std::uint8_t input = 0, run = 0;
};

constexpr std::uint8_t kNoInput = 3;
constexpr int kRunShift = 41;
constexpr std::uint64_t kRunBits = 255ull << kRunShift;

// 38 bits and a mark, so that no key is 0; false for a ball the key cannot
// hold (then nothing can be proven).
bool Pack(const Ball& b, std::uint64_t& k) {
  if (b.x < -256 || b.x >= 768 || b.y < -256 || b.y >= 768) return false;
  if ((b.dy != 2 && b.dy != -2) || (b.stepX != 2 && b.stepX != -2)) return false;
  if (b.pushTicks < 0 || b.pushTicks > 3 || (b.pushTicks != 0 && b.pushDX != 2 && b.pushDX != -2)) return false;
  if (b.colour < 0 || b.colour > 7) return false;
  k = 1ull << 63;
  k |= std::uint64_t(b.run) << kRunShift;
  k |= std::uint64_t(b.input & 3) << 38;
  k |= std::uint64_t(b.known & 15) << 34;
  k |= std::uint64_t(b.gone & b.known & 15) << 30;
  k |= std::uint64_t(b.x + 256) << 20;
  k |= std::uint64_t(b.y + 256) << 10;
  k |= std::uint64_t(b.dy > 0) << 9;
  k |= std::uint64_t(b.stepX < 0) << 8;
  k |= std::uint64_t(b.pushTicks) << 6;
  // Without a push running its direction is never read.
  k |= std::uint64_t(b.pushTicks != 0 && b.pushDX > 0) << 5;
  k |= std::uint64_t(b.colour) << 2;
  k |= std::uint64_t(b.key) << 1;
  k |= std::uint64_t(b.noBricks);
  return true;
}

Ball Unpack(std::uint64_t k) {
  Ball b;
  b.run = std::uint8_t((k & kRunBits) >> kRunShift);
  b.input = std::uint8_t((k >> 38) & 3);
  b.known = std::uint8_t((k >> 34) & 15);
  b.gone = std::uint8_t((k >> 30) & 15);
  b.x = std::int16_t(int((k >> 20) & 1023) - 256);
  b.y = std::int16_t(int((k >> 10) & 1023) - 256);
  b.dy = (k >> 9) & 1 ? 2 : -2;
  b.stepX = (k >> 8) & 1 ? -2 : 2;
  b.pushTicks = std::int16_t((k >> 6) & 3);
  b.pushDX = (k >> 5) & 1 ? 2 : -2;
  b.colour = std::int16_t((k >> 2) & 7);
  b.key = (k >> 1) & 1;
  b.noBricks = k & 1;
  return b;
}

// Open addressing over the keys; 0 marks a free slot. A ball reached
// again with its input held longer can do all it could before and more: it
// takes the place of the one kept and counts as new; held for less, it
// does not.
class Seen {
 public:
  Seen() : slots_(std::size_t(1) << 14, 0) {}
  bool Insert(std::uint64_t k) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    return Place(slots_, k);
  }
  std::size_t size() const { return count_; }
  std::size_t bytes() const { return slots_.capacity() * sizeof(std::uint64_t); }

 private:
  // True when the key is new (then counted) or held longer than before.
  bool Place(std::vector<std::uint64_t>& slots, std::uint64_t k, bool count = true) {
    const std::size_t mask = slots.size() - 1;
    std::uint64_t h = (k & ~kRunBits) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
    for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
      const std::uint64_t there = slots[i];
      if (there == 0) {
        slots[i] = k;
        count_ += count;
        return true;
      }
      if ((there & ~kRunBits) == (k & ~kRunBits)) {
        if ((there & kRunBits) >= (k & kRunBits)) return false;
        slots[i] = k;
        return true;
      }
    }
  }
  void Grow() {
    std::vector<std::uint64_t> bigger(slots_.size() * 2, 0);
    for (std::uint64_t k : slots_)
      if (k) Place(bigger, k, false);
    slots_.swap(bigger);
  }
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

// The cells the collision pass of a tick reads with the ball at (x, y)
// after its steps: its probes lie up to 2 pixels round the ball's 10 x 10
// box (a pixel left of or above the playfield reads as column or row 0, as
// the pass reads it; past the right wall or the floor lies the border,
// always empty). Two columns and two rows at most, in a fixed order.
struct Window {
  std::array<int, 4> cells{};
  int size = 0;
  Window(int x, int y) {
    const int c0 = std::max(0, (x - 2) / rules::kCellWidth);
    const int c1 = std::min(lvl::kColumns - 1, (x + 10) / rules::kCellWidth);
    const int r0 = std::max(0, (y - 2) / rules::kCellHeight);
    const int r1 = std::min(lvl::kRows - 1, (y + 10) / rules::kCellHeight);
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r) cells[std::size_t(size++)] = c + lvl::kColumns * r;
  }
  int Find(int cell) const {
    for (int j = 0; j < size; ++j)
      if (cells[std::size_t(j)] == cell) return j;
    return -1;
  }
};

// Heights of the ball at which none of its probes reads a cell: above the
// top, the pixels at -16 and above belong to the border row (a pixel from
// -15 to -1 reads as row 0); below, the pixels from 160 on are the border.
constexpr int kOutAbove = -26, kOutBelow = 162;
// Where across a ball can be: a push carries it a little past a side wall.
constexpr int kAcrossFrom = -24, kAcrossTo = rules::kFieldWidth + 14;

void SetBall(rules::Playfield& p, const Ball& b) {
  p.BallX = b.x;
  p.BallY = b.y;
  p.BallDY = b.dy;
  p.BallStepX = b.stepX;
  p.PushDX = b.pushDX;
  p.PushTicks = b.pushTicks;
  p.BallColour = b.colour;
  p.Key = b.key;
}

void SetCell(rules::Playfield& p, int i, std::uint8_t code) {
  p.SetGrid(i % lvl::kColumns, i / lvl::kColumns, code);
  p.Drawn[std::size_t(i)] = code;
}

}  // namespace

Untouched FindUntouched(const rules::Playfield& from, const rules::CollisionMask& mask, int hold,
                        std::size_t maxStates, const std::function<bool()>& stop) {
  Untouched out;
  hold = std::clamp(hold, 1, 255);
  // The cells as they stand at the start, and as they stand once every
  // colour brick is gone.
  Cells withBricks{}, noBricks{};
  int bricks = 0, gems = 0;
  for (int i = 0; i < lvl::kCellCount; ++i) {
    const std::uint8_t code = from.Grid(i % lvl::kColumns, i / lvl::kColumns);
    withBricks[std::size_t(i)] = code;
    noBricks[std::size_t(i)] = IsColour(code) ? std::uint8_t(lvl::kEmpty) : code;
    bricks += IsColour(code);
    gems += code == lvl::kGem;
  }
  // Bricks that may be gone by some tick: any colour brick, key, lock or
  // arrow (a death brick ends the attempt when touched, a stone or a
  // selector never goes), and the gems once no colour brick is left.
  auto mayGo = [](std::uint8_t code, bool none) {
    return code == lvl::kKey || code == lvl::kLock || code == lvl::kArrow || (!none && IsColour(code)) ||
           (none && code == lvl::kGem);
  };

  rules::Playfield p = from;
  rules::Playfield open = from;  // no cells at all: where a tick's steps take the ball
  for (int i = 0; i < lvl::kCellCount; ++i) SetCell(open, i, lvl::kEmpty);
  p.Resume = 0;
  open.Resume = 0;
  p.PracticeMode = 0;
  open.PracticeMode = 0;

  std::array<bool, lvl::kCellCount> taken{};
  std::uint8_t colours = 0;
  Seen seen;
  std::vector<std::uint64_t> todo;
  // Only what may change is worth knowing: the rest is the same for all.
  auto note = [&](Ball b) {
    const Window w(b.x, b.y);
    std::uint8_t matters = 0;
    for (int j = 0; j < w.size; ++j)
      if (mayGo((b.noBricks ? noBricks : withBricks)[std::size_t(w.cells[std::size_t(j)])], b.noBricks))
        matters = std::uint8_t(matters | (1u << j));
    b.known &= matters;
    b.gone &= b.known;
    std::uint64_t k;
    if (!Pack(b, k)) {
      out.limited = true;
      return;
    }
    colours = std::uint8_t(colours | (1u << (b.colour & 7)));
    if (seen.Insert(k)) todo.push_back(k);
  };
  // A ball that has left through the top or the floor going on outwards
  // (a bounce turned back can throw it out) goes round the 16-bit heights
  // and comes back through the other side; meanwhile no probe reads a
  // cell, so nothing but its steering changes. It comes back at the first
  // height where a probe can read a cell again, anywhere across, with any
  // push, knowing nothing of the cells there: those balls stand for it.
  auto reach = [&](Ball b) {
    const bool outTop = b.y <= kOutAbove && b.dy < 0, outFloor = b.y >= kOutBelow && b.dy > 0;
    if (!outTop && !outFloor) {
      note(b);
      return;
    }
    // The way round takes thousands of ticks: by then the player may
    // hold any input, long enough to change it.
    b.y = std::int16_t(outTop ? kOutBelow - 2 : kOutAbove + 2);
    b.known = b.gone = 0;
    for (int input = 0; input < (hold > 1 ? 3 : 1); ++input) {
      b.input = std::uint8_t(input);
      b.run = std::uint8_t(hold > 1 ? hold : 0);
      for (int x = kAcrossFrom; x <= kAcrossTo; ++x) {
        b.x = std::int16_t(x);
        b.pushTicks = 0;
        note(b);
        for (std::int16_t ticks = 1; ticks <= 3; ++ticks)
          for (std::int16_t dx : {std::int16_t(-2), std::int16_t(2)}) {
            b.pushTicks = ticks;
            b.pushDX = dx;
            note(b);
          }
      }
    }
  };
  {
    // At the start every cell is known.
    Ball start{from.BallX, from.BallY, from.BallDY, from.BallStepX, from.PushDX, from.PushTicks,
               from.BallColour, from.Key, bricks == 0};
    const Window w(start.x, start.y);
    start.known = std::uint8_t((1u << w.size) - 1);
    // Any input may come first.
    start.input = hold > 1 ? kNoInput : 0;
    reach(start);
  }

  const rules::TickInput inputs[3] = {{false, false, false, true}, {true, false, false, true},
                                      {false, true, false, true}};
  const Cells* cellsNow = &withBricks;
  std::array<std::uint8_t, 4> before{};
  std::size_t polls = 0;
  while (!todo.empty() && !out.limited) {
    if (seen.size() > maxStates || (stop && (++polls & 4095) == 0 && stop())) {
      out.limited = true;
      break;
    }
    const Ball b = Unpack(todo.back());
    todo.pop_back();
    const Cells& base = b.noBricks ? noBricks : withBricks;
    if (cellsNow != &base) {
      for (int i = 0; i < lvl::kCellCount; ++i) SetCell(p, i, base[std::size_t(i)]);
      cellsNow = &base;
    }
    const Window was(b.x, b.y);
    for (int input = 0; input < 3; ++input) {
      // At a pace, an input held for less than the pace goes on.
      if (hold > 1 && b.input != kNoInput && b.run < hold && input != b.input) continue;
      const rules::TickInput& in = inputs[input];
      // The steps move the ball whatever the cells.
      SetBall(open, b);
      rules::GameTick(open, in, rules::CollisionMask::Standard());
      const Window w(open.BallX, open.BallY);
      // The cells of the window that may be gone and are not known: tried
      // both ways.
      std::array<int, 4> unknown{};
      int unknownCount = 0;
      std::uint8_t goneKnown = 0;
      for (int j = 0; j < w.size; ++j) {
        const int cell = w.cells[std::size_t(j)];
        if (!mayGo(base[std::size_t(cell)], b.noBricks)) continue;
        const int there = was.Find(cell);
        if (there >= 0 && (b.known >> there & 1)) goneKnown = std::uint8_t(goneKnown | ((b.gone >> there & 1) << j));
        else unknown[std::size_t(unknownCount++)] = j;
      }
      for (int guess = 0; guess < (1 << unknownCount); ++guess) {
        std::uint8_t gone = goneKnown;
        for (int u = 0; u < unknownCount; ++u)
          if (guess >> u & 1) gone = std::uint8_t(gone | (1u << unknown[std::size_t(u)]));
        // One tick from `b` on the window's cells as guessed, `left` colour
        // bricks counted; notes what it takes, even when a life is lost
        // later in the tick (a real one may have stopped at the clear).
        auto tick = [&](std::int16_t left, Ball& after) {
          for (int j = 0; j < w.size; ++j) {
            const int cell = w.cells[std::size_t(j)];
            const std::uint8_t code = gone >> j & 1 ? std::uint8_t(lvl::kEmpty) : base[std::size_t(cell)];
            SetCell(p, cell, code);
            before[std::size_t(j)] = code;
          }
          SetBall(p, b);
          p.BricksLeft = left;
          p.FinalBricksLeft = kMany;
          p.Score = 0;
          p.ExtraLives = 0;
          p.Lives = 100;
          const rules::Events ev = rules::GameTick(p, in, mask);
          after = b;
          if (hold > 1) {
            after.run = std::uint8_t(input == b.input ? std::min(b.run + 1, hold) : 1);
            after.input = std::uint8_t(input);
          }
          after.known = std::uint8_t((1u << w.size) - 1);
          after.gone = 0;
          for (int j = 0; j < w.size; ++j) {
            const int cell = w.cells[std::size_t(j)];
            const bool now = p.Grid(cell % lvl::kColumns, cell / lvl::kColumns) != lvl::kEmpty;
            if (before[std::size_t(j)] != lvl::kEmpty && !now) taken[std::size_t(cell)] = true;
            if (!now && base[std::size_t(cell)] != lvl::kEmpty) after.gone = std::uint8_t(after.gone | (1u << j));
            SetCell(p, cell, base[std::size_t(cell)]);
          }
          colours = std::uint8_t(colours | (1u << (p.BallColour & 7)));
          if (ev.Stopped() && ev.back().what == rules::What::LifeLost) return false;
          after.x = p.BallX;
          after.y = p.BallY;
          after.dy = p.BallDY;
          after.stepX = p.BallStepX;
          after.pushDX = p.PushDX;
          after.pushTicks = p.PushTicks;
          after.colour = p.BallColour;
          after.key = p.Key;
          return true;
        };
        Ball after;
        const std::int16_t left = b.noBricks ? 0 : kMany;
        if (tick(left, after)) reach(after);
        const int removed = left - p.BricksLeft;
        // The bricks this tick took may have been the last ones (a tick
        // takes one brick a probe group at most, three groups): played
        // again with just so many left, the gems may go later in the tick,
        // and the ball goes on with no colour brick left.
        if (gems == 0 || b.noBricks) continue;
        for (int last = 1; last <= std::min(removed, 3); ++last)
          if (tick(std::int16_t(last), after) && p.BricksLeft == 0) {
            after.noBricks = true;
            // Gone or not, no colour brick stands now.
            for (int j = 0; j < w.size; ++j)
              if (IsColour(base[std::size_t(w.cells[std::size_t(j)])])) after.gone = std::uint8_t(after.gone & ~(1u << j));
            reach(after);
          }
      }
    }
  }
  out.states = seen.size();
  if (out.limited) return out;
  for (int i = 0; i < lvl::kCellCount && out.cell < 0; ++i) {
    const std::uint8_t code = withBricks[std::size_t(i)];
    if ((IsColour(code) || code == lvl::kGem) && !taken[std::size_t(i)]) {
      out.cell = i;
      out.colourNeverTaken = IsColour(code) && !(colours >> code & 1);
    }
  }
  return out;
}

}  // namespace check
