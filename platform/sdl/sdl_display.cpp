// The display thread: the window, the renderer, presenting, cursors and
// message boxes; and how the program's thread hands it work.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "platform/sdl/fit.h"
#include "platform/sdl/sdl_host_impl.h"

namespace ui {

SDL_Surface* ToArgb(const px::Surface& pic) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  if (SDL_LockSurface(s) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  for (int y = 0; y < pic.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
    for (int x = 0; x < pic.Width(); ++x) {
      const px::Colour c = pic.Pixels()[std::size_t(y) * std::size_t(pic.Width()) + std::size_t(x)] & 0xFFFFFFu;
      row[x] = c == px::kTransparentKey ? 0u : (0xFF000000u | c);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// ==== talking to the display thread, from the program's thread ====================

void SdlHost::Impl::Wake() {
  if (displayLost || wakePosted.exchange(true)) return;
  {
    std::lock_guard<std::mutex> l(wakeMutex);
    wakeWanted = true;
  }
  wakeCv.notify_one();
}

void SdlHost::Impl::RunWaker() {
  pthread_setname_np(pthread_self(), "wake");
  std::unique_lock<std::mutex> l(wakeMutex);
  for (;;) {
    wakeCv.wait(l, [this] { return wakeWanted || stopWaker; });
    if (!wakeWanted) break;
    wakeWanted = false;
    l.unlock();
    SDL_Event e{};
    e.type = wakeType;
    if (SDL_PushEvent(&e) != 1) {
      // The display thread still looks every 100 ms; the next wake tries again.
      wakePosted = false;
      SayOnce("wake", std::string("cannot wake the display thread (") + SDL_GetError() + "): frames may lag");
    }
    l.lock();
  }
  l.unlock();
  {
    std::lock_guard<std::mutex> g(m);
    wakerEnded = true;
  }
  cv.notify_all();
  SDL_TLSCleanup();
}

void SdlHost::Impl::WaitEnded(const std::atomic<bool>& ended) {
  std::unique_lock<std::mutex> l(m);
  cv.wait(l, [&] { return ended || displayLost; });
}

void SdlHost::Impl::Call(const std::function<void()>& f) {
  if (!display.joinable()) {
    f();
    return;
  }
  bool done = false;
  std::unique_lock<std::mutex> l(m);
  commands.push_back([this, &f, &done] {
    f();
    std::lock_guard<std::mutex> g(m);
    done = true;
    cv.notify_all();
  });
  l.unlock();
  Wake();
  l.lock();
  // A lost display may never run it.
  cv.wait(l, [this, &done] { return done || displayLost; });
}

void SdlHost::Impl::Post(std::function<void()> f) {
  if (!display.joinable()) return;
  {
    std::lock_guard<std::mutex> l(m);
    commands.push_back(std::move(f));
  }
  Wake();
}

// ==== the display thread ==============================================================

void SdlHost::Impl::Run(std::promise<bool>& ready) {
  // This thread takes the window system's events (SDL reads them on the
  // window's thread), so it keeps the program's own priority: a key must
  // reach the game's tick at once on a busy machine. The GL driver's worker
  // threads start from here and keep it too: this thread waits for them in
  // every present, and lowered they would hold the events up behind them
  // (measured: twice the delay from a key to the tick, bench/run_input.sh).
  pthread_setname_np(pthread_self(), "display");
  displayTid = gettid();
  // Each driver tried on the way (Wayland without a compositor, say) would
  // add its own complaint; what failed is said below, quoting them.
  std::string said;
  if (Quietly([] { return SDL_Init(SDL_INIT_VIDEO); }, &said) != 0) {
    Say(std::string("cannot open the display (") + SDL_GetError() + (said.empty() ? "" : "; the libraries said: " + said) +
        "): check that DISPLAY or WAYLAND_DISPLAY names a running desktop");
    ready.set_value(false);
    SDL_TLSCleanup();
    return;
  }
  if (!UsableDriver(said)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ready.set_value(false);
    SDL_TLSCleanup();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11") WatchForLostDisplay();
  SDL_StartTextInput();
  // Pads are welcome but not needed: without them the keyboard does it all.
  padsWork = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  UpdateFrameInterval();
  ready.set_value(true);
  while (!stop) {
    SDL_Event e;
    // The timeout only bounds how late a signal's quit request is noticed.
    if (SDL_WaitEventTimeout(&e, 100)) {
      HandleOne(e);
      HandlePending();
    }
    std::deque<std::function<void()>> todo;
    std::deque<Frame> toShow;
    {
      std::lock_guard<std::mutex> l(m);
      todo.swap(commands);
      toShow.swap(frames);
    }
    for (auto& f : todo) f();
    for (const Frame& f : toShow) ShowFrame(f);
    if (!toShow.empty()) {
      std::lock_guard<std::mutex> l(m);
      for (Frame& f : toShow) spareFrames.push_back(std::move(f.pixels));
    }
  }
  for (auto& [ptr, c] : cursors)
    if (c.cursor) SDL_FreeCursor(c.cursor);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  pads.CloseAll();
  if (padsWork) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_TLSCleanup();  // SDL keeps per-thread data it frees only when told
  {
    std::lock_guard<std::mutex> l(m);
    displayEnded = true;
  }
  cv.notify_all();
}

// A driver named in SDL_VIDEODRIVER is trusted (the headless tests name
// theirs); one SDL fell back on by itself because nothing else worked shows
// nothing, and a program running there would be invisible. SDL keeps no
// reason for a driver it passed over (its X11 driver just finds that
// XOpenDisplay gave nothing), so the line names the displays that were
// asked and quotes whatever the libraries printed on the way.
bool SdlHost::Impl::UsableDriver(const std::string& said) {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named && *named) return true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return true;
  std::string asked;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = SDL_getenv(var); v && *v)
      asked += std::string(asked.empty() ? "" : ", ") + var + "=\"" + v + "\"";
  std::string why = asked.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                                  : "no connection could be made to " + asked;
  if (!said.empty()) why += "; the libraries said: " + said;
  Say("no display to show a window on (" + why + "; only SDL's \"" + driver +
      "\" driver, which shows nothing, would start): check that DISPLAY or WAYLAND_DISPLAY names a running desktop");
  return false;
}

int SdlHost::Impl::DisplayIndex() const {
  const int i = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return i < 0 ? 0 : i;
}

void SdlHost::Impl::UpdateFrameInterval() {
  SDL_DisplayMode mode{};
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  frameInterval = std::max(1, 1000 / hz);
}

bool SdlHost::Impl::MakeTexture(int w, int h) {
  if (texture) SDL_DestroyTexture(texture);
  hasFrame = false;
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture) {
    SayOnce("texture", std::string("cannot make the picture's texture (") + SDL_GetError() + ")");
    return false;
  }
  // Without these the picture would still show, only blended or blurred.
  if (SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) != 0 ||
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0)
    SayOnce("scaling", std::string("the picture may look blurred (") + SDL_GetError() + ")");
  picW = w;
  picH = h;
  return true;
}

void SdlHost::Impl::ShowFrame(const Frame& f) {
  const int w = f.w, h = f.h;
  if (!renderer || w <= 0 || h <= 0 || f.pixels.size() != std::size_t(w) * std::size_t(h)) return;
  if ((!texture || w != picW || h != picH) && !MakeTexture(w, h)) return;
  if (SDL_UpdateTexture(texture, nullptr, f.pixels.data(), w * 4) != 0) {
    SayOnce("update", std::string("cannot update the picture's texture (") + SDL_GetError() + ")");
    return;
  }
  hasFrame = true;
  Draw();
  framesShown.fetch_add(1, std::memory_order_relaxed);
}

// Draws what the texture holds; black until a frame was presented.
void SdlHost::Impl::Draw() {
  if (!renderer) return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 && window) SDL_GetWindowSize(window, &ow, &oh);
  const Fit fit = FitPicture(ow, oh, picW, picH);
  bool drawn = true;
  // The back buffer holds garbage after a swap, so bars need clearing each time.
  if (!hasFrame || fit.x > 0 || fit.y > 0 || fit.w < ow || fit.h < oh)
    drawn = SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer) == 0;
  if (hasFrame && texture) {
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    drawn = SDL_RenderCopy(renderer, texture, nullptr, &dst) == 0 && drawn;
  }
  if (!drawn) SayOnce("draw", std::string("cannot draw the picture (") + SDL_GetError() + ")");
  SDL_RenderPresent(renderer);
}

