#include "proof/random_levels.h"

#include <algorithm>
#include <array>

namespace check {

namespace {

lvl::LevelRecord OneLevel(Draws& d, const RandomLevelKinds& k) {
  lvl::LevelRecord level;
  // The cells in a random order; each brick takes the next free one.
  std::array<std::uint8_t, lvl::kCellCount> order;
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::uint8_t(i);
  for (std::size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[std::size_t(d.Between(0, int(i)))]);
  std::size_t next = 0;
  auto put = [&](std::uint8_t code) { level.cells[order[next++]] = code; };

  const int colours = d.Between(1, k.coloursMax);
  // Which colours: white always may come; the others each need a selector.
  std::array<std::uint8_t, 5> palette = {lvl::kWhite, lvl::kYellow, lvl::kGreen, lvl::kRed, lvl::kBlue};
  for (std::size_t i = palette.size() - 1; i > 0; --i) std::swap(palette[i], palette[std::size_t(d.Between(0, int(i)))]);
  const int bricks = d.Between(std::max(k.colourBricksMin, colours), std::max(k.colourBricksMax, colours));
  for (int i = 0; i < bricks; ++i) put(palette[std::size_t(i < colours ? i : d.Between(0, colours - 1))]);
  for (int i = 0; i < colours; ++i)
    if (palette[std::size_t(i)] != lvl::kWhite) put(std::uint8_t(palette[std::size_t(i)] + 4));
  for (int i = d.Between(0, k.stoneMax); i > 0; --i) put(lvl::kIndestructible);
  for (int i = d.Between(0, k.keysMax); i > 0; --i) {
    put(lvl::kKey);
    put(lvl::kLock);
  }
  for (int i = d.Between(0, k.arrowsMax); i > 0; --i) put(lvl::kArrow);
  for (int i = d.Between(0, k.deathMax); i > 0; --i) put(lvl::kDeath);
  // A gem in one level of three.
  if (d.Between(0, 2) == 0)
    for (int i = d.Between(1, k.gemsMax); i > 0; --i) put(lvl::kGem);

  // The ball in the next free cell, as the editor places it: its 14 x 14
  // square (left X, top Y - 2) inside the cell's 32 x 16, on even pixels.
  const int cell = order[next];
  const int col = cell % lvl::kColumns, row = cell / lvl::kColumns;
  const int x = 32 * col + 2 * d.Between(0, 9);
  const int y = 16 * row + 2 + 2 * d.Between(0, 1);
  level.start = {std::int16_t(x), std::int16_t(y), std::int16_t(d.Between(0, 1) ? 1 : -1)};
  return level;
}

}  // namespace

std::vector<lvl::LevelRecord> RandomLevels(std::uint64_t seed, int count, const RandomLevelKinds& kinds) {
  Draws d(seed);
  std::vector<lvl::LevelRecord> out;
  out.reserve(std::size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) out.push_back(OneLevel(d, kinds));
  return out;
}

}  // namespace check
