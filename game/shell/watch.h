// Watching a recording in the game's window: at its speed, with the
// viewer's own keys (Space pauses and continues, Right held plays four
// times faster, Q or Esc ends); the game's keys never reach the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/replay/replays.h"
#include "platform/files/layout.h"
#include "platform/host.h"

namespace glinto {

// The host a recording is watched on: the real one with a clock of its own
// that stands still while paused and runs four times faster while Right is
// held, and with the viewer's keys taken out of the events.
class WatchHost : public ui::Host {
 public:
  explicit WatchHost(ui::Host& inner);
  bool stoppedByViewer = false;  // Q or Esc
  bool closed = false;           // the close box or a signal: the program ends
  bool paused = false, fast = false;
  // Called when Space pauses or continues.
  std::function<void()> onPause;

  std::uint32_t Ticks() override;
  bool WaitEvent(ui::Event& ev, std::uint32_t until) override;
  bool Sleep(std::uint32_t until) override;
  ui::KeySample TakeKeys() override { return {}; }
  void SettleKeys() override {}
  bool OpenWindow(const ui::WindowSpec& r) override { return in_.OpenWindow(r); }
  void SetTitle(const std::string& title) override { in_.SetTitle(title); }
  bool DesktopMode(ui::DisplayMode& m) override { return in_.DesktopMode(m); }
  bool WindowPlace(ui::ScreenPlace& p) override { return in_.WindowPlace(p); }
  void Present(const px::Surface& frame, bool forced) override { in_.Present(frame, forced); }
  int FrameInterval() override { return in_.FrameInterval(); }
  void SetCursor(const ui::Cursor* c) override { in_.SetCursor(c); }
  int MessageBox(const ui::MessageBoxSpec& r) override { return in_.MessageBox(r); }
  std::string ClipboardText() override { return in_.ClipboardText(); }
  bool OpenUrl(const std::string& url) override { return in_.OpenUrl(url); }
  std::shared_ptr<const px::Font> OpenFont(const px::FontSpec& r) override { return in_.OpenFont(r); }
  void PlayEffect(const std::string& path) override { in_.PlayEffect(path); }
  void PlayMusic(const std::string& path) override { in_.PlayMusic(path); }
  void SetMusicMuted(bool m) override { in_.SetMusicMuted(m); }
  bool MusicMuted() override { return in_.MusicMuted(); }

 private:
  void Advance();
  // The viewer's keys act here; false for an event the game must not see.
  bool Take(ui::Event& ev);
  std::uint32_t RealDeadline(std::uint32_t until);
  ui::Host& in_;
  std::uint32_t lastReal_;
  std::uint32_t virt_ = 1000;
};

// The viewer's keys: the message line of a watched game whenever it has
// nothing else to say, and in the recorded waits instead of the player's
// start or pause line.
std::string WatchKeysText();
// The line while the viewer has paused.
std::string WatchPausedText();

// Plays the recording in the window already open on `host`, with the data
// and layout of the game. Says first, in a box and on stderr, which of its
// levels differ from the set's files now.
// `openWindow`: the window is opened first (the program started to watch).
// `closed` learns whether the program was asked to end meanwhile.
// `colourMarks`: the bricks show their marks, as the player has them on.
ReplayResult WatchRecording(ui::Host& host, const files::Layout& layout, const replay::Recording& rec,
                            bool openWindow, bool* closed = nullptr, bool colourMarks = false);

// Plays the recording through the game's own flow on g's host, from a menu
// state; g is left at the menu. A close (or the viewer's Q) gives Stopped.
ReplayResult PlayRecording(Game& g, replay::Player& player);

}  // namespace glinto
