// Start-up, the level list with its preview, the keys that work the list,
// and the commands Load, Save, Clear and Exit with the files they touch.
#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "tests/editor/editor_fixture.h"

namespace edtest {
namespace {

using ui::MouseButton;
namespace L = ed::layout;

using EditorStart = EditorTest;
using EditorList = EditorTest;
using EditorCommands = EditorTest;

// ---- start-up ------------------------------------------------------------------

TEST_F(EditorStart, WithoutALevelsFolderTellsTheUserAndOpensNoWindow) {
  // A missing Levels folder and a plain file named Levels must each give the same single message,
  // no window, and a form that neither shows nor runs.
  for (bool plainFile : {false, true}) {
    SCOPED_TRACE(plainFile ? "Levels is a file" : "no Levels");
    fs::remove_all(Levels());
    if (plainFile) std::ofstream(Levels()) << "x";
    host.messages.clear();
    // Builds a local form instead of calling the fixture's Start, because Start asserts that
    // Form_Load succeeds.
    ed::EditorForm frm(ui, folder, pictures);
    EXPECT_FALSE(frm.Form_Load());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Glinto Level Editor");
    EXPECT_EQ(host.messages[0].text, "Folder not found: 'Levels'");
    EXPECT_EQ(host.messages[0].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(host.messages[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(host.windows.empty());
    EXPECT_FALSE(frm.Visible());
    EXPECT_FALSE(frm.Running());
  }
}

TEST_F(EditorStart, OpensTheWindowWithEverythingInItsStartState) {
  // Only files whose extension is .dat, in any case, are expected in the list. notes.txt,
  // LEV04.DATA, a bare DAT and the folder FOLDER.DAT are all left out.
  for (const char* name : {"LEV02.DAT", "lev01.dat", "LEV03.Dat", "notes.txt", "LEV04.DATA", "DAT"})
    WriteFile(name, Bytes(86, 0));
  fs::create_directory(LevelFile("FOLDER.DAT"));
  Start();
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0].title, "Glinto Level Editor 1.0 - Glinto");
  // The expected window size, 733 by 387, matches the editor size used in the placing tests.
  EXPECT_EQ(host.windows[0].width, 733);
  EXPECT_EQ(host.windows[0].height, 387);
  EXPECT_EQ(host.windows[0].icon, &pictures.icon);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->Running());

  // The expected order puts lev01.dat first, although byte order would place the capital-L names
  // before it. The list therefore sorts without regard to case.
  EXPECT_EQ(form->lstLevels.Items(), (std::vector<std::string>{"lev01.dat", "LEV02.DAT", "LEV03.Dat"}));
  EXPECT_EQ(form->lstLevels.ListIndex(), -1);
  EXPECT_FALSE(form->lstLevels.HasScrollBar());
  EXPECT_EQ(form->SelectedBrick, 1);
  EXPECT_TRUE(form->BallDirShowsDown());
  // The ball shows at 120, 72, while the level it would save has start 120, 74. The stored y is 2
  // more than the top of the picture.
  EXPECT_EQ(BallAt(), std::make_pair(120, 72));
  EXPECT_EQ(form->lblMsg.caption, "");
  EXPECT_EQ(form->LevelPath(), "");
  // The empty area with the ball at its start-up place, as Save would write it.
  EXPECT_EQ(form->EditLevel(), MakeLevel(120, 74, 1));
  EXPECT_EQ(form->EditScreen.surface, px::Surface(256, 160, px::kBlack));
  // There is no preview direction picture until an entry is selected.
  EXPECT_EQ(form->BallDirPreview.picture, nullptr);

  // The look: grey above, black below, blue bands, the border round the edit area.
  const px::Surface f = Frame();
  EXPECT_EQ(f.GetPixel(5, 5), std::int32_t(L::kGrey));
  EXPECT_EQ(f.GetPixel(5, 75), std::int32_t(L::kBandBlue));
  EXPECT_EQ(f.GetPixel(5, 100), std::int32_t(L::kBandBlue));
  EXPECT_EQ(f.GetPixel(5, 200), std::int32_t(px::kBlack));
  EXPECT_EQ(f.GetPixel(322, 340), std::int32_t(L::kBandBlue));
  EXPECT_EQ(f.GetPixel(20, 170), std::int32_t(kBorderColour));
  // The point 263 + 3, 23 + 3 lies inside the ball picture shown in the window, away from its
  // transparent corners.
  EXPECT_EQ(f.GetPixel(263 + 3, 23 + 3), std::int32_t(kBallWhite));
  EXPECT_EQ(f.GetPixel(L::kBrick[15].x + 5, L::kBrick[15].y + 5), std::int32_t(BrickColour(15)));
  EXPECT_EQ(f.GetPixel(L::kCommand[L::kSave].rect.x + 1, L::kCommand[L::kSave].rect.y + 1),
            std::int32_t(L::kYellow));
  // The fixture's hand is the cursor at start-up.
  EXPECT_EQ(form->cursor, &pictures.hand);
}

TEST_F(EditorStart, ManyLevelsGetAScrollBar) {
  // 45 entries are more than the list shows at once, so it gets a scroll bar; the last entry is
  // LEV45.DAT.
  for (int i = 1; i <= 45; ++i) WriteFile(lvl::LevelFileName(i), Bytes(86, 0));
  Start();
  EXPECT_EQ(form->lstLevels.Items().size(), 45u);
  EXPECT_TRUE(form->lstLevels.HasScrollBar());
  EXPECT_EQ(form->lstLevels.Items()[44], "LEV45.DAT");
}

// ---- the list and its preview ----------------------------------------------------

TEST_F(EditorList, ClickingAnEntryPreviewsItAndLeavesThePaintingAlone) {
  WriteLevel("LEV01.DAT", MakeLevel(120, 74, 0, {{0, lvl::kRed}, {79, lvl::kGem}}));
  WriteLevel("LEV02.DAT", MakeLevel(8, 2, 1, {{7, lvl::kKey}}));
  Start();
  // Paints edit pixel 40, 20, which is cell (1, 1), before any selection. The end of the test
  // checks that selecting entries leaves this painting as it was.
  form->EditScreen_MouseDown({MouseButton::Left, 0, 40, 20});
  const lvl::LevelRecord painted = form->EditLevel();
  const px::Surface paintedScreen = form->EditScreen.surface;

  const px::Rect& list = L::kLevelList;
  const int row = form->lstLevels.RowHeight();
  // The middle of the first row is 2 pixels below the list's top plus half a row. The second entry
  // is one row height further down.
  Click(list.x + 10, list.y + 2 + row / 2);  // the first entry
  EXPECT_EQ(form->lstLevels.ListIndex(), 0);
  EXPECT_EQ(form->LevelPath(), folder + "/Levels/LEV01.DAT");
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT selected");
  // Selecting an entry moves the focus to the edit area.
  EXPECT_EQ(form->Focus(), &form->EditScreen);
  EXPECT_EQ(form->PreviewLevel, MakeLevel(120, 74, 0, {{0, lvl::kRed}, {79, lvl::kGem}}));
  const px::Surface& pv = form->ScreenPreview.surface;
  // The preview draws each 32 by 16 brick at half size, 16 by 8, starting at 6, 6. Cell 0 covers 6
  // to 21 across and 6 to 13 down, so 22, 6 is already black.
  EXPECT_EQ(pv.GetPixel(6, 6), std::int32_t(BrickColour(lvl::kRed)));
  EXPECT_EQ(pv.GetPixel(6 + 15, 6 + 7), std::int32_t(BrickColour(lvl::kRed)));
  EXPECT_EQ(pv.GetPixel(6 + 16, 6), std::int32_t(px::kBlack));
  // Cell 79 is column 7, row 9, so its last pixel is at 6 + 16 * 7 + 15 = 133 and 6 + 8 * 9 + 7 =
  // 85.
  EXPECT_EQ(pv.GetPixel(133, 85), std::int32_t(BrickColour(lvl::kGem)));
  // The ball of start 120, 74 stands at 66, 42, its corners transparent.
  EXPECT_EQ(pv.GetPixel(66 + 3, 42 + 3), std::int32_t(kBallWhite));
  // 66 comes from 120 / 2 + 6, and 42 from the picture's top, 72 / 2 + 6. The points 66 + 7 and 42
  // + 7 lie just past a 7 pixel ball.
  EXPECT_EQ(pv.GetPixel(66 + 6, 42 + 6), std::int32_t(kBallWhite));
  EXPECT_EQ(pv.GetPixel(66 + 7, 42 + 3), std::int32_t(px::kBlack));
  EXPECT_EQ(pv.GetPixel(66 + 3, 42 + 7), std::int32_t(px::kBlack));
  EXPECT_EQ(pv.GetPixel(66, 42), std::int32_t(px::kBlack));
  EXPECT_EQ(pv.GetPixel(L::kPreviewOutline.x, 40), std::int32_t(L::kGrey));
  EXPECT_EQ(form->BallDirPreview.picture, &pictures.ballUp);  // Dir 0 reads as up
  EXPECT_EQ(Frame().GetPixel(L::kBallDirPreview.x + 3, L::kBallDirPreview.y + 3), std::int32_t(kUpColour));

  Click(list.x + 10, list.y + 2 + row + row / 2);  // the second entry
  EXPECT_EQ(form->lblMsg.caption, "LEV02.DAT selected");
  EXPECT_EQ(form->BallDirPreview.picture, &pictures.ballDown);
  // Nothing of the first preview survives: not its bricks, not its ball.
  EXPECT_EQ(pv.GetPixel(6, 6), std::int32_t(px::kBlack));
  EXPECT_EQ(pv.GetPixel(66 + 3, 42 + 3), std::int32_t(px::kBlack));
  // LEV02's start of 8, 2 puts the ball's top left at 8 / 2 + 6 = 10 and 0 / 2 + 6 = 6. Its key in
  // cell 7 is sampled at 6 + 112 + 8, 6 + 4.
  EXPECT_EQ(pv.GetPixel(6 + 4 + 3, 6 + 3), std::int32_t(kBallWhite));
  EXPECT_EQ(pv.GetPixel(6 + 16 * 7 + 8, 6 + 4), std::int32_t(BrickColour(lvl::kKey)));

  // Neither selection touched the painted edit area or its picture.
  EXPECT_EQ(form->EditLevel(), painted);
  EXPECT_EQ(form->EditScreen.surface, paintedScreen);
}

struct CtrlCase {
  int files;
  int from;  // selected before; -1: none
  ui::Key key;
  int want;
};

TEST_F(EditorList, CtrlUpAndDownStepThroughTheListButNotPastItsEnds) {
  // From -1, neither key selects anything, and at either end the index stays put. With one file,
  // Down from 0 stays at 0.
  const CtrlCase cases[] = {
      {0, -1, ui::Key::Down, -1}, {0, -1, ui::Key::Up, -1},
      {3, -1, ui::Key::Down, -1}, {3, -1, ui::Key::Up, -1},
      {3, 0, ui::Key::Up, 0},     {3, 2, ui::Key::Down, 2},
      {3, 0, ui::Key::Down, 1},   {3, 2, ui::Key::Up, 1},
      {3, 1, ui::Key::Down, 2},   {1, 0, ui::Key::Down, 0},
  };
  for (const CtrlCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.files << " files, from " << c.from << ", key " << int(c.key));
    form.reset();
    fs::remove_all(Levels());
    fs::create_directories(Levels());
    // Level i holds code i in cell 0, so PreviewLevel.cells[0] shows which file the step
    // previewed.
    for (int i = 1; i <= c.files; ++i) WriteLevel(lvl::LevelFileName(i), MakeLevel(8, 2, 1, {{0, std::uint8_t(i)}}));
    Start();
    if (c.from >= 0) SelectEntry(c.from);
    // A caption set here shows whether the key ran a selection: it survives only when the index
    // stays the same.
    form->lblMsg.caption = "unchanged";
    PressKey(c.key, ui::kCtrl);
    EXPECT_EQ(form->lstLevels.ListIndex(), c.want);
    // Ctrl with an arrow moves the list and never the ball.
    EXPECT_EQ(BallAt(), std::make_pair(120, 72));
    if (c.want != c.from) {
      // A step runs the whole selection: path, preview, message, focus.
      const std::string name = lvl::LevelFileName(c.want + 1);
      // Entry i is level file i + 1, so index 1 is LEV02.DAT.
      EXPECT_EQ(form->LevelPath(), folder + "/Levels/" + name);
      EXPECT_EQ(form->lblMsg.caption, name + " selected");
      EXPECT_EQ(form->PreviewLevel.cells[0], c.want + 1);
      EXPECT_EQ(form->Focus(), &form->EditScreen);
    } else {
      EXPECT_EQ(form->lblMsg.caption, "unchanged");
    }
  }
  // An empty list: Load and Save have nothing to work on.
  form.reset();
  // Rebuilt empty, so that Load meets a list with no entries.
  fs::remove_all(Levels());
  fs::create_directories(Levels());
  Start();
  ClickCommand(L::kLoad);
  EXPECT_EQ(form->lblMsg.caption, "No level selected");
}

// The window's keys never also move the list: a nudge that went on to the
// list once sent the next Save into another file.
TEST_F(EditorList, KeysThatTheWindowUsesNeverMoveTheFocusedList) {
  for (int i = 1; i <= 3; ++i) WriteLevel(lvl::LevelFileName(i), MakeLevel(8, 2, 1));
  Start();
  form->SetFocus(&form->lstLevels);
  // The window takes Down and nudges the ball 2 pixels, from 120, 72 to 120, 74, while the list's
  // index stays -1.
  PressKey(ui::Key::Down);
  EXPECT_EQ(form->lstLevels.ListIndex(), -1);
  EXPECT_EQ(BallAt(), std::make_pair(120, 74));

  // A click on the selected entry gives the list the focus again.
  SelectEntry(0);
  // Clear puts the ball back at 120, 72 before the list gets the focus again.
  ClickCommand(L::kClear);
  const px::Rect& r = L::kLevelList;
  Click(r.x + 10, r.y + form->lstLevels.RowHeight() / 2);
  ASSERT_EQ(form->Focus(), &form->lstLevels);
  // Down and Up nudge the ball there and back. None of the five keys moves the list off entry 0,
  // so Save still writes LEV01.
  for (ui::Key k : {ui::Key::Down, ui::Key::Up, ui::Key::End, ui::Key::PageDown, ui::Key::Home})
    PressKey(k);
  EXPECT_EQ(form->lstLevels.ListIndex(), 0);
  EXPECT_EQ(BallAt(), std::make_pair(120, 72));
  ClickCommand(L::kSave);
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT saved");
  // LEV01 receives the cleared level, and LEV02 keeps its bytes.
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(MakeLevel(120, 74, 1)));
  EXPECT_EQ(ReadFile("LEV02.DAT"), LevelBytes(MakeLevel(8, 2, 1)));
  // Ctrl+Down still steps through the list.
  PressKey(ui::Key::Down, ui::kCtrl);
  EXPECT_EQ(form->lstLevels.ListIndex(), 1);
}

