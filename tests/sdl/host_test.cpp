// SdlHost on SDL's offscreen video and dummy audio drivers: events in the
// programs' terms, held keys, waits against the clock, fonts and sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "platform/sdl/sdl_host.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (auto p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<SdlHost>("Glinto", GLINTO_BIN_DIR);
    WindowSpec request;
    request.title = "Glinto";
    ASSERT_TRUE(host_->OpenWindow(request));
    window_ = SDL_GetWindowFromID(1);
    ASSERT_NE(window_, nullptr);
    Drain();
  }
  void Drain() {
    Event ev;
    while (host_->WaitEvent(ev, host_->Ticks())) {
    }
  }
  // Held now, or tapped since the last look.
  bool Held(Key k) { return host_->TakeKeys()[k]; }
  void PushKey(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0, Uint16 mod = 0, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // The next event apart from redraw requests. The display thread may be
  // slow on a busy machine: the limit is generous, and an event that never
  // comes gives one of type None.
  Event Next() {
    Event ev;
    const std::uint32_t until = host_->Ticks() + kPatienceMs;
    do {
      if (!host_->WaitEvent(ev, until)) return Event{};
    } while (ev.type == Event::Type::Expose);
    return ev;
  }
  // Whether nothing but redraw requests came from the events pushed so far:
  // a marker pushed now must be the next event. Events are translated in
  // order, so this needs no guess at how long the translation takes.
  bool NothingMore() {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "end", sizeof t.text.text);
    if (SDL_PushEvent(&t) != 1) return false;
    const Event ev = Next();
    return ev.type == Event::Type::Text && ev.text == "end";
  }
  static constexpr std::uint32_t kPatienceMs = 30000;

  std::unique_ptr<SdlHost> host_;
  SDL_Window* window_ = nullptr;
};

TEST_F(HostTest, KeysArriveAndLatchOnce) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, KMOD_LSHIFT);
  PushKey(SDL_KEYUP, SDL_SCANCODE_A);
  Event down = Next();
  EXPECT_EQ(down.type, Event::Type::KeyDown);
  EXPECT_EQ(down.key, Key::A);
  EXPECT_EQ(down.mods, kShift);
  EXPECT_EQ(Next().type, Event::Type::KeyUp);
  // Released before anyone looked: still reads as held, once.
  EXPECT_TRUE(Held(Key::A));
  EXPECT_FALSE(Held(Key::A));

  // A repeat reaches the forms, marked, but is no fresh press.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1);
  Event rep = Next();
  EXPECT_EQ(rep.type, Event::Type::KeyDown);
  EXPECT_EQ(rep.key, Key::Right);
  EXPECT_TRUE(rep.repeat);
  EXPECT_FALSE(Held(Key::Right));
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  EXPECT_FALSE(Next().repeat);

  // Keys the programs do not know are skipped.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F1);
  EXPECT_TRUE(NothingMore());
}

TEST_F(HostTest, FocusLossReleasesHeldKeys) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
  EXPECT_EQ(Next().key, Key::Down);
  EXPECT_TRUE(Held(Key::Down));
  EXPECT_TRUE(Held(Key::Down));
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(Next().type, Event::Type::FocusLost) << "the forms forget what was held";
  const KeySample k = host_->TakeKeys();
  EXPECT_FALSE(k[Key::Down]);
  EXPECT_TRUE(k.focusLost) << "a running game pauses";
  EXPECT_FALSE(host_->TakeKeys().focusLost) << "once";
}

TEST_F(HostTest, LettersByWhatTheyTypeAndReleasedAsPressed) {
  // The key where a US keyboard has Q types a on a French one.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, 0, 0, SDLK_a);
  Event down = Next();
  EXPECT_EQ(down.type, Event::Type::KeyDown);
  EXPECT_EQ(down.key, Key::A);
  EXPECT_TRUE(Held(Key::A));
  EXPECT_FALSE(Held(Key::Q));
  // The layout changed while it was held: its release still lets go of A.
  PushKey(SDL_KEYUP, SDL_SCANCODE_Q, 0, 0, SDLK_q);
  Event up = Next();
  EXPECT_EQ(up.type, Event::Type::KeyUp);
  EXPECT_EQ(up.key, Key::A);
  EXPECT_FALSE(Held(Key::A));
  // Arrows by place, whatever they type.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 0, 0, SDLK_z);
  EXPECT_EQ(Next().key, Key::Left);
}

