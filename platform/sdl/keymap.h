// SDL's physical key positions and shift states in the programs' own terms.
#pragma once
#include "platform/keys.h"

namespace ui {

// Key::None for keys the programs do not use.
Key KeyFromScancode(int scancode);
// kShift | kCtrl | kAlt from an SDL key modifier state.
int ModsFromSdl(unsigned sdlMods);

}  // namespace ui
