#include "proof/search.h"

#include "platform/text/language.h"
#include "proof/reach.h"

#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <new>
#include <queue>
#include <unordered_map>

namespace check {

namespace {

// Processor time of the calling thread: a limit in it gives a level the same
// verdict on a busy machine as on a quiet one.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool IsColour(std::uint8_t c) { return c >= lvl::kWhite && c <= lvl::kBlue; }
bool IsSelector(std::uint8_t c) { return c >= lvl::kSelectYellow && c <= lvl::kSelectBlue; }

// ---- cells seen, each given a number -------------------------------------

struct CellsHash {
  std::size_t operator()(const Cells& c) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : c) h = (h ^ b) * 1099511628211ull;
    return std::size_t(h);
  }
};

struct CellsInfo {
  Cells cells;
  int goals = 0;           // colour bricks and gems left
  int bricks = 0;          // colour bricks left
  bool whites = false;     // a white brick is left
  bool locks = false;      // a lock is left
  int keysAndLocks = 0;    // keys counted once, locks twice
  std::uint8_t colours = 0;  // bit c: a colour-c brick is left
};

class CellsTable {
 public:
  std::uint32_t Id(const Cells& c) {
    auto [it, fresh] = ids_.try_emplace(c, std::uint32_t(infos_.size()));
    if (fresh) {
      CellsInfo info{c};
      for (std::uint8_t code : c) {
        if (IsColour(code)) {
          ++info.goals;
          ++info.bricks;
          info.colours = std::uint8_t(info.colours | (1u << code));
        }
        if (code == lvl::kGem) ++info.goals;
        if (code == lvl::kWhite) info.whites = true;
        if (code == lvl::kLock) info.locks = true;
        if (code == lvl::kLock) info.keysAndLocks += 2;
        if (code == lvl::kKey) info.keysAndLocks += 1;
      }
      infos_.push_back(info);
    }
    return it->second;
  }
  const CellsInfo& operator[](std::uint32_t id) const { return infos_[id]; }
  std::size_t size() const { return infos_.size(); }
  // Each entry: the cells and facts, the map's copy of the cells and its node.
  std::size_t bytes() const { return infos_.capacity() * sizeof(CellsInfo) + ids_.size() * (sizeof(Cells) + 32); }

 private:
  std::unordered_map<Cells, std::uint32_t, CellsHash> ids_;
  std::vector<CellsInfo> infos_;
};

// ---- a moment of the attempt in 64 bits -----------------------------------
// bit 63 set (so no key is 0), cells id 24 bits, then x/2 + 64 (8 bits),
// y/2 (7), down (1), steering swapped (1), push ticks (2), push right (1),
// colour (3), key (1); then, at a human pace, the input held (2) and the
// ticks it has been held, counted up to the pace (8).

constexpr std::uint32_t kMaxCellsIds = 1u << 24;

// The input of a run not yet begun: at the start any input may come first.
constexpr int kNoRun = 3;

bool Packable(const BallState& b) {
  // The game keeps the ball on even pixels; anything else cannot be packed.
  if ((b.x | b.y) & 1) return false;
  const int x = b.x / 2 + 64, y = b.y / 2;
  // A push can carry the ball a few pixels past a side wall, until the
  // next wall test takes it back; far beyond that it is lost to the level.
  return x >= 0 && x <= 255 && y >= 0 && y <= 127;
}

bool Pack(std::uint32_t cellsId, const BallState& b, int input, int run, std::uint64_t& key) {
  if (!Packable(b) || cellsId >= kMaxCellsIds) return false;
  const int x = b.x / 2 + 64, y = b.y / 2;
  std::uint64_t k = 1ull << 63;
  k |= std::uint64_t(cellsId) << 39;
  k |= std::uint64_t(x) << 31;
  k |= std::uint64_t(y) << 24;
  k |= std::uint64_t(b.dy > 0) << 23;
  k |= std::uint64_t(b.stepX < 0) << 22;
  k |= std::uint64_t(b.pushTicks & 3) << 20;
  // Without a push running its direction is never read.
  k |= std::uint64_t(b.pushTicks != 0 && b.pushDX > 0) << 19;
  k |= std::uint64_t(b.colour & 7) << 16;
  k |= std::uint64_t(b.key) << 15;
  k |= std::uint64_t(run & 255) << 2;
  k |= std::uint64_t(input & 3);
  key = k;
  return true;
}

