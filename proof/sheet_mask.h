// The collision mask of the brick sheet in a folder of the game's pictures.
#pragma once
#include <string>

#include "rules/collision_mask.h"

namespace check {

// From `folder`/Bricks.bmp; the standard shape (that of the shipped sheet
// and of the game's stand-in) when the folder has no usable sheet.
rules::CollisionMask SheetMask(const std::string& folder);

}  // namespace check
