// The one seam between the programs and the machine. SdlHost is the real one;
// TestHost runs the same programs headless with a virtual clock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/pixels/font.h"
#include "platform/pixels/surface.h"

namespace ui {

enum class MouseButton : std::uint8_t { None = 0, Left = 1, Right = 2, Middle = 4 };

struct Event {
  enum class Type : std::uint8_t {
    None,
    Quit,        // close box or the desktop asks the program to end
    KeyDown,
    KeyUp,
    Text,        // typed characters (UTF-8) for the focused text box
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,       // wheel: lines, positive away from the user
    Expose,      // the window needs drawing again
    FocusLost,   // the keyboard went to another window: every key is let go
  };
  Type type = Type::None;
  Key key = Key::None;
  // A KeyDown made by the key repeat of a key held down: never a new press.
  bool repeat = false;
  int mods = 0;  // kShift | kCtrl | kAlt
  std::string text;
  // Mouse position in pixels of the program's screen (640 x 480 for the game);
  // the black bars around a scaled picture give positions outside it.
  int x = 0, y = 0;
  MouseButton button = MouseButton::None;
  int wheel = 0;
};

struct Cursor {
  px::Surface picture;  // black, white and the transparent key colour
  int hotX = 0, hotY = 0;
};

enum class MessageIcon : std::uint8_t { None, Exclamation, Critical, Question, Information };

struct MessageBoxSpec {
  std::string title;
  std::string text;
  std::vector<std::string> buttons{"OK"};
  int defaultButton = 0;  // answered by Enter
  int escapeButton = 0;   // answered by Esc or closing the box
  MessageIcon icon = MessageIcon::None;
};

struct WindowSpec {
  std::string title;
  int width = 640, height = 480;   // the picture the program draws
  const px::Surface* icon = nullptr;
  bool fullScreen = false;
  // False: the title is empty while the window is full screen (however it
  // got there) and comes back when it leaves.
  bool titleInFullScreen = true;
};

struct DisplayMode {
  int width = 0, height = 0, bitsPerPixel = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the open window stands, so that another program's window can be
// put beside it.
struct ScreenPlace {
  Rect window;  // the client area, in desktop coordinates
  // The window manager's frame around a client area.
  int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  Rect usable;  // the usable area (no panels) of the window's screen
  // False where a program cannot place its own window (Wayland): then
  // `window` holds only a size.
  bool canPlace = true;
};

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds of a monotonic clock; differences are taken as signed 32-bit.
  virtual std::uint32_t Ticks() = 0;
  // Takes the next event, waiting for one until the clock reaches `until`.
  // Returns false when the deadline came first.
  virtual bool WaitEvent(Event& ev, std::uint32_t until) = 0;
  // Sleeps until the clock reaches `until` without taking any event.
  // Returns false early when the user has asked to quit.
  virtual bool Sleep(std::uint32_t until) = 0;
  // The keys held now and those pressed since the last call, as of the
  // events taken so far (see KeyState). The game looks once per tick.
  virtual KeySample TakeKeys() = 0;
  // A wait or a window begins: presses not yet looked at are dropped.
  virtual void SettleKeys() = 0;

  // Opens or reconfigures the window. Returns false when that fails
  // (for a full-screen request: the screen refused it).
  virtual bool OpenWindow(const WindowSpec& request) = 0;
  // Changes the open window's title, nothing else.
  virtual void SetTitle(const std::string& title) = 0;
  // The desktop's mode; false when it cannot be read.
  virtual bool DesktopMode(DisplayMode& mode) = 0;
  // Where the open window is; false when there is none or it cannot be read.
  virtual bool WindowPlace(ScreenPlace& place) = 0;
  // Shows the composed picture; the host scales it to the window. A frame
  // that has not reached the window yet is replaced by the next one, unless
  // it was forced: a forced frame (one step of an animation the game flow
  // draws during a wait) always reaches the window, in its turn.
  virtual void Present(const px::Surface& frame, bool forced) = 0;
  // Shortest useful spacing of presents in ms (the display's rate); 0 when
  // there is no display and presenting can be left out altogether.
  virtual int FrameInterval() = 0;
  virtual void SetCursor(const Cursor* cursor) = 0;  // nullptr: the usual arrow

  // Modal message box; returns the index of the button chosen. The box takes
  // the keyboard: the next key sample says the focus was lost.
  virtual int MessageBox(const MessageBoxSpec& request) = 0;
  // The desktop's clipboard as UTF-8; empty when it holds no text.
  virtual std::string ClipboardText() = 0;
  // Hands a URL to the desktop; false when it could not.
  virtual bool OpenUrl(const std::string& url) = 0;

  virtual std::shared_ptr<const px::Font> OpenFont(const px::FontSpec& request) = 0;

  // Effects play on one channel: a new one cuts off the last.
  virtual void PlayEffect(const std::string& path) = 0;
  // Loops the music file until the program ends.
  virtual void PlayMusic(const std::string& path) = 0;
  virtual void SetMusicMuted(bool muted) = 0;
  virtual bool MusicMuted() = 0;
};

}  // namespace ui