// A pad made by SDL inside the process, seen through the host's events.
class PadTest : public HostTest {
 protected:
  void SetUp() override {
    // SDL holds back pad events while no window has the keyboard, as the
    // offscreen window never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    HostTest::SetUp();
  }
  void TearDown() override {
    if (pad_) SDL_JoystickClose(pad_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  }
  bool Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return false;
    pad_ = SDL_JoystickOpen(index_);
    if (!pad_) return false;
    // The host announces nothing for a pad; it is ready once the display
    // thread has taken the pad's arrival, which comes before this marker.
    return NothingMore();
  }
  void Detach() {
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // The next key event, skipping anything else.
  Event NextKey() {
    for (;;) {
      const Event ev = Next();
      if (ev.type == Event::Type::None || ev.type == Event::Type::KeyDown || ev.type == Event::Type::KeyUp)
        return ev;
    }
  }
  static bool Is(const Event& ev, Event::Type type, Key key) { return ev.type == type && ev.key == key; }

  int index_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(PadTest, ButtonsDPadAndStickAsPadKeysAndUnpluggingLetsGo) {
  ASSERT_TRUE(Attach()) << SDL_GetError();
  struct Case {
    SDL_GameControllerButton button;
    Key key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadA},
      {SDL_CONTROLLER_BUTTON_B, Key::PadB},
      {SDL_CONTROLLER_BUTTON_X, Key::PadX},
      {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
      {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadShoulderLeft},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadShoulderRight},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(pad_, c.button, SDL_PRESSED);
    EXPECT_TRUE(Is(NextKey(), Event::Type::KeyDown, c.key)) << int(c.key);
    SDL_JoystickSetVirtualButton(pad_, c.button, SDL_RELEASED);
    EXPECT_TRUE(Is(NextKey(), Event::Type::KeyUp, c.key)) << int(c.key);
  }
  EXPECT_TRUE(Held(Key::PadA)) << "a press between two looks is seen once";
  EXPECT_FALSE(Held(Key::PadA));

  // The stick inside its dead zone does nothing; pushed far, it steers.
  SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, -6000);
  SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(Is(NextKey(), Event::Type::KeyDown, Key::PadLeft));
  SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(Is(NextKey(), Event::Type::KeyUp, Key::PadLeft));
  EXPECT_TRUE(Is(NextKey(), Event::Type::KeyDown, Key::PadRight));

  // Pulled out with the stick pushed and A held: both let go.
  SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  EXPECT_TRUE(Is(NextKey(), Event::Type::KeyDown, Key::PadA));
  EXPECT_TRUE(Held(Key::PadA));
  Detach();
  std::set<Key> released;
  for (int i = 0; i < 2; ++i) {
    const Event ev = NextKey();
    EXPECT_EQ(ev.type, Event::Type::KeyUp);
    released.insert(ev.key);
  }
  EXPECT_EQ(released, (std::set<Key>{Key::PadA, Key::PadRight}));
  EXPECT_FALSE(Held(Key::PadA));
  EXPECT_FALSE(Held(Key::PadRight));

  // Plugged in again while the program runs: it works at once.
  ASSERT_TRUE(Attach()) << SDL_GetError();
  SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  EXPECT_TRUE(Is(NextKey(), Event::Type::KeyDown, Key::PadStart));
}

TEST_F(HostTest, F11SwitchesFullScreenWithoutAnEvent) {
  ASSERT_FALSE(host_->FullScreen());
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
  EXPECT_TRUE(NothingMore());
  EXPECT_FALSE(Held(Key::F11));
  EXPECT_TRUE(host_->FullScreen());
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  EXPECT_TRUE(NothingMore());
  EXPECT_FALSE(host_->FullScreen());
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(HostTest, MouseInPicturePixels) {
  // The window is a whole multiple of the picture; whatever the desktop, the
  // window's own corners map to the picture's.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  ASSERT_EQ(w % 640, 0);
  ASSERT_EQ(w / 640, h / 480);
  const int f = w / 640;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window_);
  e.motion.x = w - 1;
  e.motion.y = h - 1;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10 * f;
  e.button.y = 20 * f + f - 1;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = 6;  // a side button: nothing to the programs
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.mouseX = 0;
  e.wheel.mouseY = 0;
  SDL_PushEvent(&e);

  Event move = Next();
  EXPECT_EQ(move.type, Event::Type::MouseMove);
  EXPECT_EQ(move.x, 639);
  EXPECT_EQ(move.y, 479);
  Event press = Next();
  EXPECT_EQ(press.type, Event::Type::MouseDown);
  EXPECT_EQ(press.button, MouseButton::Right);
  EXPECT_EQ(press.x, 10);
  EXPECT_EQ(press.y, 20);
  Event wheel = Next();
  EXPECT_EQ(wheel.type, Event::Type::Wheel);
  EXPECT_EQ(wheel.wheel, 2);
  EXPECT_EQ(wheel.x, 0);
  EXPECT_TRUE(NothingMore());
}