std::uint32_t CellsIdOf(std::uint64_t k) { return std::uint32_t((k >> 39) & (kMaxCellsIds - 1)); }
int InputOf(std::uint64_t k) { return int(k & 3); }

BallState Unpack(std::uint64_t k) {
  BallState b;
  b.x = std::int16_t((int((k >> 31) & 255) - 64) * 2);
  b.y = std::int16_t(int((k >> 24) & 127) * 2);
  b.dy = (k >> 23) & 1 ? 2 : -2;
  b.stepX = (k >> 22) & 1 ? -2 : 2;
  b.pushTicks = std::int16_t((k >> 20) & 3);
  b.pushDX = (k >> 19) & 1 ? 2 : -2;
  b.colour = std::int16_t((k >> 16) & 7);
  b.key = (k >> 15) & 1;
  return b;
}

// Zeroed slots straight from the kernel: no pass writing zeros over a
// table that may take hundreds of megabytes, and, for the large ones, huge
// pages, since the probes land all over the table and small pages would
// miss the address cache at nearly every tick.
class Slots {
 public:
  explicit Slots(std::size_t count) : count_(count) {
    const std::size_t size = bytes();
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    if (size >= kHugePage) madvise(at, size, MADV_HUGEPAGE);
    data_ = static_cast<std::uint64_t*>(at);
  }
  Slots(const Slots&) = delete;
  Slots& operator=(const Slots&) = delete;
  ~Slots() { munmap(data_, bytes()); }
  std::uint64_t& operator[](std::size_t i) { return data_[i]; }
  std::size_t size() const { return count_; }
  std::size_t bytes() const { return count_ * sizeof(std::uint64_t); }

 private:
  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
  std::uint64_t* data_;
  std::size_t count_;
};

// For the search's long tables (the moments kept, the queue): large blocks
// come from the kernel on huge pages, as the seen slots do, since they grow
// by millions of entries and small pages would fault every few thousand.
template <typename T>
struct LargeBlocks {
  using value_type = T;
  LargeBlocks() = default;
  template <typename U>
  LargeBlocks(const LargeBlocks<U>&) {}
  T* allocate(std::size_t n) {
    const std::size_t size = n * sizeof(T);
    if (size < kHugePage) return std::allocator<T>().allocate(n);
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    madvise(at, size, MADV_HUGEPAGE);
    return static_cast<T*>(at);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t size = n * sizeof(T);
    if (size < kHugePage) std::allocator<T>().deallocate(p, n);
    else munmap(p, size);
  }
  template <typename U>
  bool operator==(const LargeBlocks<U>&) const { return true; }

 private:
  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
};

// The queue of moments to play on, best first, whose table can be given
// its room ahead (see Search).
template <typename Entry>
class Queue : public std::priority_queue<Entry, std::vector<Entry, LargeBlocks<Entry>>, std::greater<Entry>> {
 public:
  void reserve(std::size_t n) { this->c.reserve(n); }
};

// Open addressing over 64-bit keys; 0 marks a free slot. Bits 2..9
// of a key are the ticks the input has been held (the pace for a run held
// long enough): a moment reached again with the same input held longer can
// do all it could before and more, so it counts as new (and its longer run
// is kept); held for less it is not.
class KeySet {
 public:
  KeySet() : slots_(std::make_unique<Slots>(std::size_t(1) << 16)) {}
  // True when the key was not there before, with this run or a longer one.
  // With `sibling`, also says whether the same moment is there with another
  // input held for just as long (the pace: a choice there too).
  bool Insert(std::uint64_t k, bool* sibling = nullptr) {
    if ((count_ + 1) * 2 > slots_->size()) Grow();
    return Place(*slots_, k, sibling);
  }
  std::size_t size() const { return count_; }
  std::size_t bytes() const { return slots_->bytes(); }

