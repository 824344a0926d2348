#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/sdl/fit.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sound_font.h"

namespace ui {

namespace {

bool Reached(std::uint32_t now, std::uint32_t t) { return std::int32_t(now - t) >= 0; }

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

}  // namespace

struct SdlHost::Impl {
  std::string name, folder;
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int picW = 640, picH = 480;
  bool fullScreen = false;
  int frameInterval = 0;
  KeyState keys;
  std::unique_ptr<FontShelf> fonts;

  enum class Audio { Untried, Open, Failed } audio = Audio::Untried;
  std::map<std::string, Mix_Chunk*> effects;  // nullptr: the file would not load
  Mix_Music* music = nullptr;
  bool muted = false;

  struct CachedCursor {
    px::Surface picture;
    int hotX = 0, hotY = 0;
    SDL_Cursor* cursor = nullptr;
  };
  std::map<const Cursor*, CachedCursor> cursors;
  std::set<std::string> said;

  void Say(const std::string& msg) const { std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str()); }
  void SayOnce(const std::string& kind, const std::string& msg) {
    if (said.insert(kind).second) Say(msg);
  }
  // Paths inside the program folder are shown the way the program names them.
  std::string Shown(const std::string& path) const {
    const std::string prefix = folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  }

  int DisplayIndex() const {
    const int i = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return i < 0 ? 0 : i;
  }

  void UpdateFrameInterval() {
    if (!video) {
      frameInterval = 0;
      return;
    }
    SDL_DisplayMode m{};
    int hz = 60;
    if (SDL_GetCurrentDisplayMode(DisplayIndex(), &m) == 0 && m.refresh_rate > 0) hz = m.refresh_rate;
    frameInterval = std::max(1, 1000 / hz);
  }

  bool MakeTexture(int w, int h) {
    if (texture) SDL_DestroyTexture(texture);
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

  // Draws what the texture holds; black until a frame was presented.
  bool hasFrame = false;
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
    const int f = WholeFactor(area.w, area.h, picW, picH);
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

  // SDL event to program event; false for events that mean nothing to the programs.
  bool Translate(const SDL_Event& e, Event& ev) {
    ev = Event{};
    switch (e.type) {
      case SDL_QUIT:
        ev.type = Event::Type::Quit;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key k = KeyFromScancode(e.key.keysym.scancode);
        if (k == Key::None) return false;
        const bool down = e.type == SDL_KEYDOWN;
        if (k == Key::F11) {
          if (down && !e.key.repeat) ToggleFullScreen();
          return false;
        }
        // Repeats reach the handlers (nudges, list scrolling) but are no new press.
        if (down && !e.key.repeat) keys.Press(k);
        if (!down) keys.Release(k);
        ev.type = down ? Event::Type::KeyDown : Event::Type::KeyUp;
        ev.key = k;
        ev.mods = ModsFromSdl(e.key.keysym.mod);
        return true;
      }
      case SDL_TEXTINPUT:
        ev.type = Event::Type::Text;
        ev.text = e.text.text;
        return !ev.text.empty();
      case SDL_MOUSEMOTION: {
        const PicturePoint p = MapMouse(e.motion.x, e.motion.y);
        ev.type = Event::Type::MouseMove;
        ev.x = p.x;
        ev.y = p.y;
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        ev.button = ButtonFromSdl(e.button.button);
        if (ev.button == MouseButton::None) return false;
        const PicturePoint p = MapMouse(e.button.x, e.button.y);
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
        ev.x = p.x;
        ev.y = p.y;
        return true;
      }
      case SDL_MOUSEWHEEL: {
        ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (ev.wheel == 0) return false;
        const PicturePoint p = MapMouse(e.wheel.mouseX, e.wheel.mouseY);
        ev.type = Event::Type::Wheel;
        ev.x = p.x;
        ev.y = p.y;
        return true;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Never leave the window blank until the program draws again.
            Draw();
            ev.type = Event::Type::Expose;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key releases go to whoever has the focus now; nothing may stick.
            keys.ReleaseAll();
            return false;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateFrameInterval();
            return false;
          default:
            return false;
        }
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The texture's content is gone; the program's next frame refills it.
        hasFrame = false;
        if (renderer) MakeTexture(picW, picH);
        Draw();
        ev.type = Event::Type::Expose;
        return true;
      default:
        return false;
    }
  }

