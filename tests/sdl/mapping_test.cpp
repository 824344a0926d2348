// The arithmetic and tables under the SDL host: picture placement, mouse
// mapping, keys, soundfont recognition.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/sdl/fit.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sound_font.h"

namespace ui {
namespace {

TEST(Fit, WholeFactorCentredWithBars) {
  struct Case {
    int outW, outH, picW, picH;
    int factor, x, y;
  } cases[] = {
      {640, 480, 640, 480, 1, 0, 0},
      {1920, 1080, 640, 480, 2, 320, 60},   // full HD: 1280 x 960 and bars
      {1280, 960, 640, 480, 2, 0, 0},
      {1279, 960, 640, 480, 1, 319, 240},   // one pixel short of double
      {2560, 1440, 640, 480, 3, 320, 0},
      {3840, 2160, 640, 480, 4, 640, 120},
      {1920, 1080, 590, 380, 2, 370, 160},  // the editor's picture
      {600, 400, 640, 480, 1, -20, -40},    // too small: centred, cropped
      {0, 0, 640, 480, 1, -320, -240},
  };
  for (const Case& c : cases) {
    const Fit f = FitPicture(c.outW, c.outH, c.picW, c.picH);
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    EXPECT_EQ(f.factor, c.factor);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.w, c.picW * c.factor);
    EXPECT_EQ(f.h, c.picH * c.factor);
  }
}

TEST(Fit, WindowFactorFromUsableDesktop) {
  EXPECT_EQ(WholeFactor(1920, 1080, 640, 480), 2);
  EXPECT_EQ(WholeFactor(1920, 1040, 640, 480), 2);  // minus a panel
  EXPECT_EQ(WholeFactor(1366, 728, 640, 480), 1);
  EXPECT_EQ(WholeFactor(2560, 1400, 640, 480), 2);
  EXPECT_EQ(WholeFactor(2560, 1440, 640, 480), 3);
  EXPECT_EQ(WholeFactor(800, 400, 640, 480), 1);  // never below 1
}

TEST(Fit, WindowPointsToPicturePixels) {
  const Fit full = FitPicture(1920, 1080, 640, 480);  // factor 2 at (320, 60)
  const Fit odd = FitPicture(1280 + 3, 960 + 5, 640, 480);  // factor 2 at (1, 2)
  struct Case {
    const char* what;
    Fit fit;
    int x, y, winW, winH, outW, outH;
    PicturePoint want;
  } cases[] = {
      {"top-left pixel", full, 320, 60, 1920, 1080, 1920, 1080, {0, 0}},
      {"second half of it", full, 321, 61, 1920, 1080, 1920, 1080, {0, 0}},
      {"just inside the bars", full, 319, 59, 1920, 1080, 1920, 1080, {-1, -1}},
      {"far in the bars", full, 0, 0, 1920, 1080, 1920, 1080, {-160, -30}},
      {"bottom-right pixel", full, 1599, 1019, 1920, 1080, 1920, 1080, {639, 479}},
      {"just past it", full, 1600, 1020, 1920, 1080, 1920, 1080, {640, 480}},
      {"captured outside the window", full, -1, -3, 1920, 1080, 1920, 1080, {-161, -32}},
      {"odd bars", odd, 1, 2, 1283, 965, 1283, 965, {0, 0}},
      {"odd bars, left of it", odd, 0, 1, 1283, 965, 1283, 965, {-1, -1}},
      // A window of 960 x 540 units over 1920 x 1080 pixels.
      {"dense screen", full, 160, 30, 960, 540, 1920, 1080, {0, 0}},
      {"dense screen, in the bar", full, 159, 29, 960, 540, 1920, 1080, {-1, -1}},
      {"dense screen, outside", full, -1, -1, 960, 540, 1920, 1080, {-161, -31}},
      {"dense screen, last pixel", full, 799, 509, 960, 540, 1920, 1080, {639, 479}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturePoint p = WindowToPicture(c.fit, c.x, c.y, c.winW, c.winH, c.outW, c.outH);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
  }
}

TEST(KeyMap, PhysicalPositions) {
  struct Case {
    SDL_Scancode sc;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_A, Key::A},        {SDL_SCANCODE_M, Key::M},          {SDL_SCANCODE_Q, Key::Q},
      {SDL_SCANCODE_Z, Key::Z},        {SDL_SCANCODE_1, Key::Num1},       {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_0, Key::Num0},     {SDL_SCANCODE_LEFT, Key::Left},    {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},      {SDL_SCANCODE_DOWN, Key::Down},    {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_DELETE, Key::Delete},
      {SDL_SCANCODE_HOME, Key::Home},  {SDL_SCANCODE_END, Key::End},      {SDL_SCANCODE_PAGEUP, Key::PageUp},
      {SDL_SCANCODE_PAGEDOWN, Key::PageDown}, {SDL_SCANCODE_F11, Key::F11},
      // Not the programs' keys.
      {SDL_SCANCODE_KP_1, Key::None},  {SDL_SCANCODE_F1, Key::None},      {SDL_SCANCODE_LSHIFT, Key::None},
      {SDL_SCANCODE_UNKNOWN, Key::None}, {SDL_SCANCODE_MINUS, Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);
}

TEST(KeyMap, ShiftStates) {
  EXPECT_EQ(ModsFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ModsFromSdl(KMOD_LSHIFT), kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_RSHIFT), kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_RCTRL), kCtrl);
  EXPECT_EQ(ModsFromSdl(KMOD_LALT | KMOD_RSHIFT), kAlt | kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_NUM | KMOD_CAPS | KMOD_GUI), 0);
}

class SoundFontFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("glinto-sf-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::filesystem::path dir_;
};

TEST_F(SoundFontFiles, OnlyRealSoundFontsPass) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"good.sf2", "RIFF\x10\0\0\0sfbkLIST\0\0\0\0"s, true},
      {"bare.sf3", "RIFF\0\0\0\0sfbk"s, true},
      {"wave.sf2", "RIFF\x10\0\0\0WAVEfmt \0\0\0\0"s, false},  // the right wrapper, the wrong kind
      {"short.sf2", "RIFF\0\0\0\0sfb"s, false},
      {"empty.sf2", ""s, false},
      {"text.sf2", "soundfont = /usr/share/sounds/sf2/x.sf2\n"s, false},
      {"lower.sf2", "riff\0\0\0\0sfbk"s, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoundFont(Write(c.name, c.bytes)), c.ok) << c.name;
  EXPECT_FALSE(IsSoundFont((dir_ / "missing.sf2").string()));
  EXPECT_FALSE(IsSoundFont(dir_.string()));  // a folder
}

TEST(SoundFontList, SplitsLikeTheMixer) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitSoundFontList("/a/b.sf2"), V{"/a/b.sf2"});
  EXPECT_EQ(SplitSoundFontList("/a.sf2;/b.sf3"), (V{"/a.sf2", "/b.sf3"}));
  EXPECT_EQ(SplitSoundFontList("/a.sf2:/b.sf3"), (V{"/a.sf2", "/b.sf3"}));
  EXPECT_EQ(SplitSoundFontList(";;/a.sf2;"), V{"/a.sf2"});
  EXPECT_EQ(SplitSoundFontList(""), V{});
}

}  // namespace
}  // namespace ui
