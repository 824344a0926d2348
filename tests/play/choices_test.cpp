// What the player may choose in Settings.txt and on the menu: the colour
// marks (shown on the playfield only, never in the back buffer that the
// collision pass reads) and the keys of the game's commands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/state/settings.h"
#include "tests/play/play_fixture.h"
#include "tests/support/grey_apart.h"

namespace glinto::testing {
namespace {

// The five colour bricks in a row, the four selectors under them, a stone
// and a gem; the ball starts below them all.
const lvl::LevelRecord kColours = Layout({{0, 1, '1'}, {1, 1, '2'}, {2, 1, '3'}, {3, 1, '4'}, {4, 1, '5'},
                                          {0, 3, '6'}, {1, 3, '7'}, {2, 3, '8'}, {3, 3, '9'}, {5, 3, 'A'},
                                          {6, 3, 'G'}},
                                         120, 130, 1);

void WriteSettings(const GameFixture& f, const std::string& text) {
  std::ofstream(f.folder / kSettingsFile) << text;
}

std::string ReadSettingsText(const GameFixture& f) {
  std::ifstream in(f.folder / kSettingsFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SameCell(const px::Surface& a, const px::Surface& b, int col, int row) {
  for (int y = 16 * row; y < 16 * row + 16; ++y)
    for (int x = 32 * col; x < 32 * col + 32; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

struct Shown {
  px::Surface back, screen, selector, ballFrame;
};

// The level as the player sees it waiting for Down, then after one tick
// with the coloured ball on and a red ball.
Shown Play(bool marks) {
  PlayFixture f;
  WriteSettings(f, marks ? "colour-marks=yes\n" : "colour-marks=no\n");
  Game& g = f.Play(kColours);
  Shown out{g.main.iTemp, g.main.iScreen.surface, g.main.iSelector.surface, {}};
  g.main.chkColor.value = true;
  g.s.game.p.BallColour = 4;
  GameTick(g, TickInput{});
  out.ballFrame = g.main.iScreen.surface;
  return out;
}

TEST(ColourMarks, ShownOnEveryColourOnlyOnThePlayfieldNeverInTheBackBuffer) {
  const Shown off = Play(false), on = Play(true);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(on.back.GetPixel(x, y), off.back.GetPixel(x, y)) << "back buffer at " << x << ", " << y;
      ASSERT_EQ(off.screen.GetPixel(x, y), off.back.GetPixel(x, y)) << "marks off: the screen at " << x << ", " << y;
    }
  // Every two colours apart in grey, on the bricks and on the selectors.
  for (const int row : {1, 3})
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b) {
        if (row == 3 && b == 4) continue;  // four selectors
        EXPECT_GE(testing_support::GreyApartShare(on.screen, 32 * a, 16 * row, on.screen, 32 * b, 16 * row), 0.1)
            << "row " << row << ", cells " << a << " and " << b;
        EXPECT_FALSE(SameCell(on.screen, off.screen, a, row)) << "cell " << a << ", " << row << " has no mark";
      }
  // The stone, the gem and the empty cells look as ever.
  for (int col = 4; col < 8; ++col) EXPECT_TRUE(SameCell(on.screen, off.screen, col, 3)) << "cell " << col << ", 3";
  for (int col = 5; col < 8; ++col) EXPECT_TRUE(SameCell(on.screen, off.screen, col, 1)) << "cell " << col << ", 1";
  // The colour box beside "COLOUR" has the white mark; off it is the plain white brick.
  const px::Surface plainWhite = [] {
    PlayFixture f;
    px::Surface s(32, 16);
    s.Blit(0, 0, f.Start().assets.bricks, 0, 16, 32, 16);
    return s;
  }();
  EXPECT_TRUE(SameCell(off.selector, plainWhite, 0, 0));
  EXPECT_FALSE(SameCell(on.selector, plainWhite, 0, 0));
  // The coloured ball carries its mark; everything else of the frame is as the marks make it.
  int ballDiffers = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 256; ++x) ballDiffers += on.ballFrame.GetPixel(x, y) != off.ballFrame.GetPixel(x, y);
  int bricksDiffer = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 256; ++x) bricksDiffer += on.screen.GetPixel(x, y) != off.screen.GetPixel(x, y);
  EXPECT_GT(ballDiffers, bricksDiffer) << "the red ball shows no mark";
}

TEST(ColourMarks, TheMenuKeySSwitchesThemAndTheyAreRemembered) {
  PlayFixture f;
  WriteSettings(f, "# mine\nkey-left=A\n");
  Game& g = f.Start();
  EXPECT_FALSE(g.main.chkMarks.value) << "off by default";
  Form_KeyDown(g, ui::Key::S, 0);
  EXPECT_TRUE(g.main.chkMarks.value);
  std::vector<std::string> problems;
  EXPECT_TRUE(ParseSettings(ReadSettingsText(f), problems).colourMarks);
  EXPECT_NE(ReadSettingsText(f).find("# mine\nkey-left=A\n"), std::string::npos) << "the player's lines stay";
  // A new run starts with them on.
  PlayFixture again;
  WriteSettings(again, ReadSettingsText(f));
  EXPECT_TRUE(again.Start().main.chkMarks.value);
  // The caption beside the check box on the command bar switches them too.
  g.main.lblMarks.Click();
  EXPECT_FALSE(g.main.chkMarks.value);
  EXPECT_FALSE(ParseSettings(ReadSettingsText(f), problems).colourMarks);
  Form_KeyDown(g, ui::Key::S, 0);
  // In a game S belongs to the game.
  g.s.Mode = 2;
  Form_KeyDown(g, ui::Key::S, 0);
  EXPECT_TRUE(g.main.chkMarks.value);
}

TEST(GameKeys, SettingsNameTheKeysAndWhatCannotBeUsedKeepsTheDefault) {
  using ui::Key;
  struct Case {
    const char* text;
    std::array<Key, kGameCommands> keys;  // left, right, pause, continue, restart, quit
    std::size_t problems;
  };
  const Case cases[] = {
      {"", {Key::Left, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 0},
      {"key-left=a\nkey-right=D\nkey-pause=space\nkey-continue=Return\nkey-restart=backspace\nkey-quit=pagedown\n",
       {Key::A, Key::D, Key::Space, Key::Enter, Key::Backspace, Key::PageDown}, 0},
      {"key-left=Right\nkey-right=Left\n", {Key::Right, Key::Left, Key::Up, Key::Down, Key::R, Key::Q}, 0},
      {"key-left=Foo\nkey-right=\n", {Key::Left, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 2},
      {"key-quit=M\nkey-pause=Esc\nkey-restart=F11\n", {Key::Left, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 3},
      // Named twice: the later line gives way, also to a default it would take.
      {"key-left=A\nkey-right=A\n", {Key::A, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 1},
      {"key-restart=Down\n", {Key::Left, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 1},
      {"key-left=A\nkey-right=A\nkey-pause=Right\n", {Key::A, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 2},
      {"key-left=7\r\nmusic-muted=yes\n", {Key::Num7, Key::Right, Key::Up, Key::Down, Key::R, Key::Q}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const Settings s = ParseSettings(c.text, problems);
    EXPECT_EQ(s.keys.key, c.keys) << c.text;
    EXPECT_EQ(problems.size(), c.problems) << c.text;
    for (const std::string& p : problems) EXPECT_EQ(p.rfind("line ", 0), 0u) << p;
  }
  // The game rewrites the file keeping the key lines as the player wrote them.
  const std::string mine = "key-left=a\nkey-right=Nonsense\nmusic-muted=yes\n";
  Settings now;
  now.colourMarks = true;
  EXPECT_EQ(UpdateSettings(mine, now), "key-left=a\nkey-right=Nonsense\nmusic-muted=no\nlevel-set=\ncolour-marks=yes\n");
}

// A key named in the settings steers the ball; the key it replaced no longer does.
TEST(GameKeys, TheChosenKeysSteerTheBall) {
  using ui::Key;
  const struct {
    Key held;
    int dx;
  } cases[] = {{Key::D, 10}, {Key::A, -10}, {Key::Right, 0}, {Key::Left, 0}, {Key::PadRight, 10}};
  for (const auto& c : cases) {
    PlayFixture f;
    WriteSettings(f, "key-left=A\nkey-right=D\n");
    Game& g = f.Play(Layout({{7, 0, '1'}}, 120, 40, 1));
    f.host.SetHeld(Key::Down, false);
    f.host.SetHeld(c.held, true);
    const int x0 = g.s.game.p.BallX;
    for (int i = 0; i < 5; ++i) GameTick(g, TakeInput(g));
    EXPECT_EQ(g.s.game.p.BallX - x0, c.dx) << int(c.held);
  }
}

}  // namespace
}  // namespace glinto::testing
