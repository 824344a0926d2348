#include "platform/sdl/keymap.h"

#include <SDL.h>

namespace ui {

Key KeyFromScancode(int scancode) {
  const auto sc = static_cast<SDL_Scancode>(scancode);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(int(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9, then 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(int(Key::Num1) + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return Key::None;
  }
}

int ModsFromSdl(unsigned sdlMods) {
  int m = 0;
  if (sdlMods & KMOD_SHIFT) m |= kShift;
  if (sdlMods & KMOD_CTRL) m |= kCtrl;
  if (sdlMods & KMOD_ALT) m |= kAlt;
  return m;
}

}  // namespace ui