 private:
  static constexpr std::uint64_t kRunBits = 255u << 2;
  static constexpr std::uint64_t kInputBits = 3;
  // The ball's height goes into the slot as it is (8 slots, one cache
  // line, a step), after a hash of the rest: a run moves the ball up or
  // down a step each tick, so the moments of one run fall into neighbouring
  // lines, where a hash of everything would wait on memory at every tick.
  // The input held is left out of the hash too, so that the moment with
  // each input is met on one probe; the 8 slots a step leave room for the
  // three inputs without one height's keys running into the next's, which
  // would make long runs of full slots to probe through.
  static constexpr std::uint64_t kHeightBits = 127ull << 24;
  static std::size_t Slot(std::uint64_t k, std::size_t mask) {
    const std::uint64_t height = (k & kHeightBits) >> 24;
    k &= ~(kRunBits | kHeightBits | kInputBits);
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return std::size_t(k + height * 8) & mask;
  }
  // Nothing is ever taken out, so every key of one home slot lies between
  // it and the next free slot: the probe meets all the siblings there are.
  bool Place(Slots& slots, std::uint64_t k, bool* sibling) {
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t moment = k & ~(kRunBits | kInputBits);
    bool placed = false;
    for (std::size_t i = Slot(k, mask);; i = (i + 1) & mask) {
      const std::uint64_t there = slots[i];
      if (there == 0) {
        if (!placed) {
          slots[i] = k;
          ++count_;
        }
        return true;
      }
      if ((there & ~kRunBits) == (k & ~kRunBits)) {
        if ((there & kRunBits) >= (k & kRunBits)) return false;
        slots[i] = k;
        if (!sibling) return true;
        placed = true;
      } else if (sibling && (there & ~(kRunBits | kInputBits)) == moment && (there & kRunBits) == (k & kRunBits) &&
                 (there & kInputBits) != kNoRun) {
        *sibling = true;
      }
    }
  }
  // A search past a couple of million moments is most often a long one:
  // from 4 million slots the table goes straight to 16 million (128 MB),
  // rather than moving millions of keys twice on the way; a search that
  // ends below 8 million moments stays there, within a quarter of a
  // gigabyte in all.
  static constexpr std::size_t kLongSearch = std::size_t(1) << 22, kLongTable = std::size_t(1) << 24;
  void Grow() {
    const std::size_t now = slots_->size();
    auto bigger = std::make_unique<Slots>(now >= kLongSearch && now < kLongTable ? kLongTable : now * 2);
    count_ = 0;
    for (std::size_t i = 0; i < slots_->size(); ++i)
      if (const std::uint64_t k = (*slots_)[i]) Place(*bigger, k, nullptr);
    slots_ = std::move(bigger);
  }
  std::unique_ptr<Slots> slots_;
  std::size_t count_ = 0;
};

// Moments kept past which a search is most often a long one, and the most
// room given ahead.
constexpr std::size_t kLongSearchMoments = std::size_t(1) << 21, kMostRoom = std::size_t(1) << 26;

// A moment where the player may choose the next input: the start, or the
// end of a run held for the pace (or, at pace 1, every tick).
struct Node {
  std::uint64_t key;
  std::uint32_t parent;
  std::uint32_t ticks;
  std::uint16_t steps;  // ticks of the run that led here
  Input input;          // held through that run
  // The same moment was already kept with another input held for the pace:
  // that one plays every change of input from here, so this one only holds
  // its input a tick more. (A change to this input from there is held for
  // the pace and so can do no more than holding it here; changes to the
  // third input play the same from either.)
  bool holdOnly = false;
};

// A brick that would take the level a step on for a ball of this colour,
// holding a key or not.
bool Useful(const CellsInfo& info, std::uint8_t code, int colour, bool key) {
  if (IsColour(code)) return code == colour;
  if (code == lvl::kGem) return info.bricks == 0;
  if (IsSelector(code)) return code - 4 != colour && !info.whites && (info.colours >> (code - 4) & 1);
  if (code == lvl::kKey) return !key && info.locks;
  if (code == lvl::kLock) return key;
  return false;
}

// The cells of the bricks that would take the level a step on, for one set
// of cells, colour and key.
struct UsefulBricks {
  std::array<std::uint8_t, lvl::kCellCount> at;
  int count = 0;
};

