/*
 * Tests of the game's start-up, menu commands, level start and level-file loading, each run on a
 * fresh GameFixture whose scripted host records message boxes and windows, answers questions and
 * holds keys on a simulated clock. A typical test writes levels into the fixture's Levels folder,
 * starts the game, drives it through Form_KeyDown, Command_Click with RunFlow, MainLoop or
 * StartLevel, and then reads the game state, form captions and surface pixels. Mode 1 is the menu
 * and Mode 2 a game in play, as the checks show. Level files that are missing, short or not
 * regular files must return to the menu without waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/shell.h"
#include "rules/level_file.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

// Ten rows of eight cells, row by row, with '.' an empty cell; the '1' at column 0, row 0 loads as
// code 1 and the 'G' at column 3, row 3 as code 15.
const char* const kFourBricks[10] = {
    "12......", "........", "........", "...G....", "........",
    "........", "........", "........", "......AD", "........"};

// Without a Levels folder, start-up fails after one exclamation message titled "Glinto", with no
// window opened and the main form hidden.
TEST(StartUp, WithoutLevelsFolderOnlyTheMessageIsShown) {
  GameFixture f;
  std::filesystem::remove_all(f.folder / "Levels");
  Game& g = f.Make();
  EXPECT_FALSE(InitGame(g));
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "Folder not found: 'Levels'");
  EXPECT_EQ(f.host.messages[0].title, "Glinto");
  EXPECT_EQ(f.host.messages[0].icon, ui::MessageIcon::Exclamation);
  EXPECT_TRUE(f.host.windows.empty());
  EXPECT_FALSE(g.main.Visible());
}

TEST(StartUp, DisplayModeQuestionAnswers) {
  // answer indexes the Yes/No buttons: 0 is Yes (full screen), 1 is No. With Yes the desktop width
  // of 1920 is saved, and it stays saved even when switching to full screen then fails.
  struct Case {
    int answer;
    bool readable, fullScreenWorks;
    bool starts;
    const char* lastMessage;
    bool fullScreen;
    int savedWidth;
  };
  const Case cases[] = {
      {1, true, true, true, "Change screen mode to 640 x 480 x 16bpp ?", false, 0},
      {0, true, true, true, "Change screen mode to 640 x 480 x 16bpp ?", true, 1920},
      {0, false, true, false, "Error getting screen mode", false, 0},
      {0, true, false, false, "Error setting screen mode dynamicaly", false, 1920},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.host.desktopReadable = c.readable;
    f.host.fullScreenWorks = c.fullScreenWorks;
    f.host.messageAnswers = {c.answer};
    Game& g = f.Make();
    EXPECT_EQ(InitGame(g), c.starts) << c.lastMessage;
    ASSERT_FALSE(f.host.messages.empty());
    const ui::MessageBoxSpec& q = f.host.messages.front();
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    // Button 1, "No", is the default, so Enter at this question keeps the window.
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(f.host.messages.back().text, c.lastMessage);
    EXPECT_EQ(g.s.SavedWidth, c.savedWidth);
    // After a good start: Mode 1 is the menu, Running -1, SpeedDelay 13 (Normal speed) and the
    // help text scrolled to x 300.
    if (c.starts) {
      ASSERT_EQ(f.host.windows.size(), 1u);
      EXPECT_EQ(f.host.windows[0].fullScreen, c.fullScreen);
      EXPECT_EQ(g.s.Mode, 1);
      EXPECT_EQ(g.s.Running, -1);
      EXPECT_EQ(g.s.SpeedDelay, 13);
      EXPECT_EQ(g.s.HelpScrollX, 300);
    }
  }
}

// With the program folder given as "." and the working folder changed by InitGame, levels must
// still load from the fixture's Levels folder.
TEST(StartUp, ARelativeProgramFolderStillFindsItsFilesInsideLevels) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kFourBricks, 8, 2, 1));
  ASSERT_EQ(::chdir(f.folder.path().c_str()), 0);
  Game g(f.host, ".");
  f.host.messageAnswers = {1};
  ASSERT_TRUE(InitGame(g));  // now inside Levels
  lvl::LevelRecord rec;
  EXPECT_TRUE(LoadLevel(g, 1, rec)) << g.main.tMessage.caption;
  EXPECT_EQ(rec.Cell(3, 3), 15);
  // equivalent compares the file-system objects, so a relative or absolute spelling of the same
  // folder passes.
  EXPECT_TRUE(std::filesystem::equivalent(g.Path("Levels"), f.folder / "Levels"));
}

// With no scripted answer the host picks the default button, so the game starts windowed and saves
// no width.
TEST(StartUp, EnterAtTheQuestionAnswersNo) {
  GameFixture f;
  Game& g = f.Make();  // no scripted answer: the default button
  ASSERT_TRUE(InitGame(g));
  EXPECT_FALSE(f.host.windows.at(0).fullScreen);
  EXPECT_EQ(g.s.SavedWidth, 0);
  EXPECT_EQ(g.main.tHiScore.caption, "0");
}

TEST(Commands, SpaceCyclesTheSpeedsWithTheirOwnBestScores) {
  GameFixture f;
  Game& g = f.Start();
  // With entry n scoring 100·n, the shown best tells which entry each speed reads: Fast shows
  // entry 4, Super entry 1, Slow entry 10 and Normal entry 7.
  for (int n = 1; n <= 12; ++n) g.s.HiScoreTable[n].score = 100 * n;
  struct Step {
    int delay;
    const char* caption;
    int best;
  };
  // Space steps the delay 13 → 9 → 5 → 17 → 13, so four presses come back to Normal speed.
  const Step steps[] = {{9, "Fast speed", 400}, {5, "Super speed", 100}, {17, "Slow speed", 1000},
                        {13, "Normal speed", 700}};
  for (const Step& st : steps) {
    Form_KeyDown(g, ui::Key::Space, 0);
    EXPECT_EQ(g.s.SpeedDelay, st.delay);
    EXPECT_EQ(g.main.Command[0].caption, st.caption);
    EXPECT_EQ(g.main.tHiScore.caption, std::to_string(st.best));
    EXPECT_EQ(g.s.game.p.HiScore, st.best);
  }
}

// In Mode 2 the menu keys change nothing, while M still mutes the music; back in Mode 1, C turns
// the colour on and Escape sets Running to 0.
TEST(Commands, MenuKeysAreIgnoredDuringAGame) {
  GameFixture f;
  Game& g = f.Start();
  g.s.Mode = 2;
  for (ui::Key k : {ui::Key::Enter, ui::Key::Escape, ui::Key::Space, ui::Key::C, ui::Key::H, ui::Key::P})
    Form_KeyDown(g, k, 0);
  EXPECT_EQ(g.s.Running, -1);
  EXPECT_EQ(g.s.SpeedDelay, 13);
  EXPECT_FALSE(g.main.chkColor.value);
  Form_KeyDown(g, ui::Key::M, 0);
  EXPECT_TRUE(f.host.musicMuted);
  g.s.Mode = 1;
  Form_KeyDown(g, ui::Key::C, 0);
  EXPECT_TRUE(g.main.chkColor.value);
  Form_KeyDown(g, ui::Key::Escape, 0);
  EXPECT_EQ(g.s.Running, 0);
}

// Each key is held for 1.5 s with the desktop's repeat, after any taps, and must act only once;
// Enter after H only closes the high-score table.
TEST(Commands, AKeyHeldWithTheDesktopsRepeatActsOnceOnTheMenu) {
  using ui::Key;
  struct Case {
    const char* what;
    std::vector<Key> taps;  // tapped first
    Key held;               // then held for 1.5 s, repeating
  };
  const Case cases[] = {
      {"Enter closes the high-score table and starts nothing", {Key::H}, Key::Enter},
      {"M mutes the music once", {}, Key::M},
      {"C colours the ball once", {}, Key::C},
      {"Space steps the speed once", {}, Key::Space},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    f.WriteLevel(1, LevelFromRows(kFourBricks, 120, 74, 1));
    Game& g = f.Start();
    std::uint32_t t = f.host.now;
    // Each tap starts 100 ms after the last and is held 40 ms; the repeating key starts 500 ms
    // later.
    for (Key k : c.taps) f.host.HoldKey(k, t += 100, 40);
    f.host.HoldKeyRepeating(c.held, t += 500, 1500);
    // A game started by a repeat would wait here for Down.
    f.host.Quit(t + 2500);
    // The scripted quit at t + 2500 ends MainLoop by throwing QuitRequested, after which the state
    // is read.
    EXPECT_THROW(MainLoop(g), ui::QuitRequested);
    EXPECT_EQ(g.s.Mode, 1);
    EXPECT_TRUE(!g.frmHiScores || !g.frmHiScores->Visible());
    EXPECT_EQ(f.host.musicMuted, c.held == Key::M);
    EXPECT_EQ(g.main.chkColor.value, c.held == Key::C);
    EXPECT_EQ(g.s.SpeedDelay, c.held == Key::Space ? 9 : 13);
  }
}

// A right-button press on the Exit command draws the pressed frame, and the release clears it, yet
// only a plain click afterwards runs Exit and sets Running to 0.
TEST(Commands, PressedLookFramesTheLabelAndClickRunsAfterRelease) {
  GameFixture f;
  Game& g = f.Start();
  const px::Surface& bar = g.main.iCommands.surface;
  const px::Colour light = px::FromBgr(0xE0E0E0), back = px::FromBgr(0x404040);
  // Exit is at 405, 6, 70 wide: the frame runs from (403, 4) to (477, 23) on the bar.
  ui::Event down;
  down.type = ui::Event::Type::MouseDown;
  down.button = ui::MouseButton::Right;
  down.x = 410;
  down.y = 460;
  f.host.Post(down);
  g.ui.Pump();
  EXPECT_EQ(bar.GetPixel(403, 4), std::int32_t(light));
  EXPECT_EQ(bar.GetPixel(477, 23), std::int32_t(light));
  // 14 - 10 is row 4, the frame's top edge, at x 430 midway along it.
  EXPECT_EQ(bar.GetPixel(430, 14 - 10), std::int32_t(light));
  ui::Event up = down;
  up.type = ui::Event::Type::MouseUp;
  f.host.Post(up);
  g.ui.Pump();
  EXPECT_EQ(bar.GetPixel(403, 4), std::int32_t(back));
  EXPECT_EQ(g.s.Running, -1) << "a right click runs no command";
  f.host.Click(410, 460, f.host.now);
  g.ui.Pump();
  EXPECT_EQ(g.s.Running, 0);
}

// Start with Down pressed 500 ms later: RunFlow returns only once Down is held, then the level's
// counts, bonus of 122 and ball start (120, 74, direction 1 giving BallDY 2) are checked.
TEST(LevelStart, StartDrawsCountsAndWaitsForDown) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kFourBricks, 120, 74, 1));
  Game& g = f.Start();
  f.host.HoldKey(ui::Key::Down, f.host.now + 500, 50);
  Command_Click(g, 1);
  RunFlow(g);
  const std::uint32_t startedAt = f.host.now;
  EXPECT_GE(startedAt, 1500u) << "returns only once Down is held";
  EXPECT_EQ(g.s.Mode, 2);
  EXPECT_EQ(g.s.game.p.Lives, 5);
  EXPECT_EQ(g.s.game.p.Level, 1);
  EXPECT_EQ(g.s.game.p.BricksLeft, 2);
  EXPECT_EQ(g.s.game.p.FinalBricksLeft, 1);
  EXPECT_EQ(g.main.tLevel.caption, "01");
  EXPECT_EQ(g.main.tMessage.caption, "");
  EXPECT_FALSE(g.main.iCommands.visible);
  EXPECT_EQ(g.main.iScreen.drawWidth, 2);
  EXPECT_TRUE(g.s.game.p.BonusRunning);
  EXPECT_EQ(g.s.game.p.Bonus, 122);
  EXPECT_EQ(g.main.iBonusBar.rect.w, 122);
  EXPECT_EQ(g.s.game.p.BallX, 120);
  EXPECT_EQ(g.s.game.p.BallY, 74);
  EXPECT_EQ(g.s.game.p.BallDY, 2);
  EXPECT_EQ(g.s.game.p.BallColour, 1);
  // The back buffer holds exactly the bricks, and the playfield shows it.
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 10; ++row) {
      const int code = g.s.game.p.Grid(col, row);
      // Each cell is 32 by 16 pixels; the point (10, 8) inside it is compared with the brick
      // sheet, which holds one 16-pixel row per code.
      const bool drawn = g.main.iTemp.GetPixel(32 * col + 10, 16 * row + 8) != 0;
      EXPECT_EQ(drawn, code != 0) << col << "," << row;
      EXPECT_EQ(g.main.iTemp.GetPixel(32 * col + 10, 16 * row + 8),
                g.assets.bricks.GetPixel(10, 16 * code + 8));
    }
  // The screen must show the back buffer itself, with nothing drawn on top.
  EXPECT_EQ(g.main.iScreen.surface, g.main.iTemp);
}

// With Down already held, starting takes no simulated time; direction 1 gives BallDY 2 and any
// other value, 0 and 7 included, gives -2.
TEST(LevelStart, DownAlreadyHeldStartsAtOnceAndStartDirections) {
  for (std::int16_t dir : {1, -1, 0, 7}) {
    GameFixture f;
    f.WriteLevel(1, LevelFromRows(kFourBricks, 10, 20, dir));
    Game& g = f.Start();
    f.host.SetHeld(ui::Key::Down, true);
    const std::uint32_t before = f.host.now;
    Command_Click(g, 1);
    RunFlow(g);
    EXPECT_EQ(f.host.now, before);
    EXPECT_EQ(g.s.game.p.BallDY, dir == 1 ? 2 : -2) << dir;
  }
}

// Starts are made even and kept within 2..244 across and 2..148 down: 121, 75 → 120, 74; -6, -2 →
// 2, 2; 247, 151 → 244, 148; 246, 0 → 244, 2.
TEST(LevelStart, UnusableStartsAreMovedToEvenPlacesInside) {
  struct Case {
    std::int16_t x, y, wantX, wantY;
  };
  const Case cases[] = {{121, 75, 120, 74}, {-6, -2, 2, 2}, {300, 400, 244, 148}, {247, 151, 244, 148},
                      {0, 150, 2, 148}, {246, 0, 244, 2}};
  for (const Case& c : cases) {
    GameFixture f;
    f.WriteLevel(1, LevelFromRows(kFourBricks, c.x, c.y, 1));
    Game& g = f.Start();
    f.host.SetHeld(ui::Key::Down, true);
    Command_Click(g, 1);
    RunFlow(g);
    EXPECT_EQ(g.s.game.p.BallX, c.wantX);
    EXPECT_EQ(g.s.game.p.BallY, c.wantY);
  }
}

// A missing file and a 40-byte one each return to the menu with its own message and the command
// bar shown again.
TEST(LevelStart, MissingOrShortLevelFileReturnsToTheMenu) {
  struct Case {
    bool write;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {{false, "", "Level file missing: LEV01.DAT"},
                        {true, std::string(40, '\1'), "Level file damaged: LEV01.DAT"}};
  for (const Case& c : cases) {
    GameFixture f;
    if (c.write) f.WriteLevelBytes(1, c.bytes);
    Game& g = f.Start();
    Command_Click(g, 1);
    RunFlow(g);
    EXPECT_EQ(g.main.tMessage.caption, c.message);
    EXPECT_EQ(g.s.Mode, 1);
    EXPECT_TRUE(g.main.iCommands.visible);
    // Only the missing case is checked here: its file must still not exist after the failed load.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "Levels/LEV01.DAT") && !c.write)
        << "loading never creates a level file";
  }
}

// What is no level file in a level's place (a pipe nobody writes into, a
// device, a folder, a file of gigabytes) is refused at once: Start returns
// to the menu, as with a damaged file, and the next key still answers.
TEST(LevelStart, WhatIsNoFileInALevelsPlaceIsRefusedWithoutWaiting) {
  // Each case puts something in LEV01.DAT's place that is not a readable level, and names the
  // reason ReadLevelFile must give.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a directory"},
      {"4 GiB", [](const std::string& p) {
         lvl::LevelRecord level;
         std::string why;
         ASSERT_TRUE(lvl::WriteLevelFile(p, level, why)) << why;
         // 4ull << 30 is 4,294,967,296 bytes, far past the 1 MiB limit named in the reason.
         std::filesystem::resize_file(p, 4ull << 30);  // sparse: no room taken
       }, "larger than 1 MiB"},
  };
  // An open that waits on the pipe ends the run here instead of hanging it.
  ::alarm(120);
  // A fresh fixture per case; the alarm set above covers the whole loop.
  for (const Case& c : cases) {
    GameFixture f;
    const std::string path = f.folder / "Levels/LEV01.DAT";
    c.make(path);
    Game& g = f.Start();
    Command_Click(g, 1);  // a blocking open would hang here
    // The menu shows the same "damaged" message for each of these cases; only ReadLevelFile's
    // reason tells them apart.
    EXPECT_EQ(g.main.tMessage.caption, "Level file damaged: LEV01.DAT") << c.what;
    EXPECT_EQ(g.s.Mode, 1) << c.what;
    lvl::LevelRecord level;
    const lvl::ReadResult r = lvl::ReadLevelFile(path, level);
    EXPECT_EQ(r.status, lvl::ReadStatus::Unreadable) << c.what;
    EXPECT_EQ(r.reason, c.reason) << c.what;
  }
  ::alarm(0);
}

// A game in play at level 2 with 120 points whose next level is missing: the name "Zed" and two
// Enters are scripted before StartLevel runs.
TEST(LevelStart, AGameCutShortByItsLevelFileStillOffersItsScore) {
  GameFixture f;
  Game& g = f.Start();
  g.s.Mode = 2;
  g.s.game.p.Level = 2;
  g.s.game.p.Score = 120;
  f.host.TypeText("Zed", f.host.now + 100);
  f.host.PressKey(ui::Key::Enter, f.host.now + 200);
  f.host.PressKey(ui::Key::Enter, f.host.now + 300);
  StartLevel(g, 2);  // LEV02.DAT does not exist
  // Entry 7 is the Normal speed's entry, matching the start-up delay of 13.
  EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"Zed", 2, 120}));
  EXPECT_EQ(g.s.game.p.Score, 0);
  EXPECT_EQ(g.s.Mode, 1);
  EXPECT_EQ(g.main.tMessage.caption, "Level file missing: LEV02.DAT");
}

// Q and R tapped on the menu, as in typing a name, are pumped away for a second; the game started
// afterwards must survive its first tick with all 5 lives.
TEST(LevelStart, AKeyTappedOnTheMenuDoesNotActInTheNextGame) {
  GameFixture f;
  f.WriteLevel(1, LevelFromRows(kFourBricks, 120, 74, 1));
  Game& g = f.Start();
  for (ui::Key k : {ui::Key::Q, ui::Key::R}) f.host.HoldKey(k, f.host.now + 10, 20);  // say, in a name
  const std::uint32_t later = f.host.now + 1000;
  while (f.host.now < later) g.ui.PumpUntil(later);
  f.host.HoldKey(ui::Key::Down, f.host.now + 10, 20);
  Command_Click(g, 1);
  RunFlow(g);
  GameTick(g, TakeInput(g));
  EXPECT_EQ(g.s.Mode, 2);
  EXPECT_EQ(g.s.game.p.Lives, 5);
}

// Names are padded to two digits, and a file on disk in lower case still loads as level 7.
TEST(LevelFiles, NamesAndCaseOfTheFileOnDisk) {
  EXPECT_EQ(lvl::LevelFileName(7), "LEV07.DAT");
  EXPECT_EQ(lvl::LevelFileName(45), "LEV45.DAT");
  GameFixture f;
  lvl::LevelRecord rec = LevelFromRows(kFourBricks, 8, 2, 1);
  const auto bytes = lvl::Encode(rec);
  {
    std::ofstream o(f.folder / "Levels/lev07.dat", std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Game& g = f.Start();
  lvl::LevelRecord loaded;
  ASSERT_TRUE(LoadLevel(g, 7, loaded));
  EXPECT_EQ(loaded.Cell(0, 0), 1);
  EXPECT_EQ(loaded.Cell(3, 3), 15);
}

// A level of all 0xFF cells: every cell just outside the 8 by 10 grid must read 0, while the grid
// itself keeps 0xFF.
TEST(LevelFiles, GridBorderReadsEmptyWhateverTheFileHolds) {
  GameFixture f;
  lvl::LevelRecord full;
  full.cells.fill(0xFF);
  f.WriteLevel(1, full);
  Game& g = f.Start();
  lvl::LevelRecord rec;
  ASSERT_TRUE(LoadLevel(g, 1, rec));
  rules::StartLevel(g.s.game.p, rec);
  for (int i = -3; i <= 12; ++i) {
    for (int edge : {-1, 8}) EXPECT_EQ(g.s.game.p.Grid(edge, i), 0);
    for (int edge : {-1, 10}) EXPECT_EQ(g.s.game.p.Grid(i, edge), 0);
  }
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 0xFF);
  // Codes above 15 are drawn as the indestructible brick.
  DrawBrick(g, g.main.iTemp, 0, 0, 0xFF);
  // Code 0xFF is drawn from sheet row 10, at y 16·10 + 8.
  EXPECT_EQ(g.main.iTemp.GetPixel(16, 8), g.assets.bricks.GetPixel(16, 16 * 10 + 8));
}

// Loading the all-zero level 2 into the record that held level 1's threes must leave no cell of
// level 1 behind.
TEST(LevelFiles, ASecondLoadReplacesEveryCell) {
  GameFixture f;
  lvl::LevelRecord a, b;
  a.cells.fill(3);
  f.WriteLevel(1, a);
  f.WriteLevel(2, b);
  Game& g = f.Start();
  lvl::LevelRecord rec;
  ASSERT_TRUE(LoadLevel(g, 1, rec));
  ASSERT_TRUE(LoadLevel(g, 2, rec));
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 10; ++row) EXPECT_EQ(rec.Cell(col, row), 0);
}

}  // namespace
}  // namespace glinto::testing