TEST_F(HostTest, WaitsKeepToTheClock) {
  std::uint32_t start = host_->Ticks();
  Event ev;
  EXPECT_FALSE(host_->WaitEvent(ev, start + 30));
  EXPECT_GE(std::int32_t(host_->Ticks() - start), 30);

  start = host_->Ticks();
  EXPECT_TRUE(host_->Sleep(start + 25));
  EXPECT_GE(std::int32_t(host_->Ticks() - start), 25);

  // A close request ends a sleep at once and stays queued for the pump.
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  start = host_->Ticks();
  EXPECT_FALSE(host_->Sleep(start + kPatienceMs));
  EXPECT_EQ(Next().type, Event::Type::Quit);
  EXPECT_TRUE(host_->Sleep(host_->Ticks() + 1));
}

TEST_F(HostTest, ExposeRedrawsAndReports) {
  px::Surface frame(640, 480, px::Rgb(200, 10, 10));
  host_->Present(frame, false);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Event ev;
  ASSERT_TRUE(host_->WaitEvent(ev, host_->Ticks() + kPatienceMs));
  EXPECT_EQ(ev.type, Event::Type::Expose);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "\xC3\xA9", sizeof t.text.text);
  SDL_PushEvent(&t);
  Event text = Next();
  EXPECT_EQ(text.type, Event::Type::Text);
  EXPECT_EQ(text.text, "\xC3\xA9");
}

// Forced frames (the steps of an animation) are never replaced by later ones,
// however fast they come; ordinary ones are, so the display never lags.
TEST_F(HostTest, ForcedFramesAllReachTheWindow) {
  auto waitShown = [&](std::uint64_t n) {
    const std::uint32_t until = host_->Ticks() + kPatienceMs;
    while (host_->FramesShown() < n && std::int32_t(until - host_->Ticks()) > 0) host_->Sleep(host_->Ticks() + 2);
    return host_->FramesShown();
  };
  px::Surface frame(640, 480);
  const std::uint64_t before = host_->FramesShown();
  for (int i = 0; i < 40; ++i) {
    frame.Fill(px::Rgb(i, 0, 0));
    host_->Present(frame, true);
  }
  EXPECT_EQ(waitShown(before + 40), before + 40);
  const std::uint64_t forced = host_->FramesShown();
  for (int i = 0; i < 40; ++i) host_->Present(frame, false);
  // At least the newest shows, never more than were presented.
  EXPECT_GE(waitShown(forced + 1), forced + 1);
  EXPECT_TRUE(NothingMore());
  EXPECT_LE(host_->FramesShown(), forced + 40);
}

// SIGINT, SIGTERM and SIGHUP close the program the way its close box does,
// and a message box asked for afterwards does not hold up the shutdown.
TEST_F(HostTest, QuitSignalsAreCloseRequests) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    ASSERT_EQ(kill(getpid(), sig), 0);
    EXPECT_EQ(Next().type, Event::Type::Quit) << sig;
  }
  kill(getpid(), SIGTERM);
  EXPECT_FALSE(host_->Sleep(host_->Ticks() + kPatienceMs)) << "a busy wait ends too";
  MessageBoxSpec box;
  box.title = "Glinto";
  box.text = "Save the levels?";
  box.buttons = {"Yes", "No"};
  box.escapeButton = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host_->MessageBox(box), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Glinto: Glinto: Save the levels?\n");
}

TEST_F(HostTest, ScreenFacts) {
  DisplayMode mode;
  ASSERT_TRUE(host_->DesktopMode(mode));
  EXPECT_GT(mode.width, 0);
  EXPECT_GT(mode.height, 0);
  EXPECT_GT(mode.bitsPerPixel, 0);
  EXPECT_GE(host_->FrameInterval(), 1);
  EXPECT_LE(host_->FrameInterval(), 1000);
  // Reconfiguring keeps the one window.
  WindowSpec request;
  request.title = "Editor";
  request.width = 590;
  request.height = 380;
  ASSERT_TRUE(host_->OpenWindow(request));
  EXPECT_EQ(SDL_GetWindowFromID(1), window_);
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Editor");
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w % 590, 0);
  EXPECT_EQ(w / 590, h / 380);
}

