// SDL's keys and shift states in the programs' own terms.
#pragma once
#include <functional>

#include "platform/keys.h"

namespace ui {

// The key of an SDL key event: the arrows and the named keys by position
// (scancode); letters by the letter the key types in the current layout
// (keycode), so the player presses what the key is labelled. A letter that
// no key of the layout types (a Cyrillic or Greek layout) keeps its US
// position; `layoutTypes(c)` says whether some key types the letter c.
// Key::None for keys the programs do not use.
Key KeyFromSdl(int scancode, int keycode, const std::function<bool(char)>& layoutTypes);
// Whether a key of the current layout types the Latin letter c (a..z).
bool LayoutTypes(char c);
// kShift | kCtrl | kAlt from an SDL key modifier state.
int ModsFromSdl(unsigned sdlMods);

}  // namespace ui
