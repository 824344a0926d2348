#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/sdl/fit.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sound_font.h"

// Two threads. Everything that touches the display (window, renderer, event
// pump, message boxes, cursors) runs on one "display thread"; the program's
// own thread only copies frames into a slot and takes translated events from
// a queue. Presenting through a software GL stack takes several
// milliseconds, and a game tick every 5 ms must not wait for it.

namespace ui {

namespace {

// A picture with its key colour made transparent, as icons and cursors want it.
SDL_Surface* ToArgb(const px::Surface& pic) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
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

bool IsMidi(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "mid" || ext == "midi";
}

MouseButton ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// Runs f with the process's stderr silenced. The audio back ends print pages
// of their own diagnostics when there is no sound card; one line of ours
// says what matters.
template <class F>
auto Quietly(F f) {
  std::fflush(stderr);
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, 2);
  auto result = f();
  std::fflush(stderr);
  if (saved >= 0 && null >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return result;
}

// SDL hands URLs to xdg-open in a child process and reports success even
// when there is no such program, so look for it first.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// An event on its way to the program, with what the held-key state needs.
struct Item {
  Event ev;
  bool repeat = false;      // a key repeat: no fresh press
  bool releaseAll = false;  // focus went elsewhere; not an event of its own
};

}  // namespace

struct SdlHost::Impl {
  std::string name, folder;
  bool video = false;  // fixed once the constructor returns