// ---- commands ----------------------------------------------------------------------

struct PressCase {
  int index;
  MouseButton button;
};

TEST_F(EditorCommands, PressedLookIsARedFrameThatTheReleasePaintsBlue) {
  const PressCase cases[] = {
      {L::kClear, MouseButton::Left}, {L::kLoad, MouseButton::Right},
      {L::kSave, MouseButton::Middle}, {L::kExit, MouseButton::Right},
      {L::kPlay, MouseButton::Right}, {L::kCheck, MouseButton::Middle},
  };
  Start();
  for (const PressCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << c.index << " button " << int(c.button));
    const px::Rect& r = L::kCommand[std::size_t(c.index)].rect;
    // Points at or just outside the rectangle's edges, which the pressed frame covers. The point
    // r.x - 1, r.y - 1 is checked separately and must stay blue.
    const std::pair<int, int> frameSides[] = {{r.x - 2, r.y - 2}, {r.x - 3, r.y + 7}, {r.x + r.w + 2, r.y + 16},
                                              {r.x + 20, r.y + 15}, {r.x + r.w + 1, r.y + 7}};
    // Press sends a move and then a button-down at the same point, and the frame is read before
    // Release.
    Press(r.x + 5, r.y + 5, c.button);
    px::Surface f = Frame();
    for (auto [x, y] : frameSides) EXPECT_EQ(f.GetPixel(x, y), std::int32_t(L::kPressedRed)) << x << "," << y;
    EXPECT_EQ(f.GetPixel(r.x - 1, r.y - 1), std::int32_t(L::kBandBlue));
    // Releasing over the command paints the frame points back in band blue.
    Release(r.x + 5, r.y + 5, c.button);
    f = Frame();
    for (auto [x, y] : frameSides) EXPECT_EQ(f.GetPixel(x, y), std::int32_t(L::kBandBlue)) << x << "," << y;
  }
  // Only the left click ran a command: the right one on Exit did not end the editor.
  EXPECT_TRUE(form->Running());
  EXPECT_EQ(form->lblMsg.caption, "");
}

