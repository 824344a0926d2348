// What the collision pass feels of each brick: the solid pixels of its
// sprite in the brick sheet (32 x 16 per cell code, code k at y = 16 k). A
// pixel is solid when it is not black, so the sprites' black corner notches
// let the ball's corners slip by.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "rules/field.h"

namespace rules {

inline constexpr int kSpriteCount = 16;

class CollisionMask {
 public:
  // The shape every sprite of the shipped sheet has: the whole cell but its
  // four 2 x 2 corners (the empty cell has none).
  static const CollisionMask& Standard();
  // From a brick sheet: `pixel(x, y)` is the sheet's colour there, 0 for black.
  static CollisionMask FromSheet(const std::function<std::int32_t(int x, int y)>& pixel);

  // Whether the sprite of `code` is solid at (x, y) within its cell. Codes
  // above the gem are drawn, and felt, as the indestructible brick.
  bool Solid(std::uint8_t code, int x, int y) const {
    const int sprite = code >= kSpriteCount ? 10 : code;
    return (rows_[std::size_t(sprite)][std::size_t(y)] >> x) & 1u;
  }
  bool operator==(const CollisionMask&) const = default;

 private:
  // One bit per pixel, bit x of row y.
  std::array<std::array<std::uint32_t, kCellHeight>, kSpriteCount> rows_{};
};

}  // namespace rules
