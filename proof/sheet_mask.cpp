/*
 * Builds the collision mask from a folder's brick sheet, or the standard one.
 */
#include "proof/sheet_mask.h"

#include "platform/pixels/surface.h"

namespace check {

rules::CollisionMask SheetMask(const std::string& folder) {
  px::Surface sheet;
  // Only a sheet exactly one cell wide and 16 cells tall is used.
  if (folder.empty() || !px::ReadBmp(folder + "/Bricks.bmp", sheet) || sheet.Width() != rules::kCellWidth ||
      sheet.Height() != rules::kCellHeight * rules::kSpriteCount)
    return rules::CollisionMask::Standard();
  return rules::CollisionMask::FromSheet([&sheet](int x, int y) { return sheet.GetPixel(x, y); });
}

}  // namespace check