TEST_F(EditorCommands, ExitAndEscWithNothingChangedEndTheEditorWithoutAQuestion) {
  for (bool byKey : {false, true}) {
    form.reset();
    Start();
    // Painted and taken back: nothing is left to save.
    form->EditScreen_MouseDown({MouseButton::Left, 0, 5, 5});
    form->EditScreen_MouseDown({MouseButton::Right, 0, 5, 5});
    if (byKey) PressKey(ui::Key::Escape);
    else ClickCommand(L::kExit);
    EXPECT_FALSE(form->Running());
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(EditorCommands, LoadAndSaveWithNoLevelSelectedSaySoFirst) {
  WriteLevel("LEV01.DAT", MakeLevel(8, 2, 1, {{0, lvl::kRed}}));
  Start();
  // The ball on a brick: Save still answers about the selection first.
  ChangeEdit([](ed::EditState& e) {
    SetCell(e, 3, 4, lvl::kWhite);
    // The ball at 120, 72 lies in column 120 / 32 = 3 and row 72 / 16 = 4, the cell that holds the
    // brick. The message counts from 1, so it names column 4, row 5.
    e.ballLeft = 120;
    e.ballTop = 72;
  });
  const lvl::LevelRecord edit = form->EditLevel();
  // Without a selection, neither command changes the edit level.
  for (int command : {L::kSave, L::kLoad}) {
    form->lblMsg.caption.clear();
    ClickCommand(command);
    EXPECT_EQ(form->lblMsg.caption, "No level selected");
    EXPECT_EQ(form->EditLevel(), edit);
  }
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(MakeLevel(8, 2, 1, {{0, lvl::kRed}})));

  // Once selected, the same Save is refused for the ball and writes nothing.
  SelectEntry(0);
  ClickCommand(L::kSave);
  // The brick in the way is named, and that nothing was written.
  EXPECT_EQ(form->lblMsg.caption, "Incorrect ball position: brick at column 4, row 5; nothing saved");
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(MakeLevel(8, 2, 1, {{0, lvl::kRed}})));
}

