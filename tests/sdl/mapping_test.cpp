// The arithmetic and tables under the SDL host: picture placement, mouse
// mapping, keys, soundfont recognition.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/sdl/fit.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sound_font.h"

namespace ui {
namespace {

// FitPicture picks the largest whole factor at which the picture fits and centres it, so the bars
// are half the spare room each side. For full HD at 640 x 480, factor 2 gives 1280 x 960, so x is
// (1920 - 1280) / 2 = 320 and y is (1080 - 960) / 2 = 60. When the output is smaller than the
// picture, the factor stays 1 and the offsets go negative: 600 wide gives (600 - 640) / 2 = -20.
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
  // Whatever the case, the placed size must be exactly the picture times the factor, with no
  // stretching.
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

// WholeFactor takes the smaller of the two whole ratios and never goes below 1. At 1920 x 1040,
// 1920 / 640 = 3 but 1040 / 480 = 2, so the factor is 2. At 800 x 400 the height ratio is 0, and
// it is lifted to 1.
TEST(Fit, WindowFactorFromUsableDesktop) {
  EXPECT_EQ(WholeFactor(1920, 1080, 640, 480), 2);
  EXPECT_EQ(WholeFactor(1920, 1040, 640, 480), 2);  // minus a panel
  EXPECT_EQ(WholeFactor(1366, 728, 640, 480), 1);
  EXPECT_EQ(WholeFactor(2560, 1400, 640, 480), 2);
  EXPECT_EQ(WholeFactor(2560, 1440, 640, 480), 3);
  EXPECT_EQ(WholeFactor(800, 400, 640, 480), 1);  // never below 1
}

// WindowToPicture first scales window units to output pixels (outW / winW), then subtracts the
// fit's offset and divides by the factor, rounding down rather than toward zero. So (319 - 320) /
// 2 gives -1, not 0, and -1 gives (-1 - 320) / 2 = -160.5, which rounds to -161.
TEST(Fit, WindowPointsToPicturePixels) {
  const Fit full = FitPicture(1920, 1080, 640, 480);  // factor 2 at (320, 60)
  // Here the spare room is 3 by 5 pixels, and halving with integer division puts the picture at
  // (1, 2).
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
  // In the dense cases each unit is two pixels: 160 units are 320 pixels, which is the picture's
  // left edge.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturePoint p = WindowToPicture(c.fit, c.x, c.y, c.winW, c.winH, c.outW, c.outH);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
  }
}

// Letters are chosen by the keycode when the layout can type that letter. Otherwise they fall back
// to the letter at the key's US position. Any other key goes only by scancode, so the arrows and
// the AZERTY digit row ignore what they type. The layout callback says whether some key types a
// given Latin letter, and a null callback means the position always decides.
TEST(KeyMap, LettersByTheirLabelOtherKeysByPosition) {
  // What a few layouts type: the letters each layout has on some key.
  const auto latin = [](char) { return true; };
  // This layout types no Latin letter, so every letter falls back to its US position.
  const auto cyrillic = [](char) { return false; };
  const auto french = latin;  // every Latin letter, some on other keys than on a US keyboard
  struct Case {
    const char* what;
    SDL_Scancode sc;
    SDL_Keycode sym;
    std::function<bool(char)> layout;
    Key key;
  } cases[] = {
      {"US Q", SDL_SCANCODE_Q, SDLK_q, latin, Key::Q},
      {"AZERTY: the key at US Q types a", SDL_SCANCODE_Q, SDLK_a, french, Key::A},
      {"AZERTY: the key at US A types q", SDL_SCANCODE_A, SDLK_q, french, Key::Q},
      {"AZERTY: M is right of L", SDL_SCANCODE_SEMICOLON, SDLK_m, french, Key::M},
      {"AZERTY: the key at US M types a comma", SDL_SCANCODE_M, SDLK_COMMA, french, Key::None},
      {"Dvorak: the key at US R types p", SDL_SCANCODE_R, SDLK_p, latin, Key::P},
      {"Cyrillic: no key types q, so its US place does", SDL_SCANCODE_Q, 0x439, cyrillic, Key::Q},
      {"Cyrillic: R by place", SDL_SCANCODE_R, 0x43A, cyrillic, Key::R},
      {"no layout given: by place", SDL_SCANCODE_H, 0x440, nullptr, Key::H},
      {"arrows by place", SDL_SCANCODE_LEFT, SDLK_LEFT, latin, Key::Left},
      {"arrows by place whatever the keycode", SDL_SCANCODE_DOWN, SDLK_q, latin, Key::Down},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, latin, Key::Up},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, latin, Key::Right},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, latin, Key::Enter},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, latin, Key::Enter},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, latin, Key::Escape},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, french, Key::Space},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, latin, Key::F11},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, latin, Key::Backspace},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, latin, Key::Delete},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, latin, Key::Home},
      {"End", SDL_SCANCODE_END, SDLK_END, latin, Key::End},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, latin, Key::Tab},
      {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, latin, Key::PageUp},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, latin, Key::PageDown},
      {"AZERTY digits by place", SDL_SCANCODE_1, SDLK_AMPERSAND, french, Key::Num1},
      {"0", SDL_SCANCODE_0, SDLK_0, latin, Key::Num0},
      {"9", SDL_SCANCODE_9, SDLK_9, latin, Key::Num9},
      {"keypad digit", SDL_SCANCODE_KP_1, SDLK_KP_1, latin, Key::None},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, latin, Key::None},
      {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, latin, Key::None},
      {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, latin, Key::None},
      {"unknown", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, latin, Key::None},
  };
  // A letter key whose keycode is not a letter (M on AZERTY typing a comma) maps to None rather
  // than to its position.
  for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sc, c.sym, c.layout), c.key) << c.what;
}

// The left and right variants share one flag each, and the lock keys and GUI give no modifier at
// all.
TEST(KeyMap, ShiftStates) {
  EXPECT_EQ(ModsFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ModsFromSdl(KMOD_LSHIFT), kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_RSHIFT), kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_RCTRL), kCtrl);
  EXPECT_EQ(ModsFromSdl(KMOD_LALT | KMOD_RSHIFT), kAlt | kShift);
  EXPECT_EQ(ModsFromSdl(KMOD_NUM | KMOD_CAPS | KMOD_GUI), 0);
}

// Each test gets a directory named by process id, which TearDown removes with everything in it.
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
  // A missing path and a directory both count as not a soundfont instead of failing.
  EXPECT_FALSE(IsSoundFont((dir_ / "missing.sf2").string()));
  EXPECT_FALSE(IsSoundFont(dir_.string()));  // a folder
}

// Both ';' and ':' separate entries, empty entries are dropped, and an empty string gives an empty
// list.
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