// The client size is the picture times the largest whole factor that fits
// the usable desktop, or the factor asked for when that fits too.
void SdlHost::Impl::SizeWindowed() {
  SDL_Rect area{0, 0, picW, picH};
  // Neither known: the picture's own size, scale 1.
  if (SDL_GetDisplayUsableBounds(DisplayIndex(), &area) != 0 && SDL_GetDisplayBounds(DisplayIndex(), &area) != 0)
    area = SDL_Rect{0, 0, picW, picH};
  const int fits = WholeFactor(area.w, area.h, picW, picH);
  const int asked = windowScale;
  int f = asked > 0 ? asked : fits;
  if (f > fits) {
    // A window larger than the screen would hide its lower part (the
    // message line, the command bar) where no one can reach it.
    SayOnce("scale", "--scale " + std::to_string(asked) + " makes a window of " + std::to_string(picW * asked) +
                         " x " + std::to_string(picH * asked) + ", larger than the screen's usable " +
                         std::to_string(area.w) + " x " + std::to_string(area.h) + ": using --scale " +
                         std::to_string(fits));
    f = fits;
  }
  SDL_SetWindowSize(window, picW * f, picH * f);
  if (placed) {
    SDL_SetWindowPosition(window, placeX, placeY);
  } else {
    const int pos = int(SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
    SDL_SetWindowPosition(window, pos, pos);
  }
}

void SdlHost::Impl::ShowTitle() {
  SDL_SetWindowTitle(window, fullScreen && !titleInFullScreen ? "" : title.c_str());
}

void SdlHost::Impl::ToggleFullScreen() {
  if (!window) return;
  if (fullScreen) {
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
      Say(std::string("cannot leave full screen (") + SDL_GetError() + ")");
      return;
    }
    fullScreen = false;
    SizeWindowed();
  } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    fullScreen = true;
  }
  ShowTitle();
  UpdateFrameInterval();
  Draw();
}