TEST_F(EditorCommands, SaveAfterClearWritesAnEmptyLevelWithTheDefaultBall) {
  WriteLevel("LEV07.DAT", MakeLevel(40, 34, -1, {{5, lvl::kLock}, {60, lvl::kDeath}}));
  Start();
  // Loading LEV07 brings a direction of -1, so the direction shows up until Clear.
  SelectEntry(0);
  ClickCommand(L::kLoad);
  ASSERT_FALSE(form->BallDirShowsDown());
  // A paint at 200, 150, which Clear must wipe.
  form->EditScreen_MouseDown({MouseButton::Left, 0, 200, 150});
  form->lblMsg.caption = "kept";
  ClickCommand(L::kClear);
  // Clear leaves the message line alone and does not touch the file.
  EXPECT_EQ(form->lblMsg.caption, "kept");
  EXPECT_EQ(BallAt(), std::make_pair(120, 72));
  EXPECT_TRUE(form->BallDirShowsDown());
  EXPECT_EQ(form->EditScreen.surface, px::Surface(256, 160, px::kBlack));
  EXPECT_EQ(ReadFile("LEV07.DAT"), LevelBytes(MakeLevel(40, 34, -1, {{5, lvl::kLock}, {60, lvl::kDeath}})));

  ClickCommand(L::kSave);
  EXPECT_EQ(form->lblMsg.caption, "LEV07.DAT saved");
  // The expected file is 80 zero cell bytes followed by start x, start y and direction, each as
  // two bytes with the low byte first: 120, 74 and 1.
  Bytes want(80, 0);
  for (std::uint8_t b : {120, 0, 74, 0, 1, 0}) want.push_back(b);
  EXPECT_EQ(ReadFile("LEV07.DAT"), want);
  EXPECT_EQ(form->EditLevel().start, (lvl::BallStart{120, 74, 1}));
}

