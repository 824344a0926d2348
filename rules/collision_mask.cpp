/*
 * Turns a pixel function over the brick sheet into one bit per pixel; the standard mask draws its
 * shape instead of reading a picture.
 */
#include "rules/collision_mask.h"

#include "rules/level_file.h"

namespace rules {

const CollisionMask& CollisionMask::Standard() {
  static const CollisionMask mask = FromSheet([](int x, int y) -> std::int32_t {
    const int code = y / kCellHeight, cy = y % kCellHeight;
    // Example: y = 33 is code 2, row 1, so x = 0 or 31 there falls in a corner.
    const bool corner = (x < 2 || x >= kCellWidth - 2) && (cy < 2 || cy >= kCellHeight - 2);
    return code != lvl::kEmpty && !corner ? 1 : 0;
  });
  return mask;
}

CollisionMask CollisionMask::FromSheet(const std::function<std::int32_t(int x, int y)>& pixel) {
  CollisionMask m;
  for (int code = 0; code < kSpriteCount; ++code)
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        if (pixel(x, kCellHeight * code + y) > 0) m.rows_[std::size_t(code)][std::size_t(y)] |= 1u << x;
  return m;
}

}  // namespace rules
