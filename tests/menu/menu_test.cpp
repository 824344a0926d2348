#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/dialogs/about_box.h"
#include "game/dialogs/level_chooser.h"
#include "game/shell/menu.h"
#include "game/shell/shell.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

constexpr px::Colour kStar = px::Rgb(176, 176, 176);
constexpr px::Colour kYellow = px::Rgb(255, 255, 0);
constexpr int kHelpY = 70;

const char* const kOneBrick[10] = {"1.......", "........", "........", "........", "........",
                                   "........", "........", "........", "........", "........"};

// A started game whose menu screen is black but for what the frame draws,
// with every star parked (speed 0) in a top row, away from the help line.
Game& MenuGame(GameFixture& f) {
  Game& g = f.Start();
  g.assets.splash = px::Surface(256, 160);
  for (std::size_t i = 0; i < g.s.Stars.size(); ++i) g.s.Stars[i] = {std::int16_t(2 * i), 5, 0};
  return g;
}

const ui::BlockFont& Mono(const Game& g) { return dynamic_cast<const ui::BlockFont&>(*g.assets.mono); }

// The colour in the middle of the block of the character at `column` of a
// line drawn at x.
std::int32_t GlyphPixel(const Game& g, int x, int column) {
  const ui::BlockFont& font = Mono(g);
  return g.main.iScreen.surface.GetPixel(x + font.Advance() * column + font.Advance() / 2,
                                         kHelpY + font.LineHeight() / 2);
}

bool HelpBandEmpty(const Game& g) {
  for (int y = kHelpY; y < kHelpY + Mono(g).LineHeight(); ++y)
    for (int x = 0; x < 256; ++x)
      if (g.main.iScreen.surface.GetPixel(x, y) != 0) return false;
  return true;
}

TEST(HelpLine, TwoLinesOfFixedColumnsThatInterleave) {
  GameKeys moved;
  moved.key = {ui::Key::A, ui::Key::D, ui::Key::PageUp, ui::Key::Space, ui::Key::Num5, ui::Key::Backspace};
  for (const GameKeys& k : {GameKeys{}, moved}) {
  const std::u32string help = px::DecodeUtf8(HelpText(k)), keys = px::DecodeUtf8(KeyText(k));
  if (k == GameKeys{}) {
    ASSERT_EQ(help.size(), 143u);
    ASSERT_EQ(keys.size(), 132u);
    EXPECT_EQ(help.substr(132), U": quit game");
    EXPECT_EQ(keys.substr(54, 12), U"[Left/Right]");
  } else {
    for (const std::u32string name : {U"[A/D]:", U"[PageUp]:", U"[Space]:", U"[5]:", U"[Backspace]:"}) {
      // Read together, as the player sees them.
      std::u32string both = help;
      for (std::size_t c = 0; c < keys.size(); ++c)
        if (keys[c] != U' ') both[c] = keys[c];
      EXPECT_NE(both.find(name), std::u32string::npos) << px::EncodeUtf8(name);
    }
  }
  EXPECT_EQ(help.substr(0, 14), U"« Glinto 1.0 »");
  EXPECT_EQ(help.substr(14, 26), std::u32string(26, U' ')) << "the title is padded to column 39";
  EXPECT_EQ(keys.substr(0, 54), std::u32string(54, U' '));
  // Drawn over each other, no character falls on another, and every key
  // name stands right before the colon of its description.
  int keyNames = 0;
  for (std::size_t c = 0; c < keys.size(); ++c) {
    EXPECT_TRUE(keys[c] == U' ' || help[c] == U' ') << "column " << c;
    if (keys[c] == U']') {
      ++keyNames;
      EXPECT_EQ(help[c + 1], U':') << "column " << c;
    }
  }
  EXPECT_EQ(keyNames, 5);
  int bullets = 0;
  for (char32_t ch : help) bullets += ch == U'•';
  EXPECT_EQ(bullets, 4);
  }
}

TEST(HelpLine, ColourPhases) {
  // BlockFont: 11 pixels a character, so the first 40 characters are 440 wide
  // and the title pulses while x + 440 > 256.
  struct Case {
    const char* what;
    std::int16_t x, fade;
    bool keyLine;
    int column;
    px::Colour want;
  };
  const Case cases[] = {
      {"title coming in pulses", 250, 40, false, 0, px::Rgb(215, 215, 0)},
      {"title pulses while the padding is still coming in", -140, 100, false, 13, px::Rgb(155, 155, 0)},
      {"after it has come in the help is steady yellow", -190, 100, false, 40, kYellow},
      {"steady yellow at the darkest phase", -400, 158, false, 40, kYellow},
      {"key names fade from white", -400, 0, true, 54, px::Rgb(255, 255, 255)},
      {"key names in grey", -400, 100, true, 54, px::Rgb(155, 155, 155)},
      {"key names at the darkest phase", -1200, 158, true, 129, px::Rgb(97, 97, 97)},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = MenuGame(f);
    g.s.HelpScrollX = c.x;
    g.s.HelpFade = c.fade;
    MenuFrame(g);
    EXPECT_EQ(GlyphPixel(g, c.x, c.column), std::int32_t(c.want)) << c.what;
    EXPECT_EQ(g.s.HelpScrollX, c.x - 1) << c.what;
  }
}