  bool OpenAudio() {
    if (audio == Audio::Open) return true;
    if (audio == Audio::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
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
  d_->name = std::move(programName);
  d_->folder = std::move(programFolder);
  while (d_->folder.size() > 1 && d_->folder.back() == '/') d_->folder.pop_back();

  // Sharp pixels, and presenting never waits for the display.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A message box over the full-screen window must not minimise it.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    d_->Say(std::string("cannot open the display (") + SDL_GetError() + ")");
  } else {
    d_->video = true;
    SDL_StartTextInput();
  }
  d_->UpdateFrameInterval();
  Impl* d = d_.get();
  d_->fonts = std::make_unique<FontShelf>(d_->folder + "/Fonts", [d](const std::string& m) { d->Say(m); });
}

SdlHost::~SdlHost() {
  for (auto& [ptr, c] : d_->cursors)
    if (c.cursor) SDL_FreeCursor(c.cursor);
  if (d_->audio == Impl::Audio::Open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  if (d_->music) Mix_FreeMusic(d_->music);
  for (auto& [path, chunk] : d_->effects)
    if (chunk) Mix_FreeChunk(chunk);
  if (d_->audio == Impl::Audio::Open) {
    Mix_CloseAudio();
    Mix_Quit();
  }
  d_->fonts.reset();  // fonts still held elsewhere keep the library alive themselves
  if (d_->texture) SDL_DestroyTexture(d_->texture);
  if (d_->renderer) SDL_DestroyRenderer(d_->renderer);
  if (d_->window) SDL_DestroyWindow(d_->window);
  SDL_Quit();
}

std::uint32_t SdlHost::Ticks() { return SDL_GetTicks(); }

bool SdlHost::WaitEvent(Event& ev, std::uint32_t until) {
  for (;;) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
      const std::int32_t left = std::int32_t(until - SDL_GetTicks());
      if (left <= 0) return false;
      // May come back early; the clock decides.
      if (!SDL_WaitEventTimeout(&e, int(left))) continue;
    }
    if (d_->Translate(e, ev)) return true;
  }
}

bool SdlHost::Sleep(std::uint32_t until) {
  for (;;) {
    SDL_PumpEvents();
    SDL_Event q;
    // Leave the quit queued: the pump takes it as the program unwinds.
    if (SDL_PeepEvents(&q, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return false;
    const std::uint32_t now = SDL_GetTicks();
    if (Reached(now, until)) return true;
    SDL_Delay(std::min<std::uint32_t>(until - now, 10));
  }
}

bool SdlHost::KeyHeld(Key k) { return d_->keys.Read(k); }

bool SdlHost::OpenWindow(const WindowSpec& spec) {
  Impl& d = *d_;
  if (!d.video) return false;
  const int w = std::max(1, spec.width), h = std::max(1, spec.height);
  bool created = false;
  if (!d.window) {
    d.window = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_HIDDEN);
    if (!d.window) {
      d.Say(std::string("cannot open a window (") + SDL_GetError() + ")");
      return false;
    }
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
      d.Say(std::string("cannot draw into the window (") + SDL_GetError() + ")");
      SDL_DestroyWindow(d.window);
      d.window = nullptr;
      return false;
    }
    created = true;
  }
  SDL_SetWindowTitle(d.window, spec.title.c_str());
  if (spec.icon && !spec.icon->Empty())
    if (SDL_Surface* icon = ToArgb(*spec.icon)) {
      SDL_SetWindowIcon(d.window, icon);
      SDL_FreeSurface(icon);
    }
  if (!d.texture || w != d.picW || h != d.picH) {
    d.hasFrame = false;
    if (!d.MakeTexture(w, h)) return false;
  }
  SDL_SetWindowMinimumSize(d.window, w, h);

  if (spec.fullScreen) {
    if (!d.fullScreen) {
      if (created) d.SizeWindowed();  // what F11 comes back to
      if (SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        d.Say(std::string("full screen refused (") + SDL_GetError() + ")");
        return false;
      }
      d.fullScreen = true;
    }
  } else {
    if (d.fullScreen) SDL_SetWindowFullscreen(d.window, 0);
    d.fullScreen = false;
    d.SizeWindowed();
  }
  SDL_ShowWindow(d.window);
  SDL_RaiseWindow(d.window);
  d.UpdateFrameInterval();
  d.Draw();
  return true;
}

