// Game controllers through SDL's GameController API: opened when plugged in
// (also those present at start), closed when pulled out; their buttons,
// d-pad and left stick become the programs' pad keys. Display thread only.
#pragma once
#include <SDL.h>

#include <functional>
#include <map>

#include "platform/keys.h"

namespace ui {

class Gamepads {
 public:
  // A pad key went down or up (once for all pads together).
  using Emit = std::function<void(Key key, bool down)>;

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes a controller event; false for events that are not one.
  bool Handle(const SDL_Event& e, const Emit& emit);
  int Count() const { return int(pads_.size()); }
  // Before the subsystem goes: closes every pad without a word.
  void CloseAll();

  // The stick counts from this far out of 32767, and lets go below the
  // inner mark, so a stick resting near the edge does not flicker.
  static constexpr int kStickOn = 16000;
  static constexpr int kStickOff = 10000;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    KeySet buttons, stick;
  };
  KeySet Union() const;
  void Changed(const KeySet& before, const Emit& emit) const;

  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace ui
