/*
 * Turns SDL controller events into pad keys shared by every connected pad. Each Pad keeps its own
 * button and stick bits; Handle takes the union of all pads before changing one, then Changed
 * compares it with the union after and emits only the keys whose combined state flipped. So when
 * two pads hold the same key, the program sees one press, and the release only once both let go.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <cstdlib>

namespace ui {

namespace {

// Key values serve directly as bit positions in a KeySet.
constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }

// Any button not listed maps to Key::None, which Handle ignores.
Key KeyOfButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadShoulderLeft;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadShoulderRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return Key::None;
  }
}

// One axis of the stick as two keys, with a dead zone and some hysteresis.
void StickAxis(KeySet& stick, Key minus, Key plus, int value) {
  // Hysteresis example: -20000 holds minus, -12000 keeps it held, and -8000 releases it.
  const int v = std::abs(value);
  const Key side = value < 0 ? minus : plus, other = value < 0 ? plus : minus;
  // Crossing zero drops the opposite key at once, so both sides are never held together.
  stick.reset(Index(other));
  if (v >= Gamepads::kStickOn) stick.set(Index(side));
  else if (v < Gamepads::kStickOff) stick.reset(Index(side));
}

}  // namespace

Gamepads::~Gamepads() { CloseAll(); }

void Gamepads::CloseAll() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
}

KeySet Gamepads::Union() const {
  KeySet all;
  for (const auto& [id, pad] : pads_) all |= pad.buttons | pad.stick;
  return all;
}

void Gamepads::Changed(const KeySet& before, const Emit& emit) const {
  const KeySet now = Union();
  for (std::size_t i = Index(Key::PadA); i <= Index(Key::PadRight); ++i)
    if (before[i] != now[i]) emit(static_cast<Key>(i), now[i]);
}

bool Gamepads::Handle(const SDL_Event& e, const Emit& emit) {
  // Must be taken before the pad's bits change, or Changed would find no difference.
  const KeySet before = Union();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      // Added events carry a device index, while later events carry this instance ID, so pads are
      // keyed by it.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // SDL may announce a pad twice (present at start and found again).
      if (pads_.count(id)) SDL_GameControllerClose(c);
      else pads_[id].controller = c;
      // A newly opened pad holds nothing yet, so there is nothing to emit.
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      SDL_GameControllerClose(it->second.controller);
      // Changed then emits releases for keys that only this pad held.
      pads_.erase(it);  // whatever it held is let go
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto it = pads_.find(e.cbutton.which);
      const Key k = KeyOfButton(e.cbutton.button);
      if (it == pads_.end() || k == Key::None) return true;
      it->second.buttons.set(Index(k), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) StickAxis(it->second.stick, Key::PadLeft, Key::PadRight, e.caxis.value);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) StickAxis(it->second.stick, Key::PadUp, Key::PadDown, e.caxis.value);
      else return true;
      break;
    }
    default:
      // False leaves non-controller events to the caller.
      return false;
  }
  Changed(before, emit);
  return true;
}

}  // namespace ui
