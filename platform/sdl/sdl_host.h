// The real host: one SDL2 window with a scaled picture, SDL2_ttf text,
// SDL2_mixer sound. Nothing SDL shows through this header, so the programs'
// start-up code can hold a host without seeing SDL.
#pragma once
#include <memory>
#include <string>

#include "platform/host.h"

namespace ui {

class SdlHost : public Host {
 public:
  // programName prefixes every line this host writes on stderr;
  // programFolder holds Fonts/ (and whatever paths the program hands in);
  // appId, when given, is the window's class (X11) and app id (Wayland):
  // the program's desktop ID, by which a dock finds its launcher.
  SdlHost(std::string programName, std::string programFolder, const std::string& appId = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::uint32_t Ticks() override;
  bool WaitEvent(Event& ev, std::uint32_t until) override;
  bool Sleep(std::uint32_t until) override;
  KeySample TakeKeys() override;
  void SettleKeys() override;

  bool OpenWindow(const WindowSpec& request) override;
  void SetTitle(const std::string& title) override;
  bool DesktopMode(DisplayMode& mode) override;
  bool WindowPlace(ScreenPlace& place) override;
  void Present(const px::Surface& frame, bool forced) override;
  int FrameInterval() override;
  void SetCursor(const Cursor* cursor) override;

  int MessageBox(const MessageBoxSpec& request) override;
  std::string ClipboardText() override;
  bool OpenUrl(const std::string& url) override;

  std::shared_ptr<const px::Font> OpenFont(const px::FontSpec& request) override;

  void PlayEffect(const std::string& path) override;
  void PlayMusic(const std::string& path) override;
  void SetMusicMuted(bool muted) override;
  bool MusicMuted() override;

  // Whether there is a display to show windows on. When there is none the
  // host has said so on stderr, and the program should end.
  bool HasDisplay() const;
  // Whether SIGINT, SIGTERM or SIGHUP asked the program to end, or the display was
  // lost (the host takes both; a close request they queue must not wait on
  // a question). After a lost display the host's destructor ends the
  // process with status 1, once the program has shut down.
  bool QuitSignalled() const;

  // A whole factor for the window instead of the largest that fits; call
  // before the window opens.
  void SetWindowScale(int factor);
  // Where the window's client area goes on the desktop instead of the
  // middle of the screen; call before the window opens.
  void SetWindowPosition(int x, int y);

  // Whether the window shows full screen now (F11 changes it at any time).
  bool FullScreen() const;
  // How many frames have reached the window so far.
  std::uint64_t FramesShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace ui