// About how many ticks the ball needs to touch the nearest useful brick,
// walls and other bricks aside: it goes up and down by itself, 2 pixels a
// tick, turning at the top and the bottom, and sideways at most 2 pixels a
// tick. The larger of the two counts.
int TicksToUseful(const UsefulBricks& useful, const BallState& b) {
  int best = -1;
  for (int i = 0; i < useful.count; ++i) {
    const int x0 = 32 * (useful.at[std::size_t(i)] % lvl::kColumns), y0 = 16 * (useful.at[std::size_t(i)] / lvl::kColumns);
    // Pixels between the ball's box and the brick's, each way.
    const int dx = b.x + 10 < x0 ? x0 - (b.x + 10) : b.x > x0 + 32 ? b.x - (x0 + 32) : 0;
    int dy;
    if (b.y + 10 < y0) dy = b.dy > 0 ? y0 - (b.y + 10) : b.y + (y0 - 10);
    else if (b.y > y0 + 16) dy = b.dy < 0 ? b.y - (y0 + 16) : (150 - b.y) + (150 - (y0 + 16));
    else dy = 0;
    const int t = std::max(dx, dy) / 2;
    if (best < 0 || t < best) best = t;
  }
  return best < 0 ? 0 : best;
}

// Ticks from each cell to one beside a useful brick, going round bricks
// through empty cells (a cell across is 16 ticks, a cell up or down 8): what
// the estimate above misses when a wall stands between.
using Detours = std::array<std::uint16_t, lvl::kCellCount>;

Detours MakeDetours(const CellsInfo& info, int colour, bool key) {
  constexpr std::uint16_t kFar = 4000;
  Detours d;
  d.fill(kFar);
  const Cells& c = info.cells;
  auto at = [](int col, int row) { return std::size_t(col + lvl::kColumns * row); };
  struct Step {
    int dc, dr, ticks;
  };
  constexpr Step kSteps[] = {{1, 0, 16}, {-1, 0, 16}, {0, 1, 8}, {0, -1, 8}};
  bool any = false;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      if (c[at(col, row)] != 0) continue;
      for (const Step& s : kSteps) {
        const int nc = col + s.dc, nr = row + s.dr;
        if (nc >= 0 && nc < lvl::kColumns && nr >= 0 && nr < lvl::kRows && Useful(info, c[at(nc, nr)], colour, key)) {
          d[at(col, row)] = 0;
          any = true;
        }
      }
    }
  if (!any) {
    d.fill(0);
    return d;
  }
  // Few cells and small steps: relax until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    for (int row = 0; row < lvl::kRows; ++row)
      for (int col = 0; col < lvl::kColumns; ++col) {
        if (c[at(col, row)] != 0) continue;
        for (const Step& s : kSteps) {
          const int nc = col + s.dc, nr = row + s.dr;
          if (nc < 0 || nc >= lvl::kColumns || nr < 0 || nr >= lvl::kRows || c[at(nc, nr)] != 0) continue;
          const int via = d[at(nc, nr)] + s.ticks;
          if (via < d[at(col, row)]) {
            d[at(col, row)] = std::uint16_t(via);
            changed = true;
          }
        }
      }
  }
  // A ball over a brick's cell is one step from the empty cells around it.
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      if (c[at(col, row)] == 0) continue;
      for (const Step& s : kSteps) {
        const int nc = col + s.dc, nr = row + s.dr;
        if (nc < 0 || nc >= lvl::kColumns || nr < 0 || nr >= lvl::kRows || c[at(nc, nr)] != 0) continue;
        d[at(col, row)] = std::uint16_t(std::min<int>(d[at(col, row)], d[at(nc, nr)] + s.ticks));
      }
    }
  return d;
}

// What the estimate needs of one set of cells, colour and key, worked out
// once: the useful bricks and the detours to them.
struct Guide {
  UsefulBricks useful;
  Detours detours;
};

Guide MakeGuide(const CellsInfo& info, int colour, bool key) {
  Guide g;
  for (std::size_t i = 0; i < info.cells.size(); ++i)
    if (Useful(info, info.cells[i], colour, key)) g.useful.at[std::size_t(g.useful.count++)] = std::uint8_t(i);
  g.detours = MakeDetours(info, colour, key);
  return g;
}

// A moment from which the level can no longer be cleared in this attempt.
bool Hopeless(const CellsInfo& info, const BallState& b) {
  // No selector gives white back.
  return info.whites && b.colour != lvl::kWhite;
}

}  // namespace

