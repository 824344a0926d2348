// The host as a whole: start-up and shutdown, quit signals, messages, fonts,
// URLs. The rooms it ties together are listed in sdl_host_impl.h.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/sdl_host_impl.h"

extern char** environ;

namespace ui {

namespace {

sigset_t QuitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // A terminal closed under the program: its game and typed name are kept
  // as on any other request to end.
  sigaddset(&set, SIGHUP);
  return set;
}

// How long a URL's opener may run before it counts as having taken the URL:
// one that fails (nothing handles the scheme) ends well within this, a mail
// program started in its place keeps running.
constexpr auto kOpenerGrace = std::chrono::milliseconds(2000);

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

// SIGINT, SIGTERM and SIGHUP close the program the way its close box does. SDL's own
// handlers only leave a note for its event pump, which nobody reads while a
// message box runs its own loop; this thread queues the close request itself
// and ends the box: SDL runs it in a child process of the display thread.
void SdlHost::Impl::TakeSignals() {
  pthread_setname_np(pthread_self(), "signals");
  const sigset_t set = QuitSignals();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (stopSignals) return;
    {
      std::lock_guard<std::mutex> g(boxMutex);
      quitSignalled = true;
    }
    QueuedEvent it;
    it.ev.type = Event::Type::Quit;
    Queue(std::move(it));
    // The box's process may not have started yet: keep at it while it is open.
    for (;;) {
      {
        std::lock_guard<std::mutex> g(boxMutex);
        if (!boxOpen) break;
        std::ifstream children("/proc/self/task/" + std::to_string(displayTid.load()) + "/children");
        pid_t pid = 0;
        while (children >> pid)
          if (pid > 0 && kill(pid, SIGKILL) == 0) boxEnded = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (stopSignals) return;
    }
  }
}

SdlHost::SdlHost(std::string programName, std::string programFolder, const std::string& appId)
    : d_(std::make_unique<Impl>()) {
  Impl& d = *d_;
  // SDL 2.26 takes both from the environment, not from hints; set before
  // any thread starts, and over a value inherited from the other program
  // (the editor starts the game).
  if (!appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 1);
  }
  d.NoteProgramThread();
  d.name = std::move(programName);
  d.folder = std::move(programFolder);
  while (d.folder.size() > 1 && d.folder.back() == '/') d.folder.pop_back();

  // Sharp pixels, and presenting never waits for the display.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A message box over the full-screen window must not minimise it.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Quit signals are taken by a thread of ours (TakeSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  d.wakeType = SDL_RegisterEvents(1);
  if (d.wakeType == Uint32(-1)) d.Say("no SDL event type left for waking the display thread: frames may lag");

  // Blocked before any thread starts, so that every later thread (the
  // display's, the renderer's, the mixer's) inherits it.
  const sigset_t quit = QuitSignals();
  pthread_sigmask(SIG_BLOCK, &quit, &d.savedMask);
  d.signals = std::thread([&d] { d.TakeSignals(); });

  std::promise<bool> ready;
  std::future<bool> started = ready.get_future();
  d.display = std::thread([&d, &ready] { d.Run(ready); });
  d.video = started.get();
  if (!d.video) d.display.join();
  else d.waker = std::thread([&d] { d.RunWaker(); });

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
    d.WaitEnded(d.displayEnded);
    if (!d.displayLost) d.display.join();
  }
  if (d.waker.joinable()) {
    {
      std::lock_guard<std::mutex> l(d.wakeMutex);
      d.stopWaker = true;
    }
    d.wakeCv.notify_one();
    d.WaitEnded(d.wakerEnded);
    if (!d.displayLost) d.waker.join();
  }
  if (d.displayLost) {
    // Everything is saved; the threads the loss caught never come back, and
    // the display's library must not be asked to shut down.
    std::fflush(nullptr);
    _exit(1);
  }
  d.stopSignals = true;
  pthread_kill(d.signals.native_handle(), SIGTERM);
  d.signals.join();
  pthread_sigmask(SIG_SETMASK, &d.savedMask, nullptr);
  d.fonts.reset();  // fonts still held elsewhere keep the library alive themselves
  SDL_Quit();
}

std::uint32_t SdlHost::Ticks() { return d_->Ticks(); }

bool SdlHost::QuitSignalled() const { return d_->quitSignalled; }

void SdlHost::SetWindowScale(int factor) { d_->windowScale = factor; }

void SdlHost::SetWindowPosition(int x, int y) {
  d_->placeX = x;
  d_->placeY = y;
  d_->placed = true;
}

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

// The desktop's opener, xdg-open, is run here rather than through SDL, which
// reports success as soon as the opener starts, whatever it then finds.
bool SdlHost::OpenUrl(const std::string& url) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  // The opener gets the usual signals, and a group of its own: a Ctrl+C meant
  // for this program must not end the mail program it started.
  sigset_t none, quit = QuitSignals();
  sigemptyset(&none);
  std::string program = "xdg-open", arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnattr_setsigmask(&attr, &none);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &quit);
  if (rc == 0) rc = posix_spawnattr_setpgroup(&attr, 0);
  if (rc == 0)
    rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  if (rc == 0) rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    d_->SayOnce("opener", "cannot run xdg-open (" + std::string(std::strerror(rc)) +
                              "): links cannot be opened; check that xdg-utils is installed");
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + kOpenerGrace;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Still running: it has taken the URL. Someone must still collect it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::shared_ptr<const px::Font> SdlHost::OpenFont(const px::FontSpec& request) { return d_->fonts->Open(request); }

}  // namespace ui