// The opener's own verdict counts: a desktop with xdg-open but nothing for
// mailto: links ends it with status 3, and SDL alone would call that success.
TEST(SdlUrl, TheOpenersExitStatusIsTheAnswer) {
  const fs::path dir = fs::temp_directory_path() / ("glinto-url-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const std::string url = "mailto:someone@example.org?subject=a b;$(touch x)";
  const fs::path opened = dir / "opened", pidFile = dir / "pid";
  struct Case {
    const char* what;
    const char* script;  // nullptr: no opener on the PATH
    bool answer;
  };
  const Case cases[] = {
      {"no opener", nullptr, false},
      {"nothing handles the link", "echo 'xdg-open: no method available for opening it' >&2; exit 3", false},
      {"the opener fails to start", "exit 127", false},
      {"handed over", "exit 0", true},
      // A mail program started in the opener's place keeps running.
      {"still running", "echo $$ > \"$GLINTO_PID_FILE\"; exec /bin/sleep 60", true},
  };
  SdlHost host("Glinto", GLINTO_BIN_DIR);
  setenv("GLINTO_PID_FILE", pidFile.c_str(), 1);
  for (const Case& c : cases) {
    fs::remove(dir / "xdg-open");
    fs::remove(opened);
    if (c.script) {
      std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened.string() + "\"\n" << c.script
                                      << "\n";
      fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    }
    setenv("PATH", dir.c_str(), 1);  // this machine's own opener is left out
    testing::internal::CaptureStderr();
    const bool got = host.OpenUrl(url);
    const std::string err = testing::internal::GetCapturedStderr();
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(got, c.answer) << c.what;
    if (!c.script) {
      EXPECT_NE(err.find("Glinto: cannot run xdg-open"), std::string::npos) << err;
      continue;
    }
    std::ifstream in(opened);
    std::string arg;
    std::getline(in, arg);
    EXPECT_EQ(arg, url) << c.what << ": one argument, no shell in between";
  }
  unsetenv("GLINTO_PID_FILE");
  EXPECT_FALSE(fs::exists(dir / "x"));
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  if (pid > 0) kill(pid, SIGTERM);
  fs::remove_all(dir);
}

// With nothing to show a window on, SDL 2.26 still starts a driver that
// shows nothing; the host takes that for what it is, in one line that names
// the display it could not reach.
TEST(SdlDisplay, NoDisplayIsSaidInOneLine) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) {
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    unsetenv(n);
  }
  const auto restore = [&saved] {
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  };
  struct Case {
    const char* display;  // nullptr: unset
    const char* named;    // what the line must say
  } cases[] = {
      {nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"nowhere", "DISPLAY=\"nowhere\""},  // not even a display's name: fails at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    if (c.display) setenv("DISPLAY", c.display, 1);
    testing::internal::CaptureStderr();
    bool shown = false;
    std::string driver;
    {
      SdlHost host("Editor", GLINTO_BIN_DIR);
      shown = host.HasDisplay();
      if (shown && SDL_GetCurrentVideoDriver()) driver = SDL_GetCurrentVideoDriver();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("DISPLAY");
    if (shown && driver != "offscreen" && driver != "dummy") {
      restore();
      GTEST_SKIP() << "this machine has a real display without X11 or Wayland: " << driver;
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(Count(err, "\n"), 1) << err;
    EXPECT_EQ(err.rfind("Editor: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_NE(err.find("check that DISPLAY"), std::string::npos) << err;
  }
  restore();
}

// ---- fonts -----------------------------------------------------------------

TEST(SdlFonts, MonoBoldIsFixedPitch) {
  SdlHost host("Glinto", GLINTO_BIN_DIR);
  testing::internal::CaptureStderr();
  const px::FontPtr mono = host.OpenFont({px::FontFace::Mono, 14.25, true, false});  // 19 px
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const int w = mono->TextWidth("M");
  EXPECT_GE(w, 10);
  EXPECT_LE(w, 13);
  for (char c = ' '; c <= '~'; ++c) EXPECT_EQ(mono->TextWidth(std::string(1, c)), w) << c;
  EXPECT_EQ(mono->TextWidth("Level 45  Score 000000"), 22 * w);
  EXPECT_GE(mono->LineHeight(), 19);
  EXPECT_LE(mono->LineHeight(), 25);
  EXPECT_EQ(mono->TextWidth(""), 0);
  EXPECT_EQ(mono->TextWidth("WWWW%%__"), 8 * w);  // ink past the advance does not count
  // The faces differ: the proportional ones make an i narrower than an M.
  const px::FontPtr sans = host.OpenFont({px::FontFace::Sans, 8.25, true, false});
  const px::FontPtr arial = host.OpenFont({px::FontFace::Arial, 12, false, false});
  EXPECT_LT(sans->TextWidth("i"), sans->TextWidth("M"));
  EXPECT_LT(arial->TextWidth("i"), arial->TextWidth("M"));
  EXPECT_EQ(host.OpenFont({px::FontFace::Mono, 14.25, true, false}), mono);
}

TEST(SdlFonts, DrawsOnlyGlyphPixelsInTheColour) {
  SdlHost host("Glinto", GLINTO_BIN_DIR);
  const px::FontPtr font = host.OpenFont({px::FontFace::Mono, 14.25, true, false});
  const px::Colour bg = px::Rgb(0, 0, 64), ink = px::Rgb(255, 255, 0);
  px::Surface s(40, 30, bg);
  font->Draw(s, 2, 2, "H", ink);
  int full = 0, changed = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const px::Colour c = px::Colour(s.GetPixel(x, y));
      if (c == bg) continue;
      ++changed;
      if (c == ink) ++full;
      // Edges blend between the two colours, never beyond them.
      EXPECT_LE(px::Blue(c), 64);
      EXPECT_GE(x, 2);
      EXPECT_GE(y, 2);
      EXPECT_LT(x, 2 + font->TextWidth("H") + 2);
    }
  EXPECT_GT(full, 20);  // two bold stems and a bar
  EXPECT_GE(changed, full);
  // A text drawn whole matches its pieces drawn at their measured places,
  // also where the ink reaches left of the pen (the underscore).
  px::Surface whole(60, 30, bg), pieces(60, 30, bg);
  font->Draw(whole, 3, 1, "i_i", ink);
  const int w = font->TextWidth("i");
  font->Draw(pieces, 3, 1, "i", ink);
  font->Draw(pieces, 3 + w, 1, "_", ink);
  font->Draw(pieces, 3 + 2 * w, 1, "i", ink);
  EXPECT_EQ(whole, pieces);
  EXPECT_NE(whole, px::Surface(60, 30, bg));
  // Drawn across every edge of a small picture: clipped, nothing else touched.
  px::Surface small(6, 6, bg);
  font->Draw(small, -4, -6, "WWW", ink);
  font->Draw(small, 4, 3, "WWW", ink);
  font->Draw(small, 100, 100, "W", ink);
  font->Draw(small, -100, -100, "W", ink);
  EXPECT_EQ(small.Pixels().size(), 36u);
}

TEST(SdlFonts, MissingFilesFallBackAndSaySoOnce) {
  const fs::path dir = fs::temp_directory_path() / ("glinto-fonts-" + std::to_string(getpid()));
  fs::create_directories(dir / "Fonts");
  fs::copy_file(fs::path(GLINTO_BIN_DIR) / "Fonts" / "DejaVuSans.ttf", dir / "Fonts" / "DejaVuSans.ttf");
  {
    SdlHost host("Glinto", dir.string());
    testing::internal::CaptureStderr();
    const px::FontPtr a = host.OpenFont({px::FontFace::Mono, 14.25, true, false});
    const px::FontPtr b = host.OpenFont({px::FontFace::Mono, 9, true, false});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "font Fonts/LiberationMono-Bold.ttf"), 1) << err;
    EXPECT_EQ(err.rfind("Glinto: ", 0), 0u) << err;
    EXPECT_GT(a->TextWidth("M"), b->TextWidth("M"));  // a real font of the size asked for
    px::Surface s(40, 30);
    a->Draw(s, 0, 0, "M", px::kWhite);
    EXPECT_NE(s, px::Surface(40, 30));
  }
  fs::remove(dir / "Fonts" / "DejaVuSans.ttf");
  {
    SdlHost host("Editor", dir.string());
    testing::internal::CaptureStderr();
    const px::FontPtr a = host.OpenFont({px::FontFace::Sans, 8.25, true, false});
    const px::FontPtr b = host.OpenFont({px::FontFace::Arial, 20, false, true});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "no font loads"), 1) << err;
    EXPECT_EQ(err.rfind("Editor: ", 0), 0u) << err;
    // Measures like a fixed-pitch font and draws nothing.
    ASSERT_GT(a->TextWidth("a"), 0);
    EXPECT_EQ(a->TextWidth("abcd"), 4 * a->TextWidth("a"));
    EXPECT_EQ(a->TextWidth("\xC3\xA9"), a->TextWidth("e"));
    EXPECT_GT(b->LineHeight(), a->LineHeight());
    px::Surface s(40, 30);
    b->Draw(s, 0, 0, "M", px::kWhite);
    EXPECT_EQ(s, px::Surface(40, 30));
  }
  fs::remove_all(dir);
}