TEST_F(EditorCommands, SaveThenLoadGivesBackTheSameLevel) {
  WriteLevel("LEV03.DAT", MakeLevel(120, 74, 1));
  Start();
  SelectEntry(0);
  const int ex = L::kEditScreen.x, ey = L::kEditScreen.y;
  // Edit pixels map to cells of 32 by 16. 255, 159 is column 7, row 9 (offset 79); 100, 50 is
  // column 3, row 3 (offset 27); 40, 130 is column 1, row 8 (offset 65).
  for (auto [code, x, y] : {std::tuple{lvl::kWhite, 0, 0}, {lvl::kSelectBlue, 255, 159}, {lvl::kGem, 100, 50},
                            {lvl::kArrow, 40, 130}}) {
    ClickBrick(code);
    ClickEdit(x, y);
  }
  // The ball to cell (5, 7), its direction up.
  Press(ex + 125, ey + 78);
  // Dragging from 125, 78 to 170, 120 should land the ball at 168, 112, the expected top left for
  // cell (5, 7): 5 * 32 + 8 across and 7 * 16 down.
  MoveTo(ex + 170, ey + 120);
  Release(ex + 170, ey + 120);
  // Clicking the direction control turns the start-up direction from down to up.
  Click(L::kBallDir.x + 5, L::kBallDir.y + 5);
  MoveTo(ex + 5, ey + 100);  // leaves the hover frame on cell (0, 6)
  ClickCommand(L::kSave);
  EXPECT_EQ(form->lblMsg.caption, "LEV03.DAT saved");

  Bytes want(86, 0);
  want[0] = lvl::kWhite;
  want[79] = lvl::kSelectBlue;
  want[3 + 8 * 3] = lvl::kGem;
  want[1 + 8 * 8] = lvl::kArrow;
  // Start x is 168, start y is 112 + 2 = 114, and direction -1 is written as 0xFF, 0xFF, each
  // value with its low byte first.
  for (auto [at, b] : {std::pair{80, 168}, {81, 0}, {82, 114}, {83, 0}, {84, 0xFF}, {85, 0xFF}})
    want[std::size_t(at)] = std::uint8_t(b);
  EXPECT_EQ(ReadFile("LEV03.DAT"), want);
  // The preview was read back from the file.
  EXPECT_EQ(form->PreviewLevel, form->EditLevel());
  EXPECT_EQ(form->BallDirPreview.picture, &pictures.ballUp);
  // The preview's last pixel of cell 79 shows that cell's brick.
  EXPECT_EQ(form->ScreenPreview.surface.GetPixel(133, 85), std::int32_t(BrickColour(lvl::kSelectBlue)));

  const lvl::LevelRecord saved = form->EditLevel();
  const px::Surface screen = form->EditScreen.surface;
  ClickCommand(L::kClear);
  ClickCommand(L::kLoad);
  EXPECT_EQ(form->lblMsg.caption, "LEV03.DAT loaded");
  EXPECT_EQ(form->EditLevel(), saved);
  EXPECT_EQ(BallAt(), std::make_pair(168, 112));
  EXPECT_FALSE(form->BallDirShowsDown());
  // Load draws the whole area afresh, so the hover frame is gone from it.
  px::Surface noFrame = screen;
  // The expected picture is the earlier screen with every cell's brick drawn over it, which wipes
  // out the hover frame left on cell (0, 6).
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 10; ++row)
      noFrame.Blit(32 * col, 16 * row, pictures.bricks[saved.Cell(col, row)]);
  EXPECT_EQ(form->EditScreen.surface, noFrame);
}