  // The programs' clock. Kept here rather than read from SDL_GetTicks so that
  // a wait for tick t can end at the very instant t begins, not up to a
  // millisecond later.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point epoch = Clock::now();
  std::int64_t Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch).count();
  }
  std::uint32_t Ticks() const { return std::uint32_t(Elapsed()); }
  // The instant the clock reads `until` (differences taken as signed 32-bit).
  Clock::time_point When(std::uint32_t until) const {
    const std::int64_t now = Elapsed();
    return epoch + std::chrono::milliseconds(now + std::int32_t(until - std::uint32_t(now)));
  }

  // ---- shared by both threads, under m -----------------------------------------
  std::mutex m;
  std::condition_variable cv;  // the program waits here for events and replies
  std::deque<Item> events;
  int quitsQueued = 0;
  std::deque<std::function<void()>> commands;
  std::vector<px::Colour> pending;  // the newest frame not yet shown
  int pendingW = 0, pendingH = 0;
  bool framePending = false;

  std::atomic<bool> fullScreen{false};
  std::atomic<int> frameInterval{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> wakePosted{false};
  Uint32 wakeType = 0;
  std::thread display;

  // ---- display thread only --------------------------------------------------------
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int picW = 640, picH = 480;
  int windowScale = 0;  // 0: the largest whole factor that fits
  bool hasFrame = false;
  std::vector<px::Colour> shown;
  struct CachedCursor {
    px::Surface picture;
    int hotX = 0, hotY = 0;
    SDL_Cursor* cursor = nullptr;
  };
  std::map<const Cursor*, CachedCursor> cursors;

  // ---- program thread only ----------------------------------------------------------
  KeyState keys;
  std::unique_ptr<FontShelf> fonts;
  enum class Audio { Untried, Open, Failed } audio = Audio::Untried;
  std::map<std::string, Mix_Chunk*> effects;  // nullptr: the file would not load
  Mix_Music* music = nullptr;
  bool muted = false;

  std::mutex sayMutex;
  std::set<std::string> said;

  void Say(const std::string& msg) { std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str()); }
  void SayOnce(const std::string& kind, const std::string& msg) {
    {
      std::lock_guard<std::mutex> l(sayMutex);
      if (!said.insert(kind).second) return;
    }
    Say(msg);
  }
  // Paths inside the program folder are shown the way the program names them.
  std::string Shown(const std::string& path) const {
    const std::string prefix = folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  }

  // ==== talking to the display thread ============================================

  void Wake() {
    if (wakePosted.exchange(true)) return;
    SDL_Event e{};
    e.type = wakeType;
    SDL_PushEvent(&e);
  }
  // Runs f on the display thread and waits for it.
  void Call(const std::function<void()>& f) {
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
    cv.wait(l, [&done] { return done; });
  }
  // Runs f on the display thread some time soon.
  void Post(std::function<void()> f) {
    if (!display.joinable()) return;
    {
      std::lock_guard<std::mutex> l(m);
      commands.push_back(std::move(f));
    }
    Wake();
  }
  void Queue(Item it) {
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

  // ==== the display thread ==============================================================

  void Run(std::promise<bool>& ready) {
    // When the two compete for a processor, the program's ticks go first.
    // The renderer's own worker threads start from here and inherit this.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    pthread_setname_np(pthread_self(), "display");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      Say(std::string("cannot open the display (") + SDL_GetError() + ")");
      ready.set_value(false);
      SDL_TLSCleanup();
      return;
    }
    SDL_StartTextInput();
    UpdateFrameInterval();
    ready.set_value(true);
    while (!stop) {
      SDL_Event e;
      // The timeout only bounds how late a signal's quit request is noticed.
      if (SDL_WaitEventTimeout(&e, 100)) {
        do {
          if (e.type == wakeType) wakePosted = false;
          else Handle(e);
        } while (SDL_PollEvent(&e));
      }
      std::deque<std::function<void()>> todo;
      int frameW = 0, frameH = 0;
      {
        std::lock_guard<std::mutex> l(m);
        todo.swap(commands);
        if (framePending) {
          shown.swap(pending);
          frameW = pendingW;
          frameH = pendingH;
          framePending = false;
        }
      }
      for (auto& f : todo) f();
      if (frameW > 0) ShowFrame(frameW, frameH);
    }
    for (auto& [ptr, c] : cursors)
      if (c.cursor) SDL_FreeCursor(c.cursor);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_TLSCleanup();  // SDL keeps per-thread data it frees only when told
  }

  int DisplayIndex() const {
    const int i = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return i < 0 ? 0 : i;
  }

  void UpdateFrameInterval() {
    SDL_DisplayMode mode{};
    int hz = 60;
    if (SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    frameInterval = std::max(1, 1000 / hz);
  }

  bool MakeTexture(int w, int h) {
    if (texture) SDL_DestroyTexture(texture);
    hasFrame = false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) {
      SayOnce("texture", std::string("cannot make the picture's texture (") + SDL_GetError() + ")");
      return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    picW = w;
    picH = h;
    return true;
  }

  void ShowFrame(int w, int h) {
    if (!renderer || w <= 0 || h <= 0 || shown.size() != std::size_t(w) * std::size_t(h)) return;
    if ((!texture || w != picW || h != picH) && !MakeTexture(w, h)) return;
    if (SDL_UpdateTexture(texture, nullptr, shown.data(), w * 4) != 0) return;
    hasFrame = true;
    Draw();
  }

  // Draws what the texture holds; black until a frame was presented.
  void Draw() {
    if (!renderer) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const Fit fit = FitPicture(ow, oh, picW, picH);
    // The back buffer holds garbage after a swap, so bars need clearing each time.
    if (!hasFrame || fit.x > 0 || fit.y > 0 || fit.w < ow || fit.h < oh) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    if (hasFrame && texture) {
      const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  }

  PicturePoint MapMouse(int x, int y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (renderer) SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ow <= 0 || oh <= 0) ow = ww, oh = wh;
    return WindowToPicture(FitPicture(ow, oh, picW, picH), x, y, ww, wh, ow, oh);
  }

  // The client size is the picture times the largest whole factor that fits
  // the usable desktop.
  void SizeWindowed() {
    SDL_Rect area{0, 0, picW, picH};
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &area) != 0) SDL_GetDisplayBounds(DisplayIndex(), &area);
    const int f = windowScale > 0 ? windowScale : WholeFactor(area.w, area.h, picW, picH);
    SDL_SetWindowSize(window, picW * f, picH * f);
    const int pos = int(SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
    SDL_SetWindowPosition(window, pos, pos);
  }

  void ToggleFullScreen() {
    if (!window) return;
    if (fullScreen) {
      SDL_SetWindowFullscreen(window, 0);
      fullScreen = false;
      SizeWindowed();
    } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      fullScreen = true;
    }
    UpdateFrameInterval();
    Draw();
  }

  // Translates one SDL event and queues what the program needs of it.
  void Handle(const SDL_Event& e) {
    Item it;
    Event& ev = it.ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.type = Event::Type::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key k = KeyFromScancode(e.key.keysym.scancode);
        if (k == Key::None) return;
        const bool down = e.type == SDL_KEYDOWN;
        if (k == Key::F11) {
          if (down && !e.key.repeat) ToggleFullScreen();
          return;
        }
        // Repeats reach the handlers (nudges, list scrolling) but are no new press.
        it.repeat = down && e.key.repeat;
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
            it.releaseAll = true;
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

  bool OpenWindow(const WindowSpec& request) {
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
    SDL_SetWindowTitle(window, request.title.c_str());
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
      if (fullScreen) SDL_SetWindowFullscreen(window, 0);
      fullScreen = false;
      SizeWindowed();
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    UpdateFrameInterval();
    Draw();
    return true;
  }

  void SetCursor(const Cursor* key, const px::Surface& picture, int hotX, int hotY) {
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
      c.picture = picture;
      c.hotX = hotX;
      c.hotY = hotY;
    }
    SDL_SetCursor(c.cursor ? c.cursor : SDL_GetDefaultCursor());
  }

  // ==== sound, on the program's thread =============================================

  bool OpenAudio() {
    if (audio == Audio::Open) return true;
    if (audio == Audio::Failed) return false;
    // Opened from this thread, so the mixer's thread keeps the normal priority.
    const bool opened = Quietly([] {
      return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    });
    if (!opened) {
      Say(std::string("no audio device (") + SDL_GetError() + "): playing silently");
      audio = Audio::Failed;
      return false;
    }
    audio = Audio::Open;
    Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
    return true;
  }

  // Names only real soundfonts to the synthesiser; false when there is none.
  bool CheckSoundFonts() {
    const char* named = Mix_GetSoundFonts();
    const std::vector<std::string> all = SplitSoundFontList(named ? named : "");
    std::string good;
    std::size_t count = 0;
    for (const std::string& p : all)
      if (IsSoundFont(p)) {
        good += (good.empty() ? "" : ";") + p;
        ++count;
      }
    if (count == 0) {
      SayOnce("soundfont", std::string("no General MIDI soundfont at ") + (all.empty() ? "any known place" : named) +
                               ": the theme stays silent");
      return false;
    }
    if (count != all.size()) Mix_SetSoundFonts(good.c_str());
    return true;
  }
};

