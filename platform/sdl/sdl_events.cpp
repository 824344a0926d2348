// SDL's events translated into the program's (on the display thread), and the
// program's side of waiting for them (on its own thread).
#include <SDL.h>

#include "platform/sdl/fit.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_host_impl.h"

namespace ui {

namespace {

MouseButton ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

}  // namespace

// ==== the display thread's side ======================================================

void SdlHost::Impl::Queue(QueuedEvent it) {
  {
    std::lock_guard<std::mutex> l(m);
    // Only the latest position of a run of moves matters.
    if (it.ev.type == Event::Type::MouseMove && !events.empty() &&
        events.back().ev.type == Event::Type::MouseMove)
      events.back() = std::move(it);
    else {
      if (it.ev.type == Event::Type::Quit) ++quitsQueued;
      events.push_back(std::move(it));
    }
  }
  cv.notify_all();
}

PicturePoint SdlHost::Impl::MapMouse(int x, int y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  if (renderer) SDL_GetRendererOutputSize(renderer, &ow, &oh);
  if (ow <= 0 || oh <= 0) ow = ww, oh = wh;
  return WindowToPicture(FitPicture(ow, oh, picW, picH), x, y, ww, wh, ow, oh);
}

void SdlHost::Impl::HandleOne(const SDL_Event& e) {
  if (e.type == wakeType) wakePosted = false;
  else Handle(e);
}

void SdlHost::Impl::HandlePending() {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleOne(e);
}

// Translates one SDL event and queues what the program needs of it.
void SdlHost::Impl::Handle(const SDL_Event& e) {
  QueuedEvent it;
  Event& ev = it.ev;
  if (dropPresses) {
    switch (e.type) {
      case SDL_KEYDOWN:
        // Its repeats go too, until the key is let go.
        if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
          droppedKeys.set(std::size_t(e.key.keysym.scancode));
        return;
      case SDL_TEXTINPUT:
      case SDL_TEXTEDITING:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEWHEEL:
        return;
      default: break;
    }
  }
  const bool padEvent = pads.Handle(e, [this](Key k, bool down) {
    if (down && dropPresses) return;
    QueuedEvent pad;
    pad.ev.type = down ? Event::Type::KeyDown : Event::Type::KeyUp;
    pad.ev.key = k;
    Queue(std::move(pad));
  });
  if (padEvent) return;
  switch (e.type) {
    case SDL_QUIT:
      ev.type = Event::Type::Quit;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const int sc = e.key.keysym.scancode;
      if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
      if (droppedKeys[std::size_t(sc)]) {
        if (down) return;
        droppedKeys.reset(std::size_t(sc));
      }
      Key k = keyOfScancode[std::size_t(sc)];
      if (down && !e.key.repeat) k = KeyFromSdl(sc, e.key.keysym.sym, LayoutTypes);
      else if (k == Key::None) k = KeyFromSdl(sc, e.key.keysym.sym, LayoutTypes);
      keyOfScancode[std::size_t(sc)] = down ? k : Key::None;
      if (k == Key::None) return;
      if (k == Key::F11) {
        if (down && !e.key.repeat) ToggleFullScreen();
        return;
      }
      // Repeats reach the forms (text, nudges, list steps) but are no new press.
      ev.repeat = down && e.key.repeat;
      ev.type = down ? Event::Type::KeyDown : Event::Type::KeyUp;
      ev.key = k;
      ev.mods = ModsFromSdl(e.key.keysym.mod);
      break;
    }
    case SDL_TEXTINPUT:
      ev.type = Event::Type::Text;
      ev.text = e.text.text;
      if (ev.text.empty()) return;
      break;
    case SDL_MOUSEMOTION: {
      const PicturePoint p = MapMouse(e.motion.x, e.motion.y);
      ev.type = Event::Type::MouseMove;
      ev.x = p.x;
      ev.y = p.y;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      ev.button = ButtonFromSdl(e.button.button);
      if (ev.button == MouseButton::None) return;
      const PicturePoint p = MapMouse(e.button.x, e.button.y);
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
      ev.x = p.x;
      ev.y = p.y;
      // The modifiers held at the press (Shift+drag), whatever keys the
      // window saw before it had the keyboard.
      ev.mods = ModsFromSdl(SDL_GetModState());
      break;
    }
    case SDL_MOUSEWHEEL: {
      ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (ev.wheel == 0) return;
      const PicturePoint p = MapMouse(e.wheel.mouseX, e.wheel.mouseY);
      ev.type = Event::Type::Wheel;
      ev.x = p.x;
      ev.y = p.y;
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Never leave the window blank until the program draws again.
          Draw();
          ev.type = Event::Type::Expose;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Key releases go to whoever has the focus now; nothing may stick.
          ev.type = Event::Type::FocusLost;
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateFrameInterval();
          return;
        default:
          return;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's content is gone; the program's next frame refills it.
      if (renderer) MakeTexture(picW, picH);
      Draw();
      ev.type = Event::Type::Expose;
      break;
    default:
      return;
  }
  Queue(std::move(it));
}

// ==== the program's side ================================================================

bool SdlHost::WaitEvent(Event& ev, std::uint32_t until) {
  Impl& d = *d_;
  std::unique_lock<std::mutex> l(d.m);
  for (;;) {
    while (!d.events.empty()) {
      QueuedEvent it = std::move(d.events.front());
      d.events.pop_front();
      if (it.ev.type == Event::Type::FocusLost) d.keys.LoseFocus();
      if (it.ev.type == Event::Type::KeyDown && !it.ev.repeat) d.keys.Press(it.ev.key);
      if (it.ev.type == Event::Type::KeyUp) d.keys.Release(it.ev.key);
      if (it.ev.type == Event::Type::Quit) --d.quitsQueued;
      ev = std::move(it.ev);
      return true;
    }
    if (std::int32_t(until - d.Ticks()) <= 0) return false;
    // May come back early; the clock decides.
    d.cv.wait_until(l, d.When(until));
  }
}

bool SdlHost::Sleep(std::uint32_t until) {
  Impl& d = *d_;
  std::unique_lock<std::mutex> l(d.m);
  for (;;) {
    // A close request ends the wait and stays queued for the pump.
    if (d.quitsQueued > 0) return false;
    if (std::int32_t(until - d.Ticks()) <= 0) return true;
    d.cv.wait_until(l, d.When(until));
  }
}

KeySample SdlHost::TakeKeys() { return d_->keys.Take(); }

void SdlHost::SettleKeys() { d_->keys.Settle(); }

}  // namespace ui