TEST_F(EditorCommands, LoadReplacesUnsavedPainting) {
  WriteLevel("LEV07.DAT", MakeLevel(8, 2, 0, {{10, lvl::kBlue}}));
  Start();
  SelectEntry(0);
  form->EditScreen_MouseDown({MouseButton::Left, 0, 0, 0});
  ClickCommand(L::kLoad);
  EXPECT_EQ(form->lblMsg.caption, "LEV07.DAT loaded");
  // Any direction but down is up, as Save will write it.
  EXPECT_EQ(form->EditLevel(), MakeLevel(8, 2, -1, {{10, lvl::kBlue}}));
  // Start 8, 2 shows the ball at 8, 0, which is 2 pixels above the stored y.
  EXPECT_EQ(BallAt(), std::make_pair(8, 0));
  EXPECT_FALSE(form->BallDirShowsDown());
  // The pixel painted at 0, 0 before Load is black again. Cell 10 is column 2, row 1, whose area
  // starts at 64, 16.
  EXPECT_EQ(EditPixel(0, 0), std::int32_t(px::kBlack));
  EXPECT_EQ(EditPixel(64, 16), std::int32_t(BrickColour(lvl::kBlue)));
}

TEST_F(EditorCommands, SaveOverwritesOnlyTheFirst86Bytes) {
  for (std::size_t size : {86u, 100u, 200u}) {
    SCOPED_TRACE(size);
    Bytes before(size);
    // Neighbouring bytes differ by 7, so any byte rewritten beyond offset 86 would show up in the
    // comparison below.
    for (std::size_t i = 0; i < size; ++i) before[i] = std::uint8_t(i * 7 + 3);
    WriteFile("LEV01.DAT", before);
    form.reset();
    Start();
    SelectEntry(0);
    ClickCommand(L::kClear);
    ClickCommand(L::kSave);
    const Bytes after = ReadFile("LEV01.DAT");
    // The file keeps its size. Only bytes 0 to 85 are replaced by the cleared level, and the tail
    // must match the bytes written before.
    ASSERT_EQ(after.size(), size);
    const Bytes head(after.begin(), after.begin() + 86);
    EXPECT_EQ(head, LevelBytes(MakeLevel(120, 74, 1)));
    EXPECT_TRUE(std::equal(after.begin() + 86, after.end(), before.begin() + 86));
  }
}

// ---- files that cannot be used ------------------------------------------------------

// Fifo: a named pipe in the file's place, which an open() for reading would
// wait on for ever; Huge: a sparse 4 GiB file, which read whole would fill
// the memory. Both are refused at once, as the game refuses them.
enum class Damage { Short, Removed, Directory, Fifo, Huge };

struct ProblemCase {
  Damage damage;
  int command;           // -1: the selection itself
  const char* message;
};

