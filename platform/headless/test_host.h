// A host without a machine behind it, for tests and tools: a virtual clock
// that jumps to the next deadline, scripted input and message-box answers,
// and a log of the sounds played. A whole level plays in milliseconds.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace ui {

// Thrown when a test waits past its virtual time budget (a wait that would
// never end).
struct VirtualTimeExceeded : std::runtime_error {
  VirtualTimeExceeded() : std::runtime_error("virtual time budget exceeded") {}
};

class TestHost : public Host {
 public:
  TestHost();

  // ---- scripting -----------------------------------------------------------
  std::uint32_t now = 1000;
  // Virtual milliseconds a test may run at most (a wait for a key that is
  // never scripted ends here with VirtualTimeExceeded).
  std::uint32_t budgetMs = 24u * 3600u * 1000u;
  std::uint32_t startedAt = 1000;

  // Queues an event for the given virtual time (at once when omitted).
  void Post(Event ev, std::optional<std::uint32_t> at = std::nullopt);
  void PressKey(Key k, std::uint32_t at, int mods = 0);
  void ReleaseKey(Key k, std::uint32_t at);
  // Holds a key from `from` for `ms` milliseconds.
  void HoldKey(Key k, std::uint32_t from, std::uint32_t ms);
  // The same with the key repeat of a desktop: a repeat after 660 ms, then
  // one every 40 ms while the key is down.
  void HoldKeyRepeating(Key k, std::uint32_t from, std::uint32_t ms);
  // One key repeat of a key held down.
  void RepeatKey(Key k, std::uint32_t at, int mods = 0);
  // The keyboard goes to another window.
  void LoseFocus(std::uint32_t at);
  // Text alone, as an input method or a paste sends it.
  void TypeText(const std::string& utf8, std::uint32_t at);
  // Typed on a keyboard, as the window system delivers it: for each
  // character the key's press (Shift with a capital), then its text, then
  // the release. A character with no key of its own (punctuation, accents)
  // comes as text alone, as the real host passes it on.
  void TypeKeys(const std::string& utf8, std::uint32_t at);
  void Click(int x, int y, std::uint32_t at, MouseButton b = MouseButton::Left);
  void Quit(std::uint32_t at);
  // Sets a key's held state directly, for tests that run game ticks by hand.
  void SetHeld(Key k, bool held);
  bool Held(Key k) const { return keys_.Held(k); }
  std::size_t Pending() const { return queue_.size(); }

  // Answers for the next message boxes, in order; the default button otherwise.
  std::deque<int> messageAnswers;
  std::vector<MessageBoxSpec> messages;
  // Sees each box as it opens, with the window behind it as last presented.
  std::function<void(const MessageBoxSpec&)> onMessageBox;
  std::string clipboard;
  bool openUrlWorks = true;
  std::vector<std::string> urlsOpened;
  bool desktopReadable = true;
  bool fullScreenWorks = true;
  std::vector<WindowSpec> windows;
  std::string title;  // the window's title now

  struct Sound {
    std::uint32_t at;
    std::string path;
  };
  std::vector<Sound> effects;
  std::vector<std::string> music;
  bool musicMuted = false;

  int frameInterval = 0;  // > 0 makes the pump compose and keep frames
  int presents = 0;
  px::Surface lastFrame;
  // Sees every frame presented, as the window would.
  std::function<void(const px::Surface& frame, bool forced)> onPresent;
  const Cursor* cursor = nullptr;
  // What WindowPlace answers.
  ScreenPlace place{{100, 100, 640, 480}, 0, 0, 0, 0, {0, 0, 1920, 1080}, true};
  bool placeReadable = true;

  // ---- Host ------------------------------------------------------------------
  std::uint32_t Ticks() override { return now; }
  bool WaitEvent(Event& ev, std::uint32_t until) override;
  bool Sleep(std::uint32_t until) override;
  KeySample TakeKeys() override { return keys_.Take(); }
  void SettleKeys() override { keys_.Settle(); }
  std::string ClipboardText() override { return clipboard; }
  bool OpenWindow(const WindowSpec& request) override;
  bool DesktopMode(DisplayMode& mode) override;
  bool WindowPlace(ScreenPlace& p) override {
    p = place;
    return placeReadable;
  }
  void Present(const px::Surface& frame, bool forced) override;
  int FrameInterval() override { return frameInterval; }
  void SetCursor(const Cursor* c) override { cursor = c; }
  int MessageBox(const MessageBoxSpec& request) override;
  void SetTitle(const std::string& t) override { title = t; }
  bool OpenUrl(const std::string& url) override;
  std::shared_ptr<const px::Font> OpenFont(const px::FontSpec& request) override;
  void PlayEffect(const std::string& path) override;
  void PlayMusic(const std::string& path) override { music.push_back(path); }
  void SetMusicMuted(bool m) override { musicMuted = m; }
  bool MusicMuted() override { return musicMuted; }

 private:
  void Advance(std::uint32_t to);
  std::multimap<std::uint32_t, Event> queue_;  // ordered by time, then by posting
  KeyState keys_;
};

// A font with fixed, predictable metrics, drawn as small blocks: one per
// character that is not a space.
class BlockFont : public px::Font {
 public:
  explicit BlockFont(const px::FontSpec& request);
  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override { return height_; }
  void Draw(px::Surface& target, int x, int y, std::string_view utf8, px::Colour colour) const override;
  int Advance() const { return advance_; }

 private:
  int advance_, height_;
};

}  // namespace ui
