/*
 * Turns SDL keyboard codes into the programs' Key values and SDL modifier bits into kShift, kCtrl
 * and kAlt. KeyFromSdl tries the named keys by scancode first, then the letter the layout types,
 * then the letter or digit by position; LayoutTypes fits its callback for the position case.
 */
#include "platform/sdl/keymap.h"

#include <SDL.h>

namespace ui {

namespace {

// Relies on Key::A to Key::Z being consecutive and c being a lowercase letter.
Key Letter(char c) { return static_cast<Key>(int(Key::A) + (c - 'a')); }

Key NamedByPosition(SDL_Scancode sc) {
  switch (sc) {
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

}  // namespace

Key KeyFromSdl(int scancode, int keycode, const std::function<bool(char)>& layoutTypes) {
  const auto sc = static_cast<SDL_Scancode>(scancode);
  if (const Key named = NamedByPosition(sc); named != Key::None) return named;
  // SDL letter keycodes are the lowercase ASCII characters, so the keycode maps straight to its
  // letter.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return Letter(char(keycode));
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    const char us = char('a' + (sc - SDL_SCANCODE_A));
    // This key types something else; the letter it carries on a US keyboard
    // counts only when no other key of the layout types it.
    return layoutTypes && layoutTypes(us) ? Key::None : Letter(us);
  }
  // The digit row by position: several layouts type digits only with Shift.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(int(Key::Num1) + (sc - SDL_SCANCODE_1));
  // The 0 scancode follows 9 in SDL's order, hence its own check.
  if (sc == SDL_SCANCODE_0) return Key::Num0;
  return Key::None;
}

bool LayoutTypes(char c) {
  // True when some key of the current layout types c; anything outside a..z is false.
  return c >= 'a' && c <= 'z' && SDL_GetScancodeFromKey(SDL_Keycode(c)) != SDL_SCANCODE_UNKNOWN;
}

int ModsFromSdl(unsigned sdlMods) {
  int m = 0;
  // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and the right key.
  if (sdlMods & KMOD_SHIFT) m |= kShift;
  if (sdlMods & KMOD_CTRL) m |= kCtrl;
  if (sdlMods & KMOD_ALT) m |= kAlt;
  return m;
}

}  // namespace ui