TEST_F(EditorCommands, AFileThatCannotBeUsedIsNamedWithTheReasonAndChangesNothingElse) {
  // Short files get 40 bytes, fewer than the 86 a level needs, and the message states both counts.
  const ProblemCase cases[] = {
      {Damage::Short, -1, "LEV07.DAT is damaged: 40 of 86 bytes"},
      {Damage::Short, L::kLoad, "LEV07.DAT is damaged: 40 of 86 bytes"},
      {Damage::Removed, -1, "LEV07.DAT could not be read: no such file or directory"},
      {Damage::Removed, L::kLoad, "LEV07.DAT could not be read: no such file or directory"},
      {Damage::Directory, -1, "LEV07.DAT could not be read: is a directory"},
      {Damage::Directory, L::kLoad, "LEV07.DAT could not be read: is a directory"},
      {Damage::Directory, L::kSave, "LEV07.DAT could not be saved: is a directory"},
      {Damage::Fifo, -1, "LEV07.DAT could not be read: not a regular file"},
      {Damage::Fifo, L::kLoad, "LEV07.DAT could not be read: not a regular file"},
      {Damage::Huge, -1, "LEV07.DAT could not be read: larger than 1 MiB"},
      {Damage::Huge, L::kLoad, "LEV07.DAT could not be read: larger than 1 MiB"},
      {Damage::Huge, L::kSave, "LEV07.DAT could not be saved: larger than 1 MiB"},
  };
  const lvl::LevelRecord good = MakeLevel(40, 18, 1, {{1, lvl::kYellow}});
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.message);
    form.reset();
    fs::remove_all(Levels());
    fs::create_directories(Levels());
    WriteLevel("LEV06.DAT", good);
    WriteLevel("LEV07.DAT", MakeLevel(8, 2, -1, {{0, lvl::kRed}}));
    Start();
    SelectEntry(0);  // a good preview to keep
    // LEV06 is loaded into the edit area and then painted, so the edit area differs from LEV07 and
    // the later checks can tell it was kept.
    ClickCommand(L::kLoad);
    form->EditScreen_MouseDown({MouseButton::Left, 0, 200, 100});
    // For a command, LEV07 is selected while it is still good, so the damage comes after the
    // selection has read it. In the selection cases it is selected only after the damage.
    if (c.command >= 0) SelectEntry(1);

    fs::remove(LevelFile("LEV07.DAT"));
    if (c.damage == Damage::Short) WriteFile("LEV07.DAT", Bytes(40, lvl::kGem));
    if (c.damage == Damage::Directory) fs::create_directory(LevelFile("LEV07.DAT"));
    if (c.damage == Damage::Fifo) {
      ASSERT_EQ(::mkfifo(LevelFile("LEV07.DAT").c_str(), 0644), 0);
    }
    if (c.damage == Damage::Huge) {
      WriteLevel("LEV07.DAT", MakeLevel(8, 2, -1));
      // resize_file grows the file to 4 << 30 bytes, which is 4 GiB.
      fs::resize_file(LevelFile("LEV07.DAT"), std::uintmax_t(4) << 30);
    }

    // Everything the failure must leave alone is copied before the action.
    const lvl::LevelRecord edit = form->EditLevel();
    const px::Surface screen = form->EditScreen.surface;
    const auto ball = BallAt();
    const lvl::LevelRecord preview = form->PreviewLevel;
    const px::Surface previewPicture = form->ScreenPreview.surface;
    const px::Surface* previewDir = form->BallDirPreview.picture;

    // The edit area holds LEV06: Save asks before it writes over LEV07, and
    // again on finding that file gone; the maker writes all the same.
    // (A file the editor may not read counts as changed.)
    if (c.command == L::kSave) host.messageAnswers = {1, 1};
    if (c.command >= 0) ClickCommand(c.command);
    else SelectEntry(1);
    EXPECT_EQ(form->lblMsg.caption, c.message);
    EXPECT_EQ(form->EditLevel(), edit);
    EXPECT_EQ(form->EditScreen.surface, screen);
    EXPECT_EQ(BallAt(), ball);
    // Save asks over the window as it is now: its preview shows the file too.
    if (c.command < 0 || c.command == L::kSave) {
      // The preview belongs to the selected file: black, with no arrow.
      px::Surface black = previewPicture;
      // Only the 128 by 80 inner area at 6, 6 is blacked out, and the outline around it stays. The
      // EXPECT_NE check shows that the old preview was not already black there.
      black.FillRect({6, 6, 128, 80}, px::kBlack);
      // The preview level is emptied to a default LevelRecord.
      EXPECT_EQ(form->PreviewLevel, lvl::LevelRecord{});
      EXPECT_EQ(form->ScreenPreview.surface, black);
      EXPECT_NE(previewPicture, black);
      EXPECT_EQ(form->BallDirPreview.picture, nullptr);
    } else {
      // Load fails after the selection's good preview was made, so that preview stays.
      EXPECT_EQ(form->PreviewLevel, preview);
      EXPECT_EQ(form->ScreenPreview.surface, previewPicture);
      EXPECT_EQ(form->BallDirPreview.picture, previewDir);
    }
    // LEV06 is never written, whatever the command.
    EXPECT_EQ(ReadFile("LEV06.DAT"), LevelBytes(good));
    if (c.damage == Damage::Removed) {
      EXPECT_FALSE(fs::exists(LevelFile("LEV07.DAT")));
    }
  }
}

TEST_F(EditorCommands, SaveCreatesAFileRemovedSinceTheListWasRead) {
  WriteLevel("LEV09.DAT", MakeLevel(8, 2, 1));
  Start();
  SelectEntry(0);
  // The file is removed after the selection read it, so Save finds it gone.
  fs::remove(LevelFile("LEV09.DAT"));
  ClickCommand(L::kClear);
  // Another program removed it: Save asks before it writes; Cancel writes nothing.
  host.messageAnswers = {2};
  ClickCommand(L::kSave);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "LEV09.DAT was removed by another program since the editor read it.\nKeep their version, or write "
            "yours over it?");
  EXPECT_EQ(host.messages[0].buttons, (std::vector<std::string>{"Keep theirs", "Write mine", "Cancel"}));
  // Answer 2 is Cancel among this box's three buttons, so nothing is written.
  EXPECT_FALSE(fs::exists(LevelFile("LEV09.DAT")));
  // Answer 1, "Write mine", creates the file holding the cleared level.
  host.messageAnswers = {1};
  ClickCommand(L::kSave);
  EXPECT_EQ(form->lblMsg.caption, "LEV09.DAT saved");
  EXPECT_EQ(ReadFile("LEV09.DAT"), LevelBytes(MakeLevel(120, 74, 1)));
}

// ---- pictures ------------------------------------------------------------------------

