#include "tools/checker/search.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <queue>
#include <unordered_map>

namespace check {

namespace {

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
// colour (3), key (1).

constexpr std::uint32_t kMaxCellsIds = 1u << 24;

bool Pack(std::uint32_t cellsId, const BallState& b, std::uint64_t& key) {
  // The game keeps the ball on even pixels; anything else cannot be packed.
  if ((b.x | b.y) & 1) return false;
  const int x = b.x / 2 + 64, y = b.y / 2;
  // A push can carry the ball past a side wall, where only steering brings
  // it back; far beyond that it is lost to the level.
  if (x < 0 || x > 255 || y < 0 || y > 127 || cellsId >= kMaxCellsIds) return false;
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
  key = k;
  return true;
}

std::uint32_t CellsIdOf(std::uint64_t k) { return std::uint32_t((k >> 39) & (kMaxCellsIds - 1)); }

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

// Open addressing over 64-bit keys; 0 marks a free slot.
class KeySet {
 public:
  KeySet() : slots_(1u << 16, 0) {}
  // True when the key was not there before.
  bool Insert(std::uint64_t k) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    return Place(slots_, k);
  }
  std::size_t size() const { return count_; }
  std::size_t bytes() const { return slots_.size() * sizeof(std::uint64_t); }

 private:
  static std::size_t Slot(std::uint64_t k, std::size_t mask) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return std::size_t(k) & mask;
  }
  bool Place(std::vector<std::uint64_t>& slots, std::uint64_t k) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Slot(k, mask);; i = (i + 1) & mask) {
      if (slots[i] == k) return false;
      if (slots[i] == 0) {
        slots[i] = k;
        ++count_;
        return true;
      }
    }
  }
  void Grow() {
    std::vector<std::uint64_t> bigger(slots_.size() * 2, 0);
    count_ = 0;
    for (std::uint64_t k : slots_)
      if (k) Place(bigger, k);
    slots_.swap(bigger);
  }
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

struct Node {
  std::uint64_t key;
  std::uint32_t parent;
  std::uint32_t ticks;
  Input input;
};

// How far the ball is from the nearest brick that would take the level a
// step on: pixels sideways, plus a quarter of the pixels up or down (the
// ball moves up and down by itself).
int Distance(const CellsInfo& info, const BallState& b) {
  const Cells& c = info.cells;
  const int bx = b.x + 5, by = b.y + 5;
  int best = -1;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::uint8_t code = c[std::size_t(col + lvl::kColumns * row)];
      bool useful = false;
      if (IsColour(code)) useful = code == b.colour;
      else if (code == lvl::kGem) useful = info.bricks == 0;
      else if (IsSelector(code))
        useful = code - 4 != b.colour && !info.whites && (info.colours >> (code - 4) & 1);
      else if (code == lvl::kKey) useful = !b.key && info.locks;
      else if (code == lvl::kLock) useful = b.key;
      if (!useful) continue;
      const int x0 = 32 * col, y0 = 16 * row;
      const int dx = bx < x0 ? x0 - bx : bx > x0 + 31 ? bx - x0 - 31 : 0;
      const int dy = by < y0 ? y0 - by : by > y0 + 15 ? by - y0 - 15 : 0;
      const int d = dx + dy / 4;
      if (best < 0 || d < best) best = d;
    }
  return best < 0 ? 0 : best;
}

// A moment from which the level can no longer be cleared in this attempt.
bool Hopeless(const CellsInfo& info, const BallState& b) {
  // No selector gives white back.
  return info.whites && b.colour != lvl::kWhite;
}

}  // namespace

const char* VerdictName(SearchResult::Verdict v) {
  switch (v) {
    case SearchResult::Verdict::Completable: return "completable";
    case SearchResult::Verdict::Impossible: return "impossible";
    case SearchResult::Verdict::GaveUp: return "not proven";
    case SearchResult::Verdict::TimedOut: return "not decided in time";
    case SearchResult::Verdict::Cancelled: return "cancelled";
  }
  return "?";
}

std::string StaticReason(const lvl::LevelRecord& level) {
  bool selector[16] = {};
  int goals = 0;
  for (std::uint8_t code : level.cells) {
    if (IsSelector(code)) selector[code - 4] = true;
    if (IsColour(code) || code == lvl::kGem) ++goals;
  }
  if (goals == 0) return "no colour brick and no gem: the level never ends";
  static const char* const kNames[6] = {"", "white", "yellow", "green", "red", "blue"};
  for (std::uint8_t code : level.cells)
    if (IsColour(code) && code != lvl::kWhite && !selector[code])
      return std::string(kNames[code]) + " bricks but no " + kNames[code] + " selector";
  return {};
}