const char* VerdictName(SearchResult::Verdict v) {
  switch (v) {
    case SearchResult::Verdict::Completable: return text::Tr("completable");
    case SearchResult::Verdict::Impossible: return text::Tr("impossible");
    case SearchResult::Verdict::GaveUp: return text::Tr("not proven");
    case SearchResult::Verdict::TimedOut: return text::Tr("not decided in time");
    case SearchResult::Verdict::Cancelled: return text::Tr("cancelled");
  }
  return "?";
}

namespace {

// StaticReason for cells as they stand and the ball's colour now: bricks
// of the ball's own colour need no selector.
std::string StaticReasonAt(const lvl::LevelRecord& level, int colour) {
  // The game's own verdict comes first: it does not play such a file at all.
  if (const lvl::NoBrick bad = lvl::FindNoBrick(level); bad.count > 0)
    return text::Fill(text::Tr("the game refuses it as damaged: %1"), {lvl::NoBrickText(bad)});
  bool selector[16] = {};
  int goals = 0;
  for (std::uint8_t code : level.cells) {
    if (IsSelector(code)) selector[code - 4] = true;
    if (IsColour(code) || code == lvl::kGem) ++goals;
  }
  if (goals == 0) return text::Tr("no colour brick and no gem: the level never ends");
  // Whole sentences, one a colour: a language may inflect the colour.
  static const char* const kNoSelector[6] = {"", "", N_("yellow bricks but no yellow selector"),
                                             N_("green bricks but no green selector"),
                                             N_("red bricks but no red selector"), N_("blue bricks but no blue selector")};
  for (std::uint8_t code : level.cells)
    if (IsColour(code) && code != lvl::kWhite && code != colour && !selector[code]) return text::Tr(kNoSelector[code]);
  return {};
}

}  // namespace

std::string StaticReason(const lvl::LevelRecord& level) { return StaticReasonAt(level, lvl::kWhite); }

int ShortestHold(const std::vector<Input>& inputs) {
  int shortest = INT_MAX;
  std::size_t i = 0;
  while (i < inputs.size()) {
    std::size_t j = i;
    while (j < inputs.size() && inputs[j] == inputs[i]) ++j;
    if (j < inputs.size()) shortest = std::min(shortest, int(j - i));
    i = j;
  }
  return shortest;
}

namespace {

// Whole sentences, one a colour: a language may inflect the colour.
const char* const kNeverTurns[6] = {"",
                                    N_("the ball never turns white (no white selector it can reach in time)"),
                                    N_("the ball never turns yellow (no yellow selector it can reach in time)"),
                                    N_("the ball never turns green (no green selector it can reach in time)"),
                                    N_("the ball never turns red (no red selector it can reach in time)"),
                                    N_("the ball never turns blue (no blue selector it can reach in time)")};
const char* const kNeverReached[6] = {"", N_("the white brick at %1 is never reached"),
                                      N_("the yellow brick at %1 is never reached"),
                                      N_("the green brick at %1 is never reached"),
                                      N_("the red brick at %1 is never reached"),
                                      N_("the blue brick at %1 is never reached")};

// Balls the look for bricks no attempt can take may follow (a few seconds).
constexpr std::size_t kReachStates = 3'000'000;

// Counted from 1, as a level maker counts the columns and rows.
std::string CellName(std::size_t i) {
  return text::Fill(text::Tr("column %1, row %2"),
                    {std::to_string(i % lvl::kColumns + 1), std::to_string(i / lvl::kColumns + 1)});
}

// Why no attempt clears the level, when a brick or gem is one no attempt
// can take.
std::string UntouchedReason(const lvl::LevelRecord& level, const Untouched& never) {
  const std::uint8_t code = level.cells[std::size_t(never.cell)];
  if (code == lvl::kGem)
    return text::Fill(text::Tr("the gem at %1 is never taken (gems go only once every colour brick is gone)"),
                      {CellName(std::size_t(never.cell))});
  if (never.colourNeverTaken) return text::Tr(kNeverTurns[code]);
  return text::Fill(text::Tr(kNeverReached[code]), {CellName(std::size_t(never.cell))});
}

// The reason, said of the pace when it is one a person keeps.
std::string AtPace(const std::string& why, int hold) {
  if (hold <= 1) return why;
  return text::Fill(text::TrN("holding each input at least %1 tick, %2", "holding each input at least %1 ticks, %2",
                              (unsigned long)hold),
                    {std::to_string(hold), why});
}

// Why a search that tried every moment found no clear, from what it saw:
// the colours the ball took and the bricks and gems that ever went.
std::string ExhaustedReason(const lvl::LevelRecord& level, std::uint8_t coloursSeen,
                            const std::vector<bool>& everRemoved, int hold) {
  std::string why;
  for (std::size_t i = 0; i < level.cells.size() && why.empty(); ++i) {
    const std::uint8_t code = level.cells[i];
    if (!IsColour(code) || everRemoved[i]) continue;
    if (!(coloursSeen >> code & 1))
      why = text::Tr(kNeverTurns[code]);
    else
      why = text::Fill(text::Tr(kNeverReached[code]), {CellName(i)});
  }
  for (std::size_t i = 0; i < level.cells.size() && why.empty(); ++i)
    if (level.cells[i] == lvl::kGem && !everRemoved[i])
      why = text::Fill(text::Tr("the gem at %1 is never taken (gems go only once every colour brick is gone)"),
                       {CellName(i)});
  if (why.empty()) why = text::Tr("the bricks are never all cleared in one attempt");
  return AtPace(why, hold);
}

}  // namespace

