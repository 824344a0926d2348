// The colours the windows of both programs are drawn in, one name a role.
// A window's own single touch (a star, a damaged set's line) stays with it.
#pragma once
#include "platform/pixels/surface.h"

namespace ui::palette {

// Texts and marks on the dark windows; the editor's command faces.
inline constexpr px::Colour kYellow = px::Rgb(255, 255, 0);
// Command faces, frames and outlines, disabled captions; the editor's ground.
inline constexpr px::Colour kGrey = px::Rgb(128, 128, 128);
// Captions on grey commands, light texts, the frame of a pressed command.
inline constexpr px::Colour kLight = px::Rgb(224, 224, 224);
// The game's command bar and what sits on it.
inline constexpr px::Colour kBar = px::Rgb(64, 64, 64);
// Bands behind messages and commands, the marked row of a list; the
// editor's command captions.
inline constexpr px::Colour kBandBlue = px::Rgb(36, 78, 140);

// The controls' own sunken and raised edges (check boxes, buttons, scroll bars).
inline constexpr px::Colour kFace = px::Rgb(192, 192, 192);
inline constexpr px::Colour kShadow = px::Rgb(128, 128, 128);
inline constexpr px::Colour kDarkShadow = px::Rgb(64, 64, 64);
inline constexpr px::Colour kHighlight = px::Rgb(224, 224, 224);

}  // namespace ui::palette
