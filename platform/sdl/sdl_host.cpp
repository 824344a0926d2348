// The host as a whole: start-up and shutdown, messages, fonts, URLs. The
// rooms it ties together are listed in sdl_host_impl.h.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/sdl/sdl_host_impl.h"

namespace ui {

namespace {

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

}  // namespace

void SdlHost::Impl::Say(const std::string& msg) { std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str()); }

void SdlHost::Impl::SayOnce(const std::string& kind, const std::string& msg) {
  {
    std::lock_guard<std::mutex> l(sayMutex);
    if (!said.insert(kind).second) return;
  }
  Say(msg);
}

std::string SdlHost::Impl::Shown(const std::string& path) const {
  const std::string prefix = folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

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
  d.CloseAudio();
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

std::string SdlHost::ClipboardText() {
  Impl& d = *d_;
  std::string text;
  if (!d.video) return text;
  // The clipboard belongs to the display's connection, so its thread asks.
  d.Call([&] {
    if (!SDL_HasClipboardText()) return;
    char* t = SDL_GetClipboardText();
    if (t) text = t;
    SDL_free(t);
  });
  return text;
}

bool SdlHost::OpenUrl(const std::string& url) {
  if (!OnPath("xdg-open")) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::shared_ptr<const px::Font> SdlHost::OpenFont(const px::FontSpec& request) { return d_->fonts->Open(request); }

}  // namespace ui
