// A display that goes away (its X server killed, a remote session dropped)
// is survived like a quit signal: one line says so, the program's thread
// shuts down as for the close box, and the process ends with status 1.
//
// Xlib reports a broken connection to one global handler and calls exit(1)
// when it returns, on whichever thread found the loss; two threads finding
// it at once would run the exit handlers and library destructors side by
// side. So the handler never returns: the threads that talk to the display
// (the display thread, the wake thread) stay where they are, and the
// program's thread, which never talks to the display itself, saves and
// ends the process from SdlHost's destructor.
#include "platform/sdl/sdl_host_impl.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// Last: its macros (None, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace ui {

namespace {

std::atomic<void*> watched{nullptr};  // the SdlHost::Impl
pid_t watchingPid = 0;
pthread_t programThread{};

}  // namespace

int SdlHost::Impl::OnLostDisplay(_XDisplay* dpy) {
  // A message box runs in a child process of its own: it just ends, and the
  // display thread waiting for it finds the loss itself.
  if (getpid() != watchingPid) _exit(1);
  auto* host = static_cast<Impl*>(watched.load());
  const char* shown = dpy ? DisplayString(dpy) : nullptr;
  if (host) host->LoseDisplay(shown ? shown : "");
  if (!host || pthread_equal(pthread_self(), programThread)) {
    // Only SDL's own shutdown gets the program's thread here, and by then
    // everything is saved.
    std::fflush(nullptr);
    _exit(1);
  }
  // Parked for good: returning would let Xlib exit the process under the
  // program's feet. Quit signals are blocked in this thread.
  for (;;) pause();
}

void SdlHost::Impl::WatchForLostDisplay() {
  watchingPid = getpid();
  watched = this;
  XSetIOErrorHandler(OnLostDisplay);
}

void SdlHost::Impl::LoseDisplay(const std::string& displayName) {
  if (displayLost.exchange(true)) return;
  Say("lost the display" + (displayName.empty() ? std::string() : " \"" + displayName + "\"") +
      " (its server ended or the connection to it broke): closing as the close box does");
  {
    std::lock_guard<std::mutex> g(boxMutex);
    quitSignalled = true;
  }
  QueuedEvent it;
  it.ev.type = Event::Type::Quit;
  Queue(std::move(it));  // also wakes a program waiting for the display thread
}

void SdlHost::Impl::NoteProgramThread() { programThread = pthread_self(); }

}  // namespace ui