bool SdlHost::Impl::OpenWindow(const WindowSpec& request) {
  const int w = std::max(1, request.width), h = std::max(1, request.height);
  bool created = false;
  if (!window) {
    window = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_HIDDEN);
    if (!window) {
      Say(std::string("cannot open a window (") + SDL_GetError() + ")");
      return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      Say(std::string("cannot draw into the window (") + SDL_GetError() + ")");
      SDL_DestroyWindow(window);
      window = nullptr;
      return false;
    }
    created = true;
  }
  title = request.title;
  titleInFullScreen = request.titleInFullScreen;
  if (request.icon && !request.icon->Empty())
    if (SDL_Surface* icon = ToArgb(*request.icon)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  if ((!texture || w != picW || h != picH) && !MakeTexture(w, h)) return false;
  SDL_SetWindowMinimumSize(window, w, h);

  if (request.fullScreen) {
    if (!fullScreen) {
      if (created) SizeWindowed();  // what F11 comes back to
      if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Say(std::string("full screen refused (") + SDL_GetError() + ")");
        return false;
      }
      fullScreen = true;
    }
  } else {
    if (fullScreen && SDL_SetWindowFullscreen(window, 0) != 0) {
      Say(std::string("cannot leave full screen (") + SDL_GetError() + ")");
      return false;
    }
    fullScreen = false;
    SizeWindowed();
  }
  ShowTitle();
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  UpdateFrameInterval();
  Draw();
  return true;
}

void SdlHost::Impl::SetCursor(const Cursor* key, const px::Surface& picture, int hotX, int hotY) {
  CachedCursor& c = cursors[key];
  // The same address may hold another picture by now.
  if (!c.cursor || !(c.picture == picture) || c.hotX != hotX || c.hotY != hotY) {
    if (c.cursor) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      SDL_FreeCursor(c.cursor);
      c.cursor = nullptr;
    }
    if (SDL_Surface* s = ToArgb(picture)) {
      c.cursor = SDL_CreateColorCursor(s, hotX, hotY);
      SDL_FreeSurface(s);
    }
    // The arrow stands in; the pointer still works.
    if (!c.cursor) SayOnce("cursor", std::string("cannot make a mouse pointer (") + SDL_GetError() + ")");
    c.picture = picture;
    c.hotX = hotX;
    c.hotY = hotY;
  }
  SDL_SetCursor(c.cursor ? c.cursor : SDL_GetDefaultCursor());
}

// ==== the program's calls that the display thread answers ============================

bool SdlHost::OpenWindow(const WindowSpec& request) {
  Impl& d = *d_;
  if (!d.video) return false;
  bool ok = false;
  d.Call([&] { ok = d.OpenWindow(request); });
  return ok;
}

void SdlHost::SetTitle(const std::string& title) {
  Impl& d = *d_;
  if (!d.video) return;
  d.Call([&] {
    d.title = title;
    if (d.window) d.ShowTitle();
  });
}

bool SdlHost::WindowPlace(ScreenPlace& place) {
  Impl& d = *d_;
  if (!d.video) return false;
  bool ok = false;
  d.Call([&] {
    if (!d.window) return;
    place = ScreenPlace{};
    SDL_GetWindowPosition(d.window, &place.window.x, &place.window.y);
    SDL_GetWindowSize(d.window, &place.window.w, &place.window.h);
    // Unknown (no window manager, or it does not say): no frame.
    if (SDL_GetWindowBordersSize(d.window, &place.frameTop, &place.frameLeft, &place.frameBottom,
                                 &place.frameRight) != 0)
      place.frameTop = place.frameLeft = place.frameBottom = place.frameRight = 0;
    SDL_Rect u{};
    if (SDL_GetDisplayUsableBounds(d.DisplayIndex(), &u) != 0 && SDL_GetDisplayBounds(d.DisplayIndex(), &u) != 0)
      return;
    place.usable = {u.x, u.y, u.w, u.h};
    const char* driver = SDL_GetCurrentVideoDriver();
    place.canPlace = !(driver && std::string(driver) == "wayland");
    ok = true;
  });
  return ok;
}