SearchResult Search(const lvl::LevelRecord& level, const std::string& pictures, const SearchOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  SearchResult result;
  std::function<std::size_t()> tables = [] { return std::size_t(0); };
  auto finish = [&](SearchResult::Verdict v) {
    result.verdict = v;
    result.bytes = tables();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
  };
  if (std::string why = StaticReason(level); !why.empty()) {
    result.reason = why;
    return finish(SearchResult::Verdict::Impossible);
  }

  LevelPlayer player(level, pictures);
  CellsTable cells;
  KeySet seen;
  std::vector<Node> nodes;
  // Fewest bricks and gems left first, then nearest a useful brick, then
  // fewest ticks.
  using Entry = std::pair<std::uint64_t, std::uint32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int hold = std::max(1, options.holdTicks);
  tables = [&] {
    return nodes.capacity() * sizeof(Node) + seen.bytes() + open.size() * sizeof(Entry) + cells.bytes();
  };
  bool pruned = false;  // some moment was dropped unexplored, so no proof

  auto add = [&](const BallState& b, std::uint32_t cellsId, std::uint32_t parent, std::uint32_t ticks, Input in) {
    std::uint64_t key;
    if (!Pack(cellsId, b, key)) {
      pruned = true;
      return;
    }
    const CellsInfo& info = cells[cellsId];
    if (Hopeless(info, b)) return;
    if (!seen.Insert(key)) return;
    nodes.push_back({key, parent, ticks, in});
    const std::uint64_t priority = (std::uint64_t(info.goals) << 40) +
                                   std::uint64_t(Distance(info, b)) * std::uint64_t(options.distanceWeight) + ticks;
    open.push({priority, std::uint32_t(nodes.size() - 1)});
  };

  const std::uint32_t startCells = cells.Id(player.LevelCells());
  add(player.Ball(), startCells, UINT32_MAX, 0, Input::None);

  while (!open.empty()) {
    if (nodes.size() >= options.maxStates) {
      result.states = nodes.size();
      result.reason = "stopped at the limit of " + std::to_string(options.maxStates) + " states";
      return finish(SearchResult::Verdict::GaveUp);
    }
    if ((result.expanded & 1023) == 0 && result.expanded > 0) {
      const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (options.progress) options.progress(nodes.size(), spent);
      result.states = nodes.size();
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
        result.reason = "cancelled";
        return finish(SearchResult::Verdict::Cancelled);
      }
      if (options.timeLimit > 0 && spent >= options.timeLimit) {
        result.reason = "not decided within the time limit";
        return finish(SearchResult::Verdict::TimedOut);
      }
    }
    const std::uint32_t at = open.top().second;
    open.pop();
    ++result.expanded;
    const Node node = nodes[at];
    const BallState ball = Unpack(node.key);
    const std::uint32_t cellsId = CellsIdOf(node.key);
    for (Input in : {Input::None, Input::Left, Input::Right}) {
      // Copy: the table may grow while this is in use.
      const Cells from = cells[cellsId].cells;
      player.Restore(ball, from);
      Outcome out = Outcome::Playing;
      int t = 0;
      while (t < hold && out == Outcome::Playing) {
        out = player.Tick(in);
        ++t;
        ++result.ticksPlayed;
      }
      if (out == Outcome::Died) continue;
      if (out == Outcome::Cleared) {
        for (int i = 0; i < t; ++i) result.inputs.push_back(in);
        for (std::uint32_t n = at; n != UINT32_MAX && nodes[n].parent != UINT32_MAX; n = nodes[n].parent) {
          const int steps = int(nodes[n].ticks - nodes[nodes[n].parent].ticks);
          for (int i = 0; i < steps; ++i) result.inputs.push_back(nodes[n].input);
        }
        std::reverse(result.inputs.begin(), result.inputs.end());
        result.states = nodes.size();
        return finish(SearchResult::Verdict::Completable);
      }
      const Cells now = player.GridCells();
      const std::uint32_t id = now == from ? cellsId : cells.Id(now);
      add(player.Ball(), id, at, node.ticks + std::uint32_t(t), in);
    }
  }
  result.states = nodes.size();
  if (pruned || hold != 1) {
    result.reason = hold != 1 ? "no way found holding each input for " + std::to_string(hold) + " ticks"
                              : "no way found; some moments were left unexplored";
    return finish(SearchResult::Verdict::GaveUp);
  }
  result.reason = "every moment reachable from the start was tried";
  return finish(SearchResult::Verdict::Impossible);
}

}  // namespace check