TEST(HelpLine, TitleTurnsYellowTheFrameTheFortyColumnsAreIn) {
  // With 6-pixel characters the first 40 are 240 wide: x = 16 is the first
  // place where they end inside the 256 pixels.
  struct Case {
    std::int16_t x;
    px::Colour want;
  };
  const Case cases[] = {{18, px::Rgb(205, 205, 0)}, {17, px::Rgb(205, 205, 0)}, {16, kYellow}, {15, kYellow}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = MenuGame(f);
    g.assets.mono = std::make_shared<ui::BlockFont>(px::FontSpec{px::FontFace::Mono, 7.5, true, false});
    ASSERT_EQ(Mono(g).Advance(), 6);
    g.s.HelpScrollX = c.x;
    g.s.HelpFade = 50;
    MenuFrame(g);
    EXPECT_EQ(GlyphPixel(g, c.x, 2), std::int32_t(c.want)) << "x " << c.x;
  }
}

TEST(HelpLine, ScrollsOnePixelAFrameAndComesBackExactlyWhenGone) {
  GameFixture f;
  Game& g = MenuGame(f);
  const int width = g.assets.mono->TextWidth(HelpText());
  ASSERT_EQ(width, 143 * Mono(g).Advance());
  ASSERT_EQ(g.s.HelpScrollX, 300);
  const int cycle = 300 + width;  // frames from x = 300 until x = -width
  int firstSeen = -1;
  for (int k = 1; k <= cycle + 1; ++k) {
    const std::int16_t drawnAt = g.s.HelpScrollX;
    MenuFrame(g);
    if (firstSeen < 0 && !HelpBandEmpty(g)) firstSeen = drawnAt;
    // The last character (column 142) still shows while its block reaches x = 0.
    if (drawnAt == -width + 10) {
      EXPECT_FALSE(HelpBandEmpty(g)) << "still there at " << drawnAt;
    }
    if (drawnAt == -width + 1) {
      EXPECT_TRUE(HelpBandEmpty(g)) << "gone at " << drawnAt;
    }
    if (k < cycle) {
      ASSERT_EQ(g.s.HelpScrollX, 300 - k) << "frame " << k;
    } else if (k == cycle) {
      ASSERT_EQ(g.s.HelpScrollX, 300) << "wraps on the frame it reaches minus the width";
    } else {
      ASSERT_EQ(g.s.HelpScrollX, 299);
    }
    ASSERT_EQ(g.s.HelpFade, (2 * k) % 160) << "frame " << k;
  }
  // A block starts one pixel into its character cell.
  EXPECT_EQ(firstSeen, 254) << "comes in from the right edge";
}

TEST(Stars, StartUpPlacesFiftyInsideTheScreenTheSameEveryRun) {
  GameFixture a, b;
  const GameState& sa = a.Start().s;
  const GameState& sb = b.Start().s;
  int differentRows = 0;
  for (std::size_t i = 0; i < sa.Stars.size(); ++i) {
    const Star& st = sa.Stars[i];
    EXPECT_TRUE(st.x >= 0 && st.x <= 255 && st.y >= 0 && st.y <= 159 && st.speed >= 1 && st.speed <= 5) << i;
    EXPECT_TRUE(st.x == sb.Stars[i].x && st.y == sb.Stars[i].y && st.speed == sb.Stars[i].speed) << i;
    differentRows += st.y != sa.Stars[0].y;
  }
  EXPECT_GT(differentRows, 40) << "spread over the screen";
}

TEST(Stars, PassingTheRightEdgeComesBackAtTheLeftOnANewRow) {
  struct Case {
    std::int16_t x, speed;
    bool wraps;
  };
  // Past 256 (not at it) the star wraps.
  const Case cases[] = {{250, 5, false}, {251, 5, false}, {252, 5, true}, {255, 1, false}, {256, 1, true}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = MenuGame(f);
    Star& star = g.s.Stars[7];
    star = {c.x, 40, c.speed};
    Random stream = g.s.StarRandom;
    MenuFrame(g);
    const px::Surface& screen = g.main.iScreen.surface;
    if (!c.wraps) {
      EXPECT_EQ(star.x, c.x + c.speed);
      EXPECT_EQ(star.y, 40);
      EXPECT_EQ(screen.GetPixel(star.x, 40), star.x < 256 ? std::int32_t(kStar) : -1);
      continue;
    }
    EXPECT_EQ(star.x, -1) << c.x;
    EXPECT_TRUE(star.y >= 0 && star.y < 160 && star.speed >= 1 && star.speed <= 5);
    // Two numbers of the stars' own stream went into the new row and speed.
    stream.Next();
    stream.Next();
    EXPECT_EQ(stream.Next(), Random(g.s.StarRandom).Next());
    const std::int16_t row = star.y, speed = star.speed;
    MenuFrame(g);
    EXPECT_EQ(star.x, speed - 1);
    EXPECT_EQ(screen.GetPixel(star.x, row), std::int32_t(kStar)) << "drawn the next frame";
  }
}