SearchResult Search(const lvl::LevelRecord& level, const rules::CollisionMask& mask, const SearchOptions& options) {
  // A damaged file is never loaded: nothing to start from.
  if (const lvl::NoBrick bad = lvl::FindNoBrick(level); bad.count > 0) {
    SearchResult result;
    result.hold = std::clamp(options.holdTicks, 1, kMaxHold);
    result.verdict = SearchResult::Verdict::Impossible;
    result.reason = StaticReason(level);
    return result;
  }
  // The level start as the game makes it, the player pressing Down.
  rules::Playfield start;
  start.Level = 1;
  start.Lives = 5;
  rules::StartLevel(start, level);
  rules::BeginPlay(start);
  return Search(start, mask, options);
}

SearchResult Search(const rules::Playfield& from, const rules::CollisionMask& mask, const SearchOptions& options) {
  const double started = ThreadSeconds();
  // The cells as they stand, which every attempt starts from here.
  lvl::LevelRecord level;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) level.SetCell(col, row, from.Grid(col, row));
  level.start = from.BallStart;
  SearchResult result;
  const int hold = std::clamp(options.holdTicks, 1, kMaxHold);
  result.hold = hold;
  std::function<std::size_t()> tables = [] { return std::size_t(0); };
  auto finish = [&](SearchResult::Verdict v) {
    result.verdict = v;
    result.bytes = tables();
    result.seconds = ThreadSeconds() - started;
    return result;
  };
  if (std::string why = StaticReasonAt(level, from.BallColour); !why.empty()) {
    result.reason = why;
    return finish(SearchResult::Verdict::Impossible);
  }

  LevelPlayer player(from, mask);
  CellsTable cells;
  KeySet seen;
  std::vector<Node, LargeBlocks<Node>> nodes;
  // Fewest bricks and gems left first, then fewest keys and locks, then a
  // ball with bricks of its colour, then fewest ticks played plus twice the
  // ticks estimated to the nearest useful brick.
  using Entry = std::pair<std::uint64_t, std::uint32_t>;
  Queue<Entry> open;
  // Moments kept with another input held for the pace already (see
  // Node::holdOnly), played before the next from the queue.
  std::vector<std::uint32_t> holding;
  std::unordered_map<std::uint64_t, Guide> guides;  // by cells, colour and key
  std::uint64_t lastGuideKey = 0;
  const Guide* lastGuide = nullptr;
  tables = [&] {
    return nodes.size() * sizeof(Node) + seen.bytes() + open.size() * sizeof(Entry) +
           holding.capacity() * sizeof(std::uint32_t) + cells.bytes() +
           guides.size() * (sizeof(Guide) + 32);
  };
  bool pruned = false;  // some moment was dropped unexplored, so no proof
  bool reachTried = false;
  bool lookNow = false;  // the clock and the cancel, before the next moment
  // What the attempts reached, to say why none clears the level.
  std::uint8_t coloursSeen = 1u << lvl::kWhite;
  std::vector<bool> everRemoved(level.cells.size(), false);
  std::uint32_t cellsNoted = 0;

  // Notes what a moment shows of the attempts; false when it cannot lead to
  // a clear, or cannot be kept (and then nothing is proven).
  auto worth = [&](const BallState& b, std::uint32_t cellsId) {
    if (!Packable(b)) {
      pruned = true;
      return false;
    }
    coloursSeen = std::uint8_t(coloursSeen | (1u << (b.colour & 7)));
    for (; cellsNoted < cells.size(); ++cellsNoted)
      for (std::size_t i = 0; i < everRemoved.size(); ++i)
        if (cells[cellsNoted].cells[i] != level.cells[i]) everRemoved[i] = true;
    return !Hopeless(cells[cellsId], b);
  };
  // A moment in the middle of a run: kept in `seen` only, so that another
  // way to it with the input held as long or longer stops there. False
  // when the run need not go on.
  auto pass = [&](const BallState& b, std::uint32_t cellsId, int input, int run) {
    std::uint64_t key;
    if (!worth(b, cellsId)) return false;
    if (!Pack(cellsId, b, input, run, key)) {
      pruned = true;
      return false;
    }
    return seen.Insert(key);
  };
  auto add = [&](const BallState& b, std::uint32_t cellsId, std::uint32_t parent, std::uint32_t ticks, Input in,
                 int steps, int input, int run) {
    std::uint64_t key;
    if (!worth(b, cellsId)) return;
    if (!Pack(cellsId, b, input, run, key)) {
      pruned = true;
      return;
    }
    const CellsInfo& info = cells[cellsId];
    bool sibling = false;
    const bool choice = hold > 1 && input != kNoRun;
    if (!seen.Insert(key, choice ? &sibling : nullptr)) return;
    // A long search gets room for as many moments as it may keep, at once:
    // the pages come only as they are written, and millions of moments are
    // not moved again and again as the tables double.
    if (nodes.size() == nodes.capacity() && nodes.size() >= kLongSearchMoments) {
      const std::size_t room = std::max(nodes.size() * 2, std::min(options.maxStates + 64, kMostRoom));
      nodes.reserve(room);
      open.reserve(room);
    }
    nodes.push_back({key, parent, ticks, std::uint16_t(steps), in, sibling});
    // It only holds its input a tick more: played next, without a place in
    // the queue.
    if (sibling) {
      holding.push_back(std::uint32_t(nodes.size() - 1));
      return;
    }
    // Opening locks is counted as progress too: taking a key and opening a
    // lock each bring the count down (keys and twice the locks, less the
    // key held), so a way through locked doors is followed first.
    const std::uint64_t doors = std::uint64_t(info.keysAndLocks + 1 - (b.key && info.locks ? 1 : 0));
    // A ball of a colour with no brick left must find a selector first.
    const std::uint64_t recolour = info.bricks > 0 && !(info.colours >> (b.colour & 7) & 1) ? 1 : 0;
    const std::uint64_t guideKey = std::uint64_t(cellsId) << 4 | std::uint64_t(b.colour & 7) << 1 | (b.key ? 1 : 0);
    // The moments played from one are most often on the same cells, colour
    // and key as the one before (the map's entries never move).
    if (guideKey != lastGuideKey || !lastGuide) {
      auto found = guides.find(guideKey);
      if (found == guides.end()) found = guides.emplace(guideKey, MakeGuide(info, b.colour, b.key)).first;
      lastGuide = &found->second;
      lastGuideKey = guideKey;
    }
    const Guide& guide = *lastGuide;
    const int col = std::clamp((b.x + 5) / 32, 0, lvl::kColumns - 1);
    const int row = std::clamp((b.y + 5) / 16, 0, lvl::kRows - 1);
    const int estimate =
        std::max(TicksToUseful(guide.useful, b), int(guide.detours[std::size_t(col + lvl::kColumns * row)]));
    // Goals < 2^7 and doors < 2^8 (80 cells at most); ticks and estimate
    // stay far below 2^35.
    const std::uint64_t priority = (std::uint64_t(info.goals) << 48) + (doors << 36) + (recolour << 35) +
                                   std::uint64_t(estimate) * std::uint64_t(options.distanceWeight) + ticks;
    open.push({priority, std::uint32_t(nodes.size() - 1)});
  };

  const std::uint32_t startCells = cells.Id(level.cells);
  add(player.Ball(), startCells, UINT32_MAX, 0, Input::None, 0, hold > 1 ? kNoRun : 0, 0);

  while (!open.empty() || !holding.empty()) {
    if (seen.size() >= options.maxStates) {
      result.states = seen.size();
      result.reason = text::Fill(text::Tr("stopped at the limit of %1 states"), {std::to_string(options.maxStates)});
      return finish(SearchResult::Verdict::GaveUp);
    }
    if (lookNow || ((result.expanded & 1023) == 0 && result.expanded > 0)) {
      lookNow = false;
      const double spent = ThreadSeconds() - started;
      if (options.progress) options.progress(seen.size(), spent);
      result.states = seen.size();
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
        result.reason = text::Tr("cancelled");
        return finish(SearchResult::Verdict::Cancelled);
      }
      if (options.timeLimit > 0 && spent >= options.timeLimit) {
        result.reason = text::Tr("not decided within the time limit");
        return finish(SearchResult::Verdict::TimedOut);
      }
    }
    // A search this long is most often one that will end in "impossible"
    // after every order of the bricks has been tried. Before going on,
    // look for a brick that no attempt can take at all (see reach.h):
    // found, the level cannot be cleared at any pace, so neither at this
    // one. The look lets the input change at every tick: at a person's
    // pace it costs about three times as much and, on the random levels,
    // finds one level more. Levels that clear sooner never pay for it.
    if (options.prune && !reachTried && seen.size() >= options.untouchedAfter) {
      reachTried = true;
      auto stop = [&] {
        return (options.cancel && options.cancel->load(std::memory_order_relaxed)) ||
               (options.timeLimit > 0 && ThreadSeconds() - started >= options.timeLimit);
      };
      const Untouched never = FindUntouched(from, mask, 1, kReachStates, stop);
      result.reachStates = never.states;
      if (never.cell >= 0) {
        result.states = seen.size();
        result.reason = UntouchedReason(level, never);
        return finish(SearchResult::Verdict::Impossible);
      }
      // Stopped by the clock or a cancel: the checks above say which.
      lookNow = true;
      continue;
    }
    std::uint32_t at;
    if (!holding.empty()) {
      at = holding.back();
      holding.pop_back();
    } else {
      at = open.top().second;
      open.pop();
    }
    ++result.expanded;
    const Node node = nodes[at];
    const BallState ball = Unpack(node.key);
    const std::uint32_t cellsId = CellsIdOf(node.key);
    const int input = InputOf(node.key);
    // Every input may follow; a new one is held for the pace, through
    // moments that offer no choice and so are played, not kept. The input
    // held may also go on for one more tick.
    player.Restore(ball, cells[cellsId].cells);
    // Played from once, the moment needs no copy to go back to.
    if (!node.holdOnly) player.Mark();
    bool first = true;
    for (Input in : {Input::None, Input::Left, Input::Right}) {
      if (node.holdOnly && int(in) != input) continue;
      const int steps = hold == 1 || int(in) == input ? 1 : hold;
      if (!first) player.Rewind();
      first = false;
      std::uint32_t id = cellsId;
      bool alive = true;
      for (int step = 1; step <= steps && alive; ++step) {
        const Outcome out = player.Tick(in);
        ++result.ticksPlayed;
        if (out == Outcome::Died) {
          alive = false;
          break;
        }
        if (out == Outcome::Cleared) {
          result.inputs.assign(std::size_t(step), in);
          for (std::uint32_t n = at; n != UINT32_MAX && nodes[n].parent != UINT32_MAX; n = nodes[n].parent)
            result.inputs.insert(result.inputs.end(), nodes[n].steps, nodes[n].input);
          std::reverse(result.inputs.begin(), result.inputs.end());
          result.states = seen.size();
          return finish(SearchResult::Verdict::Completable);
        }
        if (player.GridChanged()) id = cells.Id(player.GridCells());
        if (step < steps) alive = pass(player.Ball(), id, int(in), step);
      }
      if (alive)
        add(player.Ball(), id, at, node.ticks + std::uint32_t(steps), in, steps, hold == 1 ? 0 : int(in),
            hold == 1 ? 0 : hold);
    }
  }
  result.states = seen.size();
  if (pruned) {
    result.reason = text::Tr("no way found; some moments were left unexplored");
    return finish(SearchResult::Verdict::GaveUp);
  }
  result.reason = ExhaustedReason(level, coloursSeen, everRemoved, hold);
  return finish(SearchResult::Verdict::Impossible);
}

}  // namespace check