bool SdlHost::DesktopMode(DisplayMode& mode) {
  Impl& d = *d_;
  if (!d.video) return false;
  bool ok = false;
  d.Call([&] {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(d.DisplayIndex(), &m) != 0) return;
    mode = {m.w, m.h, int(SDL_BITSPERPIXEL(m.format))};
    ok = true;
  });
  return ok;
}

void SdlHost::Present(const px::Surface& frame, bool forced) {
  Impl& d = *d_;
  if (!d.video || frame.Empty()) return;
  {
    std::unique_lock<std::mutex> l(d.m);
    // An ordinary frame the display thread has not taken yet is simply
    // replaced: only the newest picture matters. A forced one is kept.
    if (d.frames.empty() || d.frames.back().forced) {
      d.frames.emplace_back();
      if (!d.spareFrames.empty()) {
        d.frames.back().pixels = std::move(d.spareFrames.back());
        d.spareFrames.pop_back();
      }
    }
    Impl::Frame& f = d.frames.back();
    f.pixels.assign(frame.Pixels().begin(), frame.Pixels().end());
    f.w = frame.Width();
    f.h = frame.Height();
    f.forced = forced;
  }
  d.Wake();
}

std::uint64_t SdlHost::FramesShown() const { return d_->framesShown.load(std::memory_order_relaxed); }

int SdlHost::FrameInterval() { return d_->video ? d_->frameInterval.load() : 0; }

void SdlHost::SetCursor(const Cursor* cursor) {
  Impl& d = *d_;
  if (!d.video) return;
  if (!cursor || cursor->picture.Empty()) {
    d.Post([] { SDL_SetCursor(SDL_GetDefaultCursor()); });
    return;
  }
  d.Post([&d, cursor, pic = cursor->picture, hx = cursor->hotX, hy = cursor->hotY] { d.SetCursor(cursor, pic, hx, hy); });
}

int SdlHost::MessageBox(const MessageBoxSpec& request) {
  Impl& d = *d_;
  std::vector<std::string> labels = request.buttons;
  if (labels.empty()) labels.emplace_back("OK");
  const int n = int(labels.size());
  const int escape = std::clamp(request.escapeButton, 0, n - 1);
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (int i = 0; i < n; ++i) {
    Uint32 flags = 0;
    if (i == request.defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, i, labels[std::size_t(i)].c_str()});
  }
  Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  switch (request.icon) {
    case MessageIcon::Exclamation: flags |= SDL_MESSAGEBOX_WARNING; break;
    case MessageIcon::Critical: flags |= SDL_MESSAGEBOX_ERROR; break;
    case MessageIcon::Information:
    case MessageIcon::Question: flags |= SDL_MESSAGEBOX_INFORMATION; break;
    case MessageIcon::None: break;
  }
  int hit = -1;
  std::string error;
  bool closing = false, ended = false;
  d.Call([&] {
    {
      // A box opened after a quit signal would hold up the shutdown.
      std::lock_guard<std::mutex> g(d.boxMutex);
      if (d.quitSignalled) {
        closing = true;
        return;
      }
      d.boxOpen = true;
      d.boxEnded = false;
    }
    // What came before the box is the program's; what comes while it is
    // open was aimed at the box, or past it at a window it holds back.
    d.HandlePending();
    const SDL_MessageBoxData data{flags, d.window, request.title.c_str(), request.text.c_str(), n, buttons.data(), nullptr};
    const int rc = SDL_ShowMessageBox(&data, &hit);
    d.dropPresses = true;
    d.HandlePending();
    d.dropPresses = false;
    std::lock_guard<std::mutex> g(d.boxMutex);
    d.boxOpen = false;
    ended = d.boxEnded;
    if (rc != 0 && !ended) error = SDL_GetError();
  });
  if (closing) {
    // Nobody is left to see it but the terminal (a lost display has said its line).
    if (!d.displayLost) d.Say(request.title + ": " + request.text);
    hit = escape;
  } else if (ended) {
    // Ended by a quit signal; the close request waits in the queue.
    hit = escape;
  } else if (!error.empty() && !d.displayLost) {
    // The question must not vanish unseen; the cautious answer stands in.
    d.Say("cannot show a message box (" + error + "): " + request.title + ": " + request.text);
    hit = escape;
  }
  if (hit < 0 || hit >= n) hit = escape;
  // Whatever was held went to the box, and its releases may never reach us;
  // a running game pauses as for any other window taking the keyboard.
  d.keys.LoseFocus();
  return hit;
}

bool SdlHost::FullScreen() const { return d_->fullScreen; }

bool SdlHost::HasDisplay() const { return d_->video; }


}  // namespace ui