SdlHost::SdlHost(std::string programName, std::string programFolder) : d_(std::make_unique<Impl>()) {
  Impl& d = *d_;
  d.name = std::move(programName);
  d.folder = std::move(programFolder);
  while (d.folder.size() > 1 && d.folder.back() == '/') d.folder.pop_back();

  // Sharp pixels, and presenting never waits for the display.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A message box over the full-screen window must not minimise it.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  d.wakeType = SDL_RegisterEvents(1);

  std::promise<bool> ready;
  std::future<bool> started = ready.get_future();
  d.display = std::thread([&d, &ready] { d.Run(ready); });
  d.video = started.get();
  if (!d.video) d.display.join();

  Impl* self = &d;
  d.fonts = std::make_unique<FontShelf>(d.folder + "/Fonts", [self](const std::string& m) { self->Say(m); });
}

SdlHost::~SdlHost() {
  Impl& d = *d_;
  if (d.audio == Impl::Audio::Open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  if (d.music) Mix_FreeMusic(d.music);
  for (auto& [path, chunk] : d.effects)
    if (chunk) Mix_FreeChunk(chunk);
  if (d.audio == Impl::Audio::Open) {
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (d.display.joinable()) {
    d.stop = true;
    d.wakePosted = false;  // make sure this wake gets through
    d.Wake();
    d.display.join();
  }
  d.fonts.reset();  // fonts still held elsewhere keep the library alive themselves
  SDL_Quit();
}

std::uint32_t SdlHost::Ticks() { return d_->Ticks(); }

bool SdlHost::WaitEvent(Event& ev, std::uint32_t until) {
  Impl& d = *d_;
  std::unique_lock<std::mutex> l(d.m);
  for (;;) {
    while (!d.events.empty()) {
      Item it = std::move(d.events.front());
      d.events.pop_front();
      if (it.releaseAll) {
        d.keys.ReleaseAll();
        continue;
      }
      if (it.ev.type == Event::Type::KeyDown && !it.repeat) d.keys.Press(it.ev.key, d.Ticks());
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

bool SdlHost::KeyHeld(Key k) { return d_->keys.Read(k, d_->Ticks()); }

void SdlHost::SetWindowScale(int factor) { d_->windowScale = factor; }

bool SdlHost::OpenWindow(const WindowSpec& request) {
  Impl& d = *d_;
  if (!d.video) return false;
  bool ok = false;
  d.Call([&] { ok = d.OpenWindow(request); });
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

void SdlHost::Present(const px::Surface& frame) {
  Impl& d = *d_;
  if (!d.video || frame.Empty()) return;
  {
    // A frame the display thread has not taken yet is simply replaced.
    std::lock_guard<std::mutex> l(d.m);
    d.pending.assign(frame.Pixels().begin(), frame.Pixels().end());
    d.pendingW = frame.Width();
    d.pendingH = frame.Height();
    d.framePending = true;
  }
  d.Wake();
}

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
  d.Call([&] {
    const SDL_MessageBoxData data{flags, d.window, request.title.c_str(), request.text.c_str(), n, buttons.data(), nullptr};
    if (SDL_ShowMessageBox(&data, &hit) != 0) error = SDL_GetError();
  });
  if (!error.empty()) {
    // The question must not vanish unseen; the cautious answer stands in.
    d.Say("cannot show a message box (" + error + "): " + request.title + ": " + request.text);
    hit = escape;
  }
  if (hit < 0 || hit >= n) hit = escape;
  // Whatever was held went to the box, and its releases may never reach us.
  d.keys.ReleaseAll();
  return hit;
}

bool SdlHost::OpenUrl(const std::string& url) {
  if (!OnPath("xdg-open")) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::shared_ptr<const px::Font> SdlHost::OpenFont(const px::FontSpec& request) { return d_->fonts->Open(request); }

void SdlHost::PlayEffect(const std::string& path) {
  Impl& d = *d_;
  if (!d.OpenAudio()) return;
  auto it = d.effects.find(path);
  if (it == d.effects.end()) {
    // Opened apart so that a missing file says so, not "NULL src".
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) d.Say("cannot play " + d.Shown(path) + ": " + SDL_GetError());
    it = d.effects.emplace(path, chunk).first;
  }
  // One channel: the new effect cuts off the last.
  if (it->second) Mix_PlayChannel(0, it->second, 0);
}

void SdlHost::PlayMusic(const std::string& path) {
  Impl& d = *d_;
  if (!d.OpenAudio()) return;
  if (d.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(d.music);
    d.music = nullptr;
  }
  if (IsMidi(path) && !d.CheckSoundFonts()) return;
  d.music = Mix_LoadMUS(path.c_str());
  if (!d.music) {
    d.SayOnce("music " + path, "cannot play " + d.Shown(path) + ": " + Mix_GetError());
    return;
  }
  if (Mix_PlayMusic(d.music, -1) != 0) {
    d.SayOnce("music " + path, "cannot play " + d.Shown(path) + ": " + Mix_GetError());
    return;
  }
  Mix_VolumeMusic(d.muted ? 0 : MIX_MAX_VOLUME);
}

void SdlHost::SetMusicMuted(bool muted) {
  d_->muted = muted;
  // The volume only: the theme keeps its place.
  if (d_->audio == Impl::Audio::Open) Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

bool SdlHost::MusicMuted() { return d_->muted; }

bool SdlHost::FullScreen() const { return d_->fullScreen; }

}  // namespace ui