// ---- sound -------------------------------------------------------------------

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glinto-sound-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "Wavs");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Half a second of a quiet square wave, 16-bit mono.
  std::string WriteWav(const std::string& name) {
    const std::uint32_t rate = 22050, n = rate / 2;
    std::string b = "RIFF";
    auto u32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 255); };
    auto u16 = [&b](std::uint32_t v) { for (int i = 0; i < 2; ++i) b += char((v >> (8 * i)) & 255); };
    u32(36 + n * 2);
    b += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    b += "data";
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i) u16((i / 50) % 2 ? 2000 : std::uint16_t(-2000));
    return Write("Wavs/" + name, b);
  }
  // One long note.
  std::string WriteMidi(const std::string& name) {
    using namespace std::string_literals;
    const std::string track = "\x00\x90\x3C\x60\x83\x60\x80\x3C\x00\x00\xFF\x2F\x00"s;
    std::string b = "MThd\0\0\0\x06\0\0\0\x01\0\x60"s;
    b += "MTrk\0\0\0"s + char(track.size()) + track;
    return Write("Wavs/" + name, b);
  }
  std::string Write(const std::string& rel, const std::string& bytes) {
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    return (dir_ / rel).string();
  }
  fs::path dir_;
};

TEST_F(SoundTest, EffectsShareOneChannelAndBadFilesAreNamedOnce) {
  SdlHost host("Glinto", dir_.string());
  const std::string bounce = WriteWav("Bounce.wav");
  testing::internal::CaptureStderr();
  host.PlayEffect(bounce);
  ASSERT_EQ(Mix_Playing(0), 1);
  host.PlayEffect(WriteWav("Brick.wav"));
  EXPECT_EQ(Mix_Playing(-1), 1);  // the second cut off the first
  host.PlayEffect((dir_ / "Wavs" / "Lost.wav").string());
  host.PlayEffect((dir_ / "Wavs" / "Lost.wav").string());
  host.PlayEffect(Write("Wavs/Junk.wav", "RIFF junk"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(err, "Glinto: cannot play Wavs/Lost.wav: "), 1) << err;
  EXPECT_EQ(Count(err, "Glinto: cannot play Wavs/Junk.wav: "), 1) << err;
  EXPECT_EQ(Count(err, "\n"), 2) << err;
}

TEST_F(SoundTest, ThemeNeedsARealSoundFont) {
  SdlHost host("Glinto", dir_.string());
  const std::string theme = WriteMidi("Theme.mid");
  host.SetMusicMuted(true);
  host.PlayEffect(WriteWav("Bounce.wav"));  // opens the audio device
  Mix_SetSoundFonts(Write("fake.sf2", "RIFF\x04\0\0\0WAVE").c_str());
  testing::internal::CaptureStderr();
  host.PlayMusic(theme);
  host.PlayMusic(theme);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(err, "Glinto: no General MIDI soundfont at "), 1) << err;
  EXPECT_NE(err.find("fake.sf2"), std::string::npos) << err;
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(host.MusicMuted());
}

TEST_F(SoundTest, ThemeLoopsAndMuteKeepsItPlaying) {
  const std::string system = "/usr/share/sounds/sf3/default-GM.sf3";
  if (!fs::exists(system)) GTEST_SKIP() << "no system soundfont (timgm6mb-soundfont)";
  SdlHost host("Glinto", dir_.string());
  const std::string theme = WriteMidi("Theme.mid");
  // A list with one bad entry keeps the good one.
  const std::string list = Write("fake.sf2", "not a soundfont") + ":" + system;
  host.PlayEffect(WriteWav("Bounce.wav"));
  Mix_SetSoundFonts(list.c_str());
  testing::internal::CaptureStderr();
  host.PlayMusic(theme);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(std::string(Mix_GetSoundFonts()), system);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  host.SetMusicMuted(true);
  EXPECT_TRUE(host.MusicMuted());
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  host.SetMusicMuted(false);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

}  // namespace
}  // namespace ui