TEST(EditorPictures, ReadsThePicturesAndStandsInBlackForMissingOnes) {
  char tmpl[] = "/tmp/glinto-pictures-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // A sheet of sixteen 32 by 16 bricks stacked downwards, with code k on rows 16 * k to 16 * k +
  // 15.
  px::Surface sheet(32, 256);
  for (int k = 0; k < 16; ++k) sheet.FillRect({0, 16 * k, 32, 16}, BrickColour(k));
  // Pixel 31, 95 is the last pixel of code 5. It must land at 31, 15 of brick 5 and nowhere in
  // brick 6.
  sheet.SetPixel(31, 16 * 5 + 15, px::kWhite);  // the last pixel of code 5
  ASSERT_TRUE(px::WriteBmp(dir + "/Bricks.bmp", sheet));
  ASSERT_TRUE(px::WriteBmp(dir + "/Hand.bmp", px::Surface(32, 32, px::kWhite)));
  // EdBall.bmp exists but cannot be read as a bitmap, and it is reported like the missing
  // pictures.
  std::ofstream(dir + "/EdBall.bmp") << "not a bitmap";

  ::testing::internal::CaptureStderr();
  const ed::EditorPictures p = ed::LoadEditorPictures(dir);
  const std::string err = ::testing::internal::GetCapturedStderr();
  fs::remove_all(dir);

  for (int k = 0; k < 16; ++k) {
    ASSERT_EQ(p.bricks[std::size_t(k)].Width(), 32);
    ASSERT_EQ(p.bricks[std::size_t(k)].Height(), 16);
    EXPECT_EQ(p.bricks[std::size_t(k)].GetPixel(0, 0), std::int32_t(BrickColour(k)));
  }
  EXPECT_EQ(p.bricks[5].GetPixel(31, 15), std::int32_t(px::kWhite));
  EXPECT_EQ(p.bricks[6].GetPixel(31, 0), std::int32_t(BrickColour(6)));

  const std::pair<const px::Surface*, std::pair<int, int>> standIns[] = {
      {&p.screenBorder, {288, 192}}, {&p.ball, {14, 14}}, {&p.ballUp, {14, 14}},
      {&p.ballDown, {14, 14}},       {&p.smallBall, {7, 7}}, {&p.icon, {32, 32}}};
  for (auto [s, size] : standIns) EXPECT_EQ(*s, px::Surface(size.first, size.second, px::kBlack));
  for (const char* name : {"ScreenBorder.bmp", "EdBall.bmp", "BallUp.bmp", "BallDown.bmp", "BallSmall.bmp",
                           "EditorIcon32.bmp", "HandMove.bmp"})
    EXPECT_NE(err.find(name), std::string::npos) << name;
  EXPECT_EQ(err.find("Bricks.bmp"), std::string::npos);
  EXPECT_EQ(err.find("Hand.bmp"), std::string::npos);
  // One stderr line each for the seven pictures named above, and none for the two that loaded.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 7);

  ASSERT_NE(p.Hand(), nullptr);
  // The expected hot spot is 13, 7, the same as the fixture's hand.
  EXPECT_EQ(p.Hand()->hotX, 13);
  EXPECT_EQ(p.Hand()->hotY, 7);
  EXPECT_EQ(p.HandMove(), nullptr);  // the usual arrow instead
}

// With the game's colour marks on, the palette and the edit area take the
// marked sheet; the last colour-marks line of the game's settings decides.
TEST(EditorPictures, TheColourMarksOfTheGamesSettings) {
  char tmpl[] = "/tmp/glinto-pictures-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // Each sheet is one plain colour, so brick 4 shows which sheet was loaded.
  ASSERT_TRUE(px::WriteBmp(dir + "/Bricks.bmp", px::Surface(32, 256, px::Rgb(1, 2, 3))));
  ASSERT_TRUE(px::WriteBmp(dir + "/MarkedBricks.bmp", px::Surface(32, 256, px::Rgb(7, 8, 9))));
  const struct {
    const char* settings;  // nullptr: no file
    bool on;
  } cases[] = {{nullptr, false},
               {"colour-marks=yes\n", true},
               {"# mine\ncolour-marks=yes\r\nkey-left=A\n", true},
               {"colour-marks=yes\ncolour-marks=no\n", false},
               {"colour-marks=maybe\n", false}};
  // Only the exact value yes turns the marks on. A CR LF line end is accepted, other lines are
  // skipped, and a later line overrides an earlier one.
  for (const auto& c : cases) {
    const std::string file = dir + "/Settings.txt";
    fs::remove(file);
    // With no settings text the file stays removed, and that case expects the marks to be off.
    if (c.settings) std::ofstream(file) << c.settings;
    EXPECT_EQ(ed::ColourMarksOn(file), c.on) << (c.settings ? c.settings : "no file");
  }
  ::testing::internal::CaptureStderr();
  // Here the flag alone chooses the sheet. stderr is captured because the other pictures are
  // missing.
  const ed::EditorPictures marked = ed::LoadEditorPictures(dir, true), plain = ed::LoadEditorPictures(dir, false);
  ::testing::internal::GetCapturedStderr();
  fs::remove_all(dir);
  EXPECT_EQ(marked.bricks[4].GetPixel(5, 5), std::int32_t(px::Rgb(7, 8, 9)));
  EXPECT_EQ(plain.bricks[4].GetPixel(5, 5), std::int32_t(px::Rgb(1, 2, 3)));
}

}  // namespace
}  // namespace edtest