TEST(Stars, TwoPixelPenDuringAGameSinglePixelsAfterIt) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kOneBrick, 120, 74, 1));
  Game& g = MenuGame(f);
  g.s.game.p.PracticeMode = -1;
  g.s.game.p.Level = 1;
  f.host.SetHeld(ui::Key::Down, true);
  Command_Click(g, 1);
  RunFlow(g);
  ASSERT_EQ(g.s.Mode, 2);
  f.host.SetHeld(ui::Key::Down, false);

  auto square = [&](int x, int y) {
    int lit = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) lit += g.main.iScreen.surface.GetPixel(x + dx, y + dy) == std::int32_t(kStar);
    return lit;
  };
  g.main.iScreen.surface.Fill(px::kBlack);
  g.s.Stars[3] = {99, 30, 1};
  DrawStars(g, g.main.iScreen);
  EXPECT_EQ(square(100, 30), 4);
  for (int p : {0, 1}) EXPECT_EQ(g.main.iScreen.surface.GetPixel(99 + p, 29 + p), std::int32_t(kStar));

  // Quit the game with Q, then leave the program from the menu (after the
  // closing wipe: keys pressed during it are dropped).
  const std::uint32_t t = f.host.now;
  f.host.HoldKey(ui::Key::Q, t + 100, 100);
  f.host.PressKey(ui::Key::Escape, t + 3000);
  MainLoop(g);
  ASSERT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.main.iScreen.drawWidth, 1);
  g.s.Stars[3] = {99, 30, 1};
  MenuFrame(g);
  EXPECT_EQ(square(100, 30), 1);
  EXPECT_EQ(g.main.iScreen.surface.GetPixel(100, 30), std::int32_t(kStar));
}

// While a window opened from the menu is shown no menu frame is drawn; the
// first pass after it closes draws one at once.
TEST(MenuLoop, NoFramesUnderAModalWindowAndOneAtOnceAfter) {
  struct Case {
    const char* window;
    std::function<ui::Form&(Game&)> make;
    std::function<void(ui::TestHost&, std::uint32_t)> open, close;
  };
  const Case cases[] = {
      {"chooser",
       [](Game& g) -> ui::Form& {
         auto c = std::make_unique<LevelChooser>(g);
         c->Form_Load();
         g.frmLevel = std::move(c);
         return *g.frmLevel;
       },
       [](ui::TestHost& h, std::uint32_t at) { h.PressKey(ui::Key::P, at); },
       [](ui::TestHost& h, std::uint32_t at) { h.PressKey(ui::Key::Escape, at); }},
      {"about",
       [](Game& g) -> ui::Form& {
         g.frmAbout = std::make_unique<AboutBox>(g);
         return *g.frmAbout;
       },
       [](ui::TestHost& h, std::uint32_t at) { h.Click(580, 463, at); },  // the bar's "Glinto 1.0"
       [](ui::TestHost& h, std::uint32_t at) { h.Click(160 + 133 + 20, 139 + 162 + 7, at); }},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = MenuGame(f);
    ui::Form& window = c.make(g);
    int shownAt = -1000;
    std::uint32_t lastTickAtShow = 0;
    window.Activate = [&] {
      shownAt = g.s.HelpScrollX;
      lastTickAtShow = g.s.LastTick;
    };
    const std::uint32_t t = f.host.now;
    c.open(f.host, t + 100);
    c.close(f.host, t + 3000);
    f.host.PressKey(ui::Key::Escape, t + 3010);
    MainLoop(g);
    ASSERT_NE(shownAt, -1000) << c.window;
    EXPECT_LT(shownAt, 300) << c.window << ": frames ran before it opened";
    EXPECT_LE(t + 100 - lastTickAtShow, 25u) << c.window;
    EXPECT_EQ(g.s.LastTick, t + 3000) << c.window << ": a frame as soon as it closed";
    EXPECT_EQ(g.s.HelpScrollX, shownAt - 1) << c.window << ": that one frame and none while it was shown";
    EXPECT_FALSE(window.Visible());
  }
}

}  // namespace
}  // namespace glinto::testing
