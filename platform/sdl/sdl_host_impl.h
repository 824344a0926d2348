// The state behind SdlHost, shared by the files that make it up:
//   sdl_display.cpp  the display thread: window, renderer, presenting, cursors,
//                    message boxes, and how the program's thread talks to it
//   sdl_events.cpp   SDL events translated into the program's events, and the
//                    program's side of waiting for them
//   sdl_audio.cpp    the audio device and the effects
//   sdl_music.cpp    the music and its soundfonts
//   sdl_host.cpp     start-up, shutdown and what belongs to no room
// Three threads of ours. Everything that touches the display runs on the
// display thread; the program's own thread only copies frames into a queue
// and takes translated events from another. Presenting through a software GL
// stack takes several milliseconds, and a game tick every 5 ms must not wait
// for it. The signal thread turns SIGINT, SIGTERM and SIGHUP into close requests.
// The GL driver's own workers run at a lower priority; ours do not.
// Each member below says which thread owns it.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/fit.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_host.h"

struct _XDisplay;

namespace ui {

// An event on its way to the program.
struct QueuedEvent {
  Event ev;
};

// Runs f with the process's stderr silenced, for libraries that print their
// own diagnostics where one line of ours says what matters. Given `said`,
// what they printed is kept there, as one line, for that line to quote.
template <class F>
auto Quietly(F f, std::string* said = nullptr) {
  std::fflush(stderr);
  const int saved = dup(2);
  // A file, not a pipe: a library that says much cannot block on it.
  std::FILE* kept = said ? std::tmpfile() : nullptr;
  const int sink = kept ? dup(fileno(kept)) : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && sink >= 0) dup2(sink, 2);
  auto result = f();
  std::fflush(stderr);
  if (saved >= 0 && sink >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (sink >= 0) close(sink);
  if (kept) {
    std::rewind(kept);
    said->clear();
    for (int c; (c = std::fgetc(kept)) != EOF && said->size() < 400;) {
      if (c == '\n') c = ' ';
      if (c != ' ' || (!said->empty() && said->back() != ' ')) said->push_back(char(c));
    }
    while (!said->empty() && said->back() == ' ') said->pop_back();
    std::fclose(kept);
  }
  return result;
}

// A picture with its key colour made transparent, as icons and cursors want it.
SDL_Surface* ToArgb(const px::Surface& pic);

struct SdlHost::Impl {
  // ---- fixed before the display thread starts (name, folder) or once the
  // constructor returns (video); read by both threads -------------------------
  std::string name, folder;
  bool video = false;

  // The programs' clock. Kept here rather than read from SDL_GetTicks so that
  // a wait for tick t can end at the very instant t begins, not up to a
  // millisecond later. Read by both threads; never changes.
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

  // ---- shared by both threads, under m (sdl_display.cpp, sdl_events.cpp) ------
  std::mutex m;
  std::condition_variable cv;  // the program waits here for events and replies
  std::deque<QueuedEvent> events;
  int quitsQueued = 0;
  std::deque<std::function<void()>> commands;
  // Frames not yet shown, oldest first. Only a forced frame is ever followed
  // by another; an ordinary one is replaced by the next.
  struct Frame {
    std::vector<px::Colour> pixels;
    int w = 0, h = 0;
    bool forced = false;
  };
  std::deque<Frame> frames;
  std::vector<std::vector<px::Colour>> spareFrames;  // buffers to reuse

  // ---- shared by both threads, atomic -------------------------------------------
  std::atomic<bool> fullScreen{false};  // written by the display thread
  std::atomic<int> frameInterval{0};    // written by the display thread
  std::atomic<bool> stop{false};        // written by the program's thread
  std::atomic<bool> wakePosted{false};  // a wake event is on its way
  // The window system's connection broke (sdl_lost.cpp). From then on no
  // thread of ours talks to the display: the display and wake threads stay
  // where the loss found them, and the program's thread shuts down as for
  // the close box and ends the process with status 1.
  std::atomic<bool> displayLost{false};
  std::atomic<std::uint64_t> framesShown{0};  // written by the display thread
  // 0: the largest whole factor that fits; written by the program's thread
  // before the window opens (--scale), read by the display thread.
  std::atomic<int> windowScale{0};
  // --position: set like windowScale.
  std::atomic<bool> placed{false};
  std::atomic<int> placeX{0}, placeY{0};
  Uint32 wakeType = 0;                  // fixed before the display thread starts
  std::thread display;                  // the program's thread starts and joins it

  // ---- the wake thread (sdl_display.cpp) ----------------------------------------------
  // Posting the wake event talks to the display server; a thread of its own
  // does it, so that a lost display never catches the program's thread
  // inside the window system's library, where it could not save and end.
  std::thread waker;                    // the program's thread starts and joins it
  std::mutex wakeMutex;
  std::condition_variable wakeCv;
  bool wakeWanted = false;              // under wakeMutex
  bool stopWaker = false;               // under wakeMutex

