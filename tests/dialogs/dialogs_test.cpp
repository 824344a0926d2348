/*
 * Drives the practice level chooser and the About box through a test host. Each test writes
 * numbered level files into a fixture, queues timed key presses, clicks or raw mouse events, and
 * then calls the Show function. Because ShowLevelChooser and ShowAbout return only after their
 * dialog has closed, the input that closes it must be queued first. Assertions then check game
 * state, captions and the pixels left on the dialog's canvas or preview, and Pending() confirms
 * that nothing queued was left unread.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "game/dialogs/about_box.h"
#include "game/dialogs/dialogs.h"
#include "game/dialogs/level_chooser.h"
#include "game/levels/level_start.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

using ui::Key;
// The colour every sampled frame pixel must hold while a label is held down; after the release the
// same pixels must read 0.
constexpr px::Colour kLight = px::Rgb(224, 224, 224);

// Level n tells itself apart: its number in binary on the top row (a bit is
// an indestructible brick), every other code somewhere below.
lvl::LevelRecord NumberedLevel(int n) {
  // Each level's cells are fully determined by n, so a preview can be checked against a rebuilt
  // copy instead of a stored picture.
  lvl::LevelRecord rec;
  for (int c = 0; c < 8; ++c) {
    // Only columns 0 to 5 carry bits, so n = 5 (binary 101) puts indestructible bricks in columns
    // 0 and 2; columns 6 and 7 of the top row are always 0.
    rec.SetCell(c, 0, c < 6 && ((n >> c) & 1) ? lvl::kIndestructible : 0);
    // Codes stay within 0 to 15. For example, n = 3, c = 2, r = 4 gives (3 + 8) % 16 = 11.
    for (int r = 1; r < 10; ++r) rec.SetCell(c, r, std::uint8_t((n + c * r) % 16));
  }
  rec.start = {100, 100, 1};
  return rec;
}

// Rebuilds the whole record to read one cell, so the expected brick comes from the same recipe as
// the file written.
std::uint8_t CodeOf(int n, int c, int r) { return NumberedLevel(n).Cell(c, r); }

// Every level but those named.
Game& StartWithLevels(GameFixture& f, std::set<int> without = {}) {
  // Levels listed in `without` get no file at all, which is how the tests produce a missing level.
  for (int n = 1; n <= 45; ++n)
    if (!without.count(n)) f.WriteLevel(n, NumberedLevel(n));
  return f.Start();
}

// Whether a 256 x 160 picture holds level n's bricks, cell by cell, as the sheet draws them.
::testing::AssertionResult ShowsLevel(const Game& g, const px::Surface& picture, int n) {
  // Cell (c, r) covers the 32 x 16 block at (32c, 16r), and brick code k sits at rows 16k to
  // 16k+15 of the sheet. For example, cell (2, 3) covers x 64 to 95 and y 48 to 63. The first
  // differing pixel ends the check.
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 10; ++r)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
          if (picture.GetPixel(32 * c + x, 16 * r + y) != g.assets.bricks.GetPixel(x, 16 * CodeOf(n, c, r) + y))
            return ::testing::AssertionFailure() << "cell " << c << "," << r << " is not level " << n << "'s";
  return ::testing::AssertionSuccess();
}

// The reference dynamic_cast throws if the form has another type, and the form pointer must
// already be set.
LevelChooser& Chooser(Game& g) { return dynamic_cast<LevelChooser&>(*g.frmLevel); }
AboutBox& About(Game& g) { return dynamic_cast<AboutBox&>(*g.frmAbout); }

// Presses the keys 10 ms apart from now on, in the order given.
void ScriptKeys(ui::TestHost& host, const std::vector<Key>& keys) {
  // The first key lands 10 ms after now. Three keys land at now+10, now+20 and now+30.
  std::uint32_t at = host.now;
  for (Key k : keys) host.PressKey(k, at += 10);
}

// Repeat(Right, 2, {Enter}) yields Right, Right, Enter.
std::vector<Key> Repeat(Key k, int times, std::vector<Key> then = {}) {
  std::vector<Key> keys(std::size_t(times), k);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// ---- the practice level chooser ----------------------------------------------

TEST(LevelChooser, FirstOpeningShowsLevelOneAndStepsStayWithinOneToFortyFive) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int level;
  };
  // In the last case only Right moves the choice, so one step from 1 gives 2.
  const Case cases[] = {
      {"as it opens", {Key::Enter}, 1},
      {"Left at 1", {Key::Left, Key::Enter}, 1},
      {"no step below 1", {Key::Left, Key::Left, Key::Right, Key::Right, Key::Right, Key::Enter}, 4},
      {"44 steps reach 45", Repeat(Key::Right, 44, {Key::Enter}), 45},
      {"Right at 45", Repeat(Key::Right, 45, {Key::Enter}), 45},
      {"no wrap after 45", Repeat(Key::Right, 50, {Key::Left, Key::Enter}), 44},
      {"other keys do nothing", {Key::Right, Key::Up, Key::Down, Key::Space, Key::Num7, Key::Enter}, 2},
  };
  // A fresh fixture per case keeps the chooser from reopening on the level an earlier case chose.
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = StartWithLevels(f);
    ScriptKeys(f.host, c.keys);
    ShowLevelChooser(g);
    LevelChooser& w = Chooser(g);
    EXPECT_FALSE(w.Visible()) << c.what;
    EXPECT_EQ(g.s.game.p.Level, c.level) << c.what;
    EXPECT_EQ(w.tLevel.caption, std::to_string(c.level)) << c.what;
    EXPECT_TRUE(ShowsLevel(g, w.iScreen.surface, c.level)) << c.what;
    // Each scripted key must have been consumed by the chooser, none left for the main window.
    EXPECT_EQ(f.host.Pending(), 0u) << c.what << ": every key was read while it was open";
  }
}

TEST(LevelChooser, OkChoosesAPracticeLevelAndCancelClearsBoth) {
  struct Case {
    Key close;
    std::int16_t practiceBefore, practice, level;
  };
  // Enter after two steps gives 3, not 9, because a first opening starts at 1 whatever Level held.
  // Escape leaves PracticeMode and Level at 0 whatever PracticeMode held before.
  const Case cases[] = {{Key::Enter, 0, -1, 3}, {Key::Escape, 0, 0, 0}, {Key::Escape, -1, 0, 0}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = StartWithLevels(f);
    g.s.game.p.PracticeMode = c.practiceBefore;
    g.s.game.p.Level = 7;
    ScriptKeys(f.host, {Key::Right, Key::Right, c.close});
    ShowLevelChooser(g);
    EXPECT_EQ(g.s.game.p.PracticeMode, c.practice);
    EXPECT_EQ(g.s.game.p.Level, c.level);
    EXPECT_EQ(g.s.Mode, 1);
  }
}

TEST(LevelChooser, ReopensOnTheLevelChosenLastTime) {
  GameFixture f;
  Game& g = StartWithLevels(f);
  ScriptKeys(f.host, Repeat(Key::Right, 11, {Key::Enter}));
  ShowLevelChooser(g);
  ASSERT_EQ(g.s.game.p.Level, 12);
  // Kept to show the second opening reuses the same form object.
  const ui::Form* first = g.frmLevel.get();
  // A game in between loads other levels into the grid.
  lvl::LevelRecord rec;
  // Loading level 30 into the grid shows the preview comes from the chooser's remembered level,
  // not the grid.
  ASSERT_TRUE(LoadLevel(g, 30, rec));
  rules::StartLevel(g.s.game.p, rec);
  g.s.game.p.Level = 30;

  ScriptKeys(f.host, {Key::Enter});
  ShowLevelChooser(g);
  EXPECT_EQ(g.frmLevel.get(), first) << "kept, not made again";
  EXPECT_EQ(g.s.game.p.Level, 12);
  EXPECT_EQ(Chooser(g).tLevel.caption, "12");
  EXPECT_TRUE(ShowsLevel(g, Chooser(g).iScreen.surface, 12));

  // Stepping continues from the remembered 12, so one Right gives 13.
  ScriptKeys(f.host, {Key::Right, Key::Enter});
  ShowLevelChooser(g);
  EXPECT_EQ(g.s.game.p.Level, 13);
}

TEST(LevelChooser, PracticeCommandStartsTheChosenLevelAtOnce) {
  GameFixture f;
  Game& g = StartWithLevels(f);
  // Lives is set first so the test can see the practice game leaves it at 3.
  g.s.game.p.Lives = 3;
  g.s.HiScoreTable[7].score = 800;
  ShowBestOfSpeed(g);
  ScriptKeys(f.host, Repeat(Key::Right, 11, {Key::Enter}));
  // The held Down lets the level start, which waits for it, return.
  f.host.HoldKey(Key::Down, f.host.now + 1000, 50);  // the level start waits for it
  // Command 2 opens the chooser, and its Enter on 12 starts that level at once in practice mode.
  Command_Click(g, 2);
  EXPECT_EQ(g.s.Mode, 2);
  EXPECT_EQ(g.s.game.p.PracticeMode, -1);
  EXPECT_EQ(g.s.game.p.Level, 12);
  EXPECT_EQ(g.s.game.p.Lives, 3) << "a practice game leaves the lives alone";
  EXPECT_EQ(g.main.tLives.caption, "-");
  EXPECT_EQ(g.main.tHiScore.caption, "-");
  EXPECT_EQ(g.main.tLevel.caption, "12");
  EXPECT_FALSE(g.main.iCommands.visible);
  // The main window's level picture must hold level 12.
  EXPECT_TRUE(ShowsLevel(g, g.main.iTemp, 12));
}

// Start-up's sound leaves the panel as it is: no game has drawn it yet.
TEST(LevelChooser, CancelFromThePracticeCommandStartsNothing) {
  GameFixture f;
  Game& g = StartWithLevels(f);
  ScriptKeys(f.host, {Key::Right, Key::Escape});
  // P from the menu opens the chooser; the queued Right then Escape cancels, so the menu, its five
  // lives and its mode stay as they were.
  Form_KeyDown(g, Key::P, 0);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.PracticeMode, 0);
  EXPECT_EQ(g.s.game.p.Level, 0);
  EXPECT_TRUE(g.main.iCommands.visible);
  EXPECT_EQ(g.main.tLives.caption, "5");
  EXPECT_EQ(f.host.Pending(), 0u);
}

TEST(LevelChooser, StepButtonsActAsTheArrowKeysAndLeaveTheFocusOnThePreview) {
  GameFixture f;
  Game& g = StartWithLevels(f);
  // The chooser covers the main window exactly: its pixels are the screen's.
  const int leftX = 267 + 9, rightX = 356 + 9, y = 318 + 18;
  // Clicks 10 ms apart. Left at 1 stays 1, three Rights reach 4, the last Left returns to 3.
  std::uint32_t at = f.host.now;
  for (int x : {leftX, rightX, rightX, rightX, leftX}) f.host.Click(x, y, at += 10);
  f.host.PressKey(Key::Enter, at += 10);
  ShowLevelChooser(g);
  LevelChooser& w = Chooser(g);
  EXPECT_EQ(g.s.game.p.Level, 3);
  EXPECT_TRUE(ShowsLevel(g, w.iScreen.surface, 3));
  // After a button click the focus goes back to the preview, and neither step button stays
  // pressed.
  EXPECT_EQ(w.Focus(), &w.iScreen);
  EXPECT_FALSE(w.scrLevel[0].Pressed() || w.scrLevel[1].Pressed());
}

TEST(LevelChooser, UnreadableLevelShowsItsMessageOnABlackPreview) {
  struct Case {
    std::vector<Key> keys;
    const char* message;
  };
  // Level 3 has no file, and level 4 is replaced below by 40 bytes of 0x01, which the chooser
  // reports as damaged.
  const Case cases[] = {{{Key::Right, Key::Right, Key::Enter}, "Level file missing: LEV03.DAT"},
                        {{Key::Right, Key::Right, Key::Right, Key::Enter}, "Level file damaged: LEV04.DAT"}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = StartWithLevels(f, {3, 4});
    f.WriteLevelBytes(4, std::string(40, '\1'));
    ScriptKeys(f.host, c.keys);
    ShowLevelChooser(g);
    LevelChooser& w = Chooser(g);
    EXPECT_EQ(g.main.tMessage.caption, c.message);
    // Nothing of the level before it is left: black, and the message in yellow.
    int yellow = 0;
    // Every pixel must be black or yellow, so no brick of the level shown before survives.
    for (px::Colour p : w.iScreen.surface.Pixels()) {
      ASSERT_TRUE(p == px::kBlack || p == px::Rgb(255, 255, 0)) << c.message;
      yellow += p != px::kBlack;
    }
    EXPECT_GT(yellow, 0) << c.message;
    // OK still takes it; the game start then finds the file unusable.
    EXPECT_EQ(g.s.game.p.PracticeMode, -1);
    // Starting at 1, each Right adds one and Enter closes. That makes the level equal to the key
    // count: 3 keys give 3, 4 give 4.
    EXPECT_EQ(g.s.game.p.Level, int(c.keys.size()));
  }
}

TEST(LevelChooser, OkOnAnUnreadableLevelReturnsToTheMenuWithTheMessage) {
  GameFixture f;
  Game& g = StartWithLevels(f, {2});
  ScriptKeys(f.host, {Key::Right, Key::Enter});
  Command_Click(g, 2);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.s.game.p.PracticeMode, 0);
  EXPECT_TRUE(g.main.iCommands.visible);
  EXPECT_EQ(g.main.iScreen.drawWidth, 1);
  EXPECT_EQ(g.main.tMessage.caption, "Level file missing: LEV02.DAT");
  EXPECT_EQ(f.host.Pending(), 0u);
}

// Stepping onto missing level 3 sets its message, and stepping on to 4 or back to 2 clears it. A
// message set elsewhere (LEV09) stays when the chooser steps onto a good level.
TEST(LevelChooser, SteppingOnToAGoodLevelDropsTheChoosersOwnComplaintOnly) {
  struct Case {
    const char* before;
    std::vector<Key> keys;
    const char* after;
  };
  const Case cases[] = {
      {"", {Key::Right, Key::Right, Key::Escape}, "Level file missing: LEV03.DAT"},
      {"", {Key::Right, Key::Right, Key::Right, Key::Escape}, ""},
      {"", {Key::Right, Key::Right, Key::Left, Key::Escape}, ""},
      {"Level file missing: LEV09.DAT", {Key::Right, Key::Escape}, "Level file missing: LEV09.DAT"},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = StartWithLevels(f, {3});
    g.main.tMessage.caption = c.before;
    ScriptKeys(f.host, c.keys);
    ShowLevelChooser(g);
    EXPECT_EQ(g.main.tMessage.caption, c.after) << c.keys.size();
  }
}

TEST(LevelChooser, PressedLookOfOkAndCancel) {
  struct Case {
    int index;
    int left;
  };
  constexpr int kWidth = 62;  // room for the longest caption of the four languages
  // OK's label starts at x = 256 and Cancel's at x = 322.
  for (const Case c : {Case{0, 256}, Case{1, 322}}) {
    GameFixture f;
    Game& g = StartWithLevels(f);
    ScriptKeys(f.host, {Key::Escape});
    ShowLevelChooser(g);
    LevelChooser& w = Chooser(g);
    // Pen 2 from (left - 2, 369) to (left + width + 2, 388): it covers one pixel more up and left.
    const std::vector<std::pair<int, int>> frame = {{c.left - 3, 368},          {c.left - 2, 369},
                                                    {c.left + kWidth + 2, 388}, {c.left + kWidth + 1, 387},
                                                    {c.left + 20, 368},         {c.left - 3, 380}};
    std::vector<std::int32_t> held;
    // The wrapper samples the canvas at the moment of release, before the original handler, if
    // any, erases the frame.
    auto up = w.Command[std::size_t(c.index)].MouseUp;
    w.Command[std::size_t(c.index)].MouseUp = [&](const ui::MouseArgs& a) {
      for (auto [x, y] : frame) held.push_back(w.canvas.GetPixel(x, y));
      if (up) up(a);
    };
    ui::Event e;
    // The press lands inside the label, and the release at x = 100 lies off it.
    e.x = c.left + 27;
    e.y = 378;
    e.button = ui::MouseButton::Left;
    e.type = ui::Event::Type::MouseDown;
    f.host.Post(e, f.host.now + 10);
    e.x = 100;  // moved off before the release
    e.type = ui::Event::Type::MouseUp;
    f.host.Post(e, f.host.now + 20);
    // Right then Enter close the chooser on level 2, proving the off-label release ran no command.
    f.host.PressKey(Key::Right, f.host.now + 30);
    f.host.PressKey(Key::Enter, f.host.now + 40);
    ShowLevelChooser(g);
    EXPECT_EQ(held, std::vector<std::int32_t>(frame.size(), std::int32_t(kLight))) << c.index;
    for (auto [x, y] : frame) EXPECT_EQ(w.canvas.GetPixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(g.s.game.p.Level, 2) << "a release off the label clicks nothing";
    // One pixel beyond the pen's upper left corner stays untouched.
    EXPECT_EQ(w.canvas.GetPixel(c.left - 4, 367), 0) << "no wider than the pen";

    // A real click runs the command after the frame came and went.
    f.host.Click(c.left + 27, 378, f.host.now + 10);
    ShowLevelChooser(g);
    // The real click on OK starts practice (-1); on Cancel it clears it (0).
    EXPECT_EQ(g.s.game.p.PracticeMode, c.index == 0 ? -1 : 0);
  }
}

// ---- the About box -----------------------------------------------------------

// The box is centred: 320 x 201 on 640 x 480.
constexpr int kAboutLeft = 160, kAboutTop = 139;
// Screen points inside the licence link and the OK label, offset from the box origin. For example,
// kOkX = 160 + 133 + 27 = 320 and kOkY = 139 + 162 + 7 = 308.
constexpr int kLinkX = kAboutLeft + 96 + 64, kLinkY = kAboutTop + 128 + 6;
constexpr int kOkX = kAboutLeft + 133 + 27, kOkY = kAboutTop + 162 + 7;

TEST(AboutBox, CentredOverTheMainWindow) {
  GameFixture f;
  Game& g = f.Start();
  // The closing click is queued before ShowAbout, which returns only when the box closes.
  f.host.Click(kOkX, kOkY, f.host.now + 10);
  ShowAbout(g);
  AboutBox& w = About(g);
  EXPECT_EQ(w.left, kAboutLeft);
  EXPECT_EQ(w.top, kAboutTop);
  EXPECT_EQ(w.canvas.Width(), 320);
  EXPECT_EQ(w.canvas.Height(), 201);
  EXPECT_FALSE(w.Visible());
}

// What a player can use: the version, the licence, and where to report a
// problem; no address that leads nowhere.
TEST(AboutBox, ShowsTheVersionTheLicenceAndWhereToReport) {
  GameFixture f;
  Game& g = f.Start();
  // Constructed directly without showing, so the labels can be read without a modal loop.
  g.frmAbout = std::make_unique<AboutBox>(g);
  AboutBox& w = About(g);
  EXPECT_EQ(w.Label1.caption, std::string("Glinto ") + files::Version());
  EXPECT_EQ(w.Licence.caption, "Free software: GNU GPL version 3 or later");
  EXPECT_NE(w.Label2.caption.find("Report a problem"), std::string::npos) << w.Label2.caption;
  // Only controls that are ui::Label are checked for '@' and "example".
  for (const ui::Control* c : w.Controls())
    if (const auto* l = dynamic_cast<const ui::Label*>(c)) {
      EXPECT_EQ(l->caption.find('@'), std::string::npos) << l->name << ": " << l->caption;
      EXPECT_EQ(l->caption.find("example"), std::string::npos) << l->name << ": " << l->caption;
    }
  // The README says the same, under the heading the box names.
  std::ifstream readme(std::string(GLINTO_SOURCE_DIR) + "/README.md");
  // A README that cannot be opened leaves the text empty, and the find below then fails.
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\n## Report a problem\n"), std::string::npos);
}

TEST(AboutBox, TheLicenceLinkOpensItsTextOrSaysItCannot) {
  struct Case {
    bool works;
    std::size_t messages;
  };
  // When opening the URL fails, each of the two link clicks gives one message box, hence 2.
  for (const Case c : {Case{true, 0}, Case{false, 2}}) {
    GameFixture f;
    Game& g = f.Start();
    f.host.openUrlWorks = c.works;
    g.frmAbout = std::make_unique<AboutBox>(g);
    std::vector<const ui::Cursor*> cursorAtClick;
    // The wrapper records the cursor at the click, which must be the hand over the link.
    auto click = About(g).Licence.Click;
    About(g).Licence.Click = [&] {
      cursorAtClick.push_back(f.host.cursor);
      click();
    };
    const std::size_t before = f.host.messages.size();
    const std::uint32_t t = f.host.now;
    f.host.Click(kLinkX, kLinkY, t + 100);
    f.host.Click(kLinkX, kLinkY, t + 200);
    f.host.Click(kOkX, kOkY, t + 300);
    ShowAbout(g);
    // The host clock stopping at t+300 shows the box stayed open through both link clicks and
    // closed on the OK click.
    EXPECT_EQ(f.host.now, t + 300) << "open until OK, whatever the link did";
    EXPECT_EQ(f.host.urlsOpened, std::vector<std::string>(2, "https://www.gnu.org/licenses/gpl-3.0.html"));
    EXPECT_EQ(cursorAtClick, std::vector<const ui::Cursor*>(2, &g.assets.hand));
    // ASSERT stops the loop below from checking boxes that were never shown.
    ASSERT_EQ(f.host.messages.size() - before, c.messages);
    for (std::size_t i = before; i < f.host.messages.size(); ++i) {
      const ui::MessageBoxSpec& m = f.host.messages[i];
      EXPECT_EQ(m.text, "The licence's text could not be opened: https://www.gnu.org/licenses/gpl-3.0.html");
      EXPECT_EQ(m.title, "Glinto");
      EXPECT_EQ(m.icon, ui::MessageIcon::Critical);
      EXPECT_EQ(m.buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_FALSE(About(g).Visible());
    EXPECT_EQ(g.s.Mode, 1);
  }
}

TEST(AboutBox, EscEnterAOrBCloseItAndNoKeyGoesThrough) {
  for (Key close : {Key::Escape, Key::Enter, Key::PadA, Key::PadB}) {
    SCOPED_TRACE(int(close));
    GameFixture f;
    Game& g = StartWithLevels(f);  // a game started by a repeat would wait for Down
    const std::uint32_t t = f.host.now;
    // These keys arrive while the box is open and must all be swallowed by it.
    ScriptKeys(f.host, {Key::Space, Key::P, Key::H, Key::Down});
    // The close key is held from t+500 for 1500 ms, repeating.
    f.host.HoldKeyRepeating(close, t + 500, 1500);  // held on: the menu must not see it
    ShowAbout(g);
    // ShowAbout returns on the first press of the close key.
    EXPECT_EQ(f.host.now, t + 500);
    while (f.host.Pending()) g.ui.PumpUntil(f.host.now + 1000);
    EXPECT_FALSE(About(g).Visible());
    // After the remaining repeats are pumped through the main loop, nothing has changed: no game
    // runs, the mode and speed are as at start, and neither the chooser nor the hi-score form was
    // created.
    EXPECT_EQ(g.s.Running, -1);
    EXPECT_EQ(g.s.Mode, 1);
    EXPECT_EQ(g.s.SpeedDelay, 13);
    EXPECT_FALSE(g.frmLevel);
    EXPECT_FALSE(g.frmHiScores);
  }
}

TEST(AboutBox, OkPressedLookIsAOnePixelFrameThatReleaseErases) {
  GameFixture f;
  Game& g = f.Start();
  g.frmAbout = std::make_unique<AboutBox>(g);
  AboutBox& w = About(g);
  // From (131, 160) to (189, 179) in the box.
  const std::vector<std::pair<int, int>> frame = {{131, 160}, {189, 179}, {160, 160}, {131, 170}, {189, 165}};
  // (130, 159) and (190, 180) lie just outside the frame, and (132, 161) and (188, 178) just
  // inside it. All four must stay 0, so the frame is one pixel wide.
  const std::vector<std::pair<int, int>> outside = {{130, 159}, {132, 161}, {190, 180}, {188, 178}};
  std::vector<std::int32_t> held, beside;
  auto up = w.Command.MouseUp;
  w.Command.MouseUp = [&](const ui::MouseArgs& a) {
    for (auto [x, y] : frame) held.push_back(w.canvas.GetPixel(x, y));
    for (auto [x, y] : outside) beside.push_back(w.canvas.GetPixel(x, y));
    if (up) up(a);
  };
  ui::Event e;
  e.x = kOkX;
  e.y = kOkY;
  e.button = ui::MouseButton::Left;
  e.type = ui::Event::Type::MouseDown;
  const std::uint32_t t = f.host.now;
  f.host.Post(e, t + 10);
  e.x = kOkX + 100;
  e.type = ui::Event::Type::MouseUp;
  f.host.Post(e, t + 20);
  f.host.Click(kOkX, kOkY, t + 300);
  ShowAbout(g);
  EXPECT_EQ(f.host.now, t + 300) << "the release off the label did not close it";
  // MouseUp fires for both the off-label release and the closing click, so the samples come in two
  // batches. Only the first batch, taken while the button was held, must be kLight.
  ASSERT_EQ(held.size(), 2 * frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(held[i], std::int32_t(kLight)) << i;
  for (std::int32_t p : beside) EXPECT_EQ(p, 0);
  // After the box closes the frame pixels must read 0 again.
  for (auto [x, y] : frame) EXPECT_EQ(w.canvas.GetPixel(x, y), 0);
}

}  // namespace
}  // namespace glinto::testing