bool SdlHost::DesktopMode(DisplayMode& mode) {
  if (!d_->video) return false;
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(d_->DisplayIndex(), &m) != 0) return false;
  mode = {m.w, m.h, int(SDL_BITSPERPIXEL(m.format))};
  return true;
}

void SdlHost::Present(const px::Surface& frame) {
  Impl& d = *d_;
  if (!d.renderer || frame.Empty()) return;
  if (!d.texture || frame.Width() != d.picW || frame.Height() != d.picH)
    if (!d.MakeTexture(frame.Width(), frame.Height())) return;
  if (SDL_UpdateTexture(d.texture, nullptr, frame.Pixels().data(), frame.Width() * 4) != 0) return;
  d.hasFrame = true;
  d.Draw();
}

int SdlHost::FrameInterval() { return d_->frameInterval; }

void SdlHost::SetCursor(const Cursor* cursor) {
  Impl& d = *d_;
  if (!d.video) return;
  if (!cursor || cursor->picture.Empty()) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    return;
  }
  Impl::CachedCursor& c = d.cursors[cursor];
  // The same address may hold another picture by now.
  if (!c.cursor || !(c.picture == cursor->picture) || c.hotX != cursor->hotX || c.hotY != cursor->hotY) {
    if (c.cursor) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      SDL_FreeCursor(c.cursor);
      c.cursor = nullptr;
    }
    if (SDL_Surface* s = ToArgb(cursor->picture)) {
      c.cursor = SDL_CreateColorCursor(s, cursor->hotX, cursor->hotY);
      SDL_FreeSurface(s);
    }
    c.picture = cursor->picture;
    c.hotX = cursor->hotX;
    c.hotY = cursor->hotY;
  }
  SDL_SetCursor(c.cursor ? c.cursor : SDL_GetDefaultCursor());
}

int SdlHost::MessageBox(const MessageBoxSpec& spec) {
  Impl& d = *d_;
  std::vector<std::string> labels = spec.buttons;
  if (labels.empty()) labels.emplace_back("OK");
  const int n = int(labels.size());
  const int escape = std::clamp(spec.escapeButton, 0, n - 1);
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (int i = 0; i < n; ++i) {
    Uint32 flags = 0;
    if (i == spec.defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, i, labels[std::size_t(i)].c_str()});
  }
  Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  switch (spec.icon) {
    case MessageIcon::Exclamation: flags |= SDL_MESSAGEBOX_WARNING; break;
    case MessageIcon::Critical: flags |= SDL_MESSAGEBOX_ERROR; break;
    case MessageIcon::Information:
    case MessageIcon::Question: flags |= SDL_MESSAGEBOX_INFORMATION; break;
    case MessageIcon::None: break;
  }
  const SDL_MessageBoxData data{flags, d.window, spec.title.c_str(), spec.text.c_str(), n, buttons.data(), nullptr};
  int hit = -1;
  if (SDL_ShowMessageBox(&data, &hit) != 0) {
    // The question must not vanish unseen; the cautious answer stands in.
    d.Say(std::string("cannot show a message box (") + SDL_GetError() + "): " + spec.title + ": " + spec.text);
    hit = escape;
  }
  if (hit < 0 || hit >= n) hit = escape;
  // Whatever was held went to the box, and its releases may never reach us.
  d.keys.ReleaseAll();
  return hit;
}

bool SdlHost::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

std::shared_ptr<const px::Font> SdlHost::OpenFont(const px::FontSpec& spec) { return d_->fonts->Open(spec); }

void SdlHost::PlayEffect(const std::string& path) {
  Impl& d = *d_;
  if (!d.OpenAudio()) return;
  auto it = d.effects.find(path);
  if (it == d.effects.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) d.Say("cannot play " + d.Shown(path) + ": " + Mix_GetError());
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