  // ---- the signal thread (sdl_host.cpp) ----------------------------------------------
  // SIGINT, SIGTERM and SIGHUP are blocked in every thread the host starts or that
  // starts after it; this thread alone takes them with sigwait and turns each
  // into a close request, ending a message box that is open.
  std::thread signals;                      // the program's thread starts and joins it
  sigset_t savedMask{};                     // program's thread: restored at shutdown
  std::atomic<bool> stopSignals{false};     // written by the program's thread
  std::atomic<bool> quitSignalled{false};   // written by the signal thread
  std::atomic<pid_t> displayTid{0};         // written by the display thread at start
  std::mutex boxMutex;                      // display and signal threads
  bool boxOpen = false;                     // under boxMutex
  bool boxEnded = false;                    // under boxMutex: the signal thread ended it

  // ---- display thread only (sdl_display.cpp, sdl_events.cpp) ----------------------
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int picW = 640, picH = 480;
  std::string title;              // the window's title, when it shows one
  bool titleInFullScreen = true;  // false: no title while full screen
  bool hasFrame = false;
  struct CachedCursor {
    px::Surface picture;
    int hotX = 0, hotY = 0;
    SDL_Cursor* cursor = nullptr;
  };
  std::map<const Cursor*, CachedCursor> cursors;
  Gamepads pads;  // sdl_gamepad.cpp
  bool padsWork = false;
  // The key each held scancode went down as, so that its release lets go of
  // that key even if the layout changed meanwhile.
  std::array<Key, SDL_NUM_SCANCODES> keyOfScancode{};
  // Set while the events that came in during a message box are taken: the
  // presses among them are dropped, and so are the repeats of those keys.
  bool dropPresses = false;
  std::bitset<SDL_NUM_SCANCODES> droppedKeys;

  // ---- program's thread only ----------------------------------------------------------
  KeyState keys;                     // sdl_events.cpp
  std::unique_ptr<FontShelf> fonts;  // sdl_host.cpp
  // Sound (sdl_audio.cpp, sdl_music.cpp).
  enum class Audio { Untried, Open, Failed } audio = Audio::Untried;
  std::map<std::string, Mix_Chunk*> effects;  // nullptr: the file would not load
  Mix_Music* music = nullptr;
  bool muted = false;

  // ---- either thread, under sayMutex ---------------------------------------------------
  std::mutex sayMutex;
  std::set<std::string> said;

  // sdl_host.cpp
  void Say(const std::string& msg);
  void TakeSignals();
  void SayOnce(const std::string& kind, const std::string& msg);
  // Paths inside the program folder are shown the way the program names them.
  std::string Shown(const std::string& path) const;

  // sdl_display.cpp: talking to the display thread, from the program's thread.
  void Wake();
  void RunWaker();  // the wake thread
  // sdl_lost.cpp: on the display thread once SDL's video runs.
  void WatchForLostDisplay();
  // sdl_lost.cpp: the display was lost; called by whichever thread found out.
  void LoseDisplay(const std::string& displayName);
  static int OnLostDisplay(struct _XDisplay* dpy);  // Xlib's handler for a broken connection
  void NoteProgramThread();  // sdl_lost.cpp: the thread that made the host
  // Waits until `ended` or the display is lost (the thread may never end then).
  void WaitEnded(const std::atomic<bool>& ended);
  std::atomic<bool> displayEnded{false}, wakerEnded{false};
  // Runs f on the display thread and waits for it.
  void Call(const std::function<void()>& f);
  // Runs f on the display thread some time soon.
  void Post(std::function<void()> f);

  // sdl_display.cpp: the display thread.
  void Run(std::promise<bool>& ready);
  bool UsableDriver(const std::string& said);
  int DisplayIndex() const;
  void UpdateFrameInterval();
  bool MakeTexture(int w, int h);
  void ShowFrame(const Frame& f);
  void Draw();
  void SizeWindowed();
  void ShowTitle();
  void ToggleFullScreen();
  bool OpenWindow(const WindowSpec& request);
  void SetCursor(const Cursor* key, const px::Surface& picture, int hotX, int hotY);

  // sdl_events.cpp: the display thread's side.
  void Handle(const SDL_Event& e);
  void HandleOne(const SDL_Event& e);  // also notes a wake
  void HandlePending();               // everything SDL has now
  PicturePoint MapMouse(int x, int y) const;
  void Queue(QueuedEvent it);

  // sdl_audio.cpp / sdl_music.cpp: the program's thread.
  bool OpenAudio();
  void CloseAudio();
  bool CheckSoundFonts();
  void FreeMusic();
};

}  // namespace ui
