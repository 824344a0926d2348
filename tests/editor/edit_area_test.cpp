// Painting, the hover frame, the palette and the ball in the edit area.
#include <tuple>

#include "tests/editor/editor_fixture.h"

namespace edtest {
namespace {

using ui::MouseButton;
namespace L = ed::layout;

// Every pixel of the cell (column, row) of the edit area has colour c.
::testing::AssertionResult CellIs(const px::Surface& s, int column, int row, px::Colour c) {
  for (int y = 16 * row; y < 16 * row + 16; ++y)
    for (int x = 32 * column; x < 32 * column + 32; ++x)
      if (s.GetPixel(x, y) != std::int32_t(c))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                             << s.GetPixel(x, y) << ", want " << c;
  return ::testing::AssertionSuccess();
}

// The left side of the 2-pixel frame round palette brick `code`.
std::int32_t FrameLeft(const px::Surface& canvas, int code) {
  const px::Rect& r = L::kBrick[std::size_t(code)];
  return canvas.GetPixel(r.x - 3, r.y + 8);
}

using EditorEdit = EditorTest;

TEST_F(EditorEdit, PaletteClicksMoveTheOneRedFrame) {
  Start();
  ASSERT_EQ(form->SelectedBrick, 1);
  EXPECT_EQ(FrameLeft(form->canvas, 1), std::int32_t(L::kPressedRed));
  // Clicking the selected brick again keeps it and its frame.
  for (int code : {13, 13, 6, 15, 1, 10}) {
    ClickBrick(code);
    EXPECT_EQ(form->SelectedBrick, code);
    for (int other = 1; other < 16; ++other) {
      const std::int32_t want = other == code ? std::int32_t(L::kPressedRed) : std::int32_t(px::kBlack);
      EXPECT_EQ(FrameLeft(form->canvas, other), want) << "after " << code << ", frame of " << other;
    }
  }
  // The frame lies 2 pixels outside the picture all round, clear of it.
  const px::Rect& r = L::kBrick[10];
  const px::Surface f = Frame();
  EXPECT_EQ(f.GetPixel(r.x - 2, r.y - 2), std::int32_t(L::kPressedRed));
  EXPECT_EQ(f.GetPixel(r.x + 34, r.y + 18), std::int32_t(L::kPressedRed));
  EXPECT_EQ(f.GetPixel(r.x - 1, r.y - 1), std::int32_t(px::kBlack));
  EXPECT_EQ(f.GetPixel(r.x + 32, r.y + 16), std::int32_t(px::kBlack));
  EXPECT_EQ(f.GetPixel(r.x, r.y), std::int32_t(BrickColour(10)));
}

struct PaintCase {
  double x, y;
  MouseButton button;
  int column, row;  // the cell that changes; -1: none
  int code;
};

TEST_F(EditorEdit, MouseDownPaintsOneCellOrNothing) {
  const PaintCase cases[] = {
      {0, 0, MouseButton::Left, 0, 0, 13},
      {255.9, 159.9, MouseButton::Left, 7, 9, 13},
      {31.9, 15.9, MouseButton::Left, 0, 0, 13},
      {32, 16, MouseButton::Left, 1, 1, 13},
      {70, 50, MouseButton::Left, 2, 3, 13},
      {256, 10, MouseButton::Left, -1, -1, 0},
      {10, 160, MouseButton::Left, -1, -1, 0},
      {-0.5, 10, MouseButton::Left, -1, -1, 0},
      {10, -0.5, MouseButton::Left, -1, -1, 0},
      {100, 50, MouseButton::Right, 3, 3, 0},
      {100, 50, MouseButton::Middle, -1, -1, 0},
  };
  WriteLevel("LEV01.DAT", MakeLevel(120, 74, 1));
  Start();
  SelectEntry(0);
  const Bytes fileBefore = ReadFile("LEV01.DAT");
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " button " << int(c.button));
    ChangeEdit([](ed::EditState& e) { e.cells.fill(lvl::kGreen); });
    form->Brick_Click(13);
    form->EditScreen_MouseDown({c.button, 0, c.x, c.y});
    for (int col = 0; col < 8; ++col)
      for (int row = 0; row < 10; ++row) {
        const int want = col == c.column && row == c.row ? c.code : lvl::kGreen;
        ASSERT_EQ(form->EditLevel().Cell(col, row), want) << "cell " << col << "," << row;
        ASSERT_TRUE(CellIs(form->EditScreen.surface, col, row, BrickColour(want))) << col << "," << row;
      }
  }
  EXPECT_EQ(form->EditLevel().cells[26], lvl::kGreen);
  EXPECT_EQ(ReadFile("LEV01.DAT"), fileBefore);
}

TEST_F(EditorEdit, ClicksThroughTheWindowPaintTheirCell) {
  Start();
  ClickBrick(13);
  ClickEdit(70, 50);  // cell (2, 3)
  EXPECT_EQ(form->EditLevel().cells[2 + 8 * 3], 13);
  ClickEdit(255, 159);
  EXPECT_EQ(form->EditLevel().Cell(7, 9), 13);
  ClickEdit(70, 50, MouseButton::Right);
  EXPECT_EQ(form->EditLevel().cells[26], 0);
  EXPECT_TRUE(CellIs(form->EditScreen.surface, 2, 3, px::kBlack));
  ClickEdit(5, 5, MouseButton::Middle);
  // Just outside the edit area is the border picture, which paints nothing.
  ClickEdit(256, 20);
  ClickEdit(20, -1);
  lvl::LevelRecord want;
  want.SetCell(7, 9, 13);
  EXPECT_EQ(form->EditLevel().cells, want.cells);
  EXPECT_EQ(Frame().GetPixel(L::kEditScreen.x + 255, L::kEditScreen.y + 159), std::int32_t(BrickColour(13)));
}

struct DragCase {
  const char* name;
  MouseButton button;
  int mods;
  std::vector<std::pair<int, int>> points;  // edit-area pixels: press, moves, release
  std::vector<std::pair<int, int>> cells;   // changed by the drag
  std::pair<int, int> framed;               // the hover frame's cell afterwards
};

// A drag paints every cell on its way, however far the pointer jumps
// between two moves, and one undo takes the whole drag back.
TEST_F(EditorEdit, ADragPaintsEveryCellOnItsWayAsOneUndoStep) {
  const DragCase cases[] = {
      {"one jump across the row", MouseButton::Left, 0, {{5, 5}, {250, 5}, {250, 5}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, {7, 0}},
      {"a bend", MouseButton::Left, 0, {{5, 5}, {100, 5}, {100, 60}, {100, 60}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, {3, 3}},
      {"a steep jump", MouseButton::Left, 0, {{40, 8}, {40, 150}, {40, 150}},
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}}, {1, 9}},
      {"out of the area and back", MouseButton::Left, 0, {{200, 5}, {400, 5}, {200, 40}, {200, 40}},
       {{6, 0}, {7, 0}, {6, 2}, {7, 2}, {7, 1}}, {6, 2}},
      {"the right button empties", MouseButton::Right, 0, {{5, 100}, {250, 100}, {250, 100}},
       {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}}, {7, 6}},
      {"Shift fills the rectangle of the first and last cells", MouseButton::Left, ui::kShift,
       {{5, 5}, {100, 40}, {40, 20}, {40, 20}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1, 1}},
      {"Shift with the right button", MouseButton::Right, ui::kShift, {{230, 150}, {170, 90}, {170, 90}},
       {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}, {5, 8}, {6, 8}, {7, 8}, {5, 9},
        {6, 9}, {7, 9}},
       {5, 5}},
  };
  const int ex = L::kEditScreen.x, ey = L::kEditScreen.y;
  auto post = [&](ui::Event::Type t, std::pair<int, int> p, MouseButton b, int mods) {
    ui::Event e = Mouse(t, ex + p.first, ey + p.second, b);
    e.mods = mods;
    host.Post(e);
    ui.Pump();
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Erasing drags start from a full grid of code 3.
    lvl::LevelRecord start = MakeLevel(120, 74, 1);  // the ball clear of the presses
    if (c.button == MouseButton::Right) start.cells.fill(3);
    WriteLevel("LEV01.DAT", start);
    form.reset();
    Start();
    SelectEntry(0);
    ClickCommand(L::kLoad);
    ClickBrick(7);
    const std::uint8_t paint = c.button == MouseButton::Left ? 7 : 0;
    post(ui::Event::Type::MouseMove, c.points.front(), MouseButton::None, c.mods);
    post(ui::Event::Type::MouseDown, c.points.front(), c.button, c.mods);
    for (std::size_t i = 1; i + 1 < c.points.size(); ++i)
      post(ui::Event::Type::MouseMove, c.points[i], MouseButton::None, c.mods);
    post(ui::Event::Type::MouseUp, c.points.back(), c.button, c.mods);
    lvl::LevelRecord want = start;
    for (auto [column, row] : c.cells) want.SetCell(column, row, paint);
    EXPECT_EQ(form->EditLevel().cells, want.cells);
    EXPECT_EQ(form->FramedCell, (ed::Cell{c.framed.first, c.framed.second}));
    for (auto [column, row] : c.cells)
      EXPECT_EQ(EditPixel(32 * column + 16, 16 * row + 8), std::int32_t(BrickColour(paint)))
          << column << "," << row;
    PressKey(ui::Key::Z, ui::kCtrl);
    EXPECT_EQ(form->EditLevel().cells, start.cells) << "one undo takes back the whole drag";
    EXPECT_FALSE(form->Unsaved());
    PressKey(ui::Key::Y, ui::kCtrl);
    EXPECT_EQ(form->EditLevel().cells, want.cells) << "and one redo brings it again";
  }
}

TEST_F(EditorEdit, HoverFrameFollowsTheMouseAndRepaintsTheCellItLeaves) {
  Start();
  const int ex = L::kEditScreen.x, ey = L::kEditScreen.y;
  const std::int32_t hover = std::int32_t(L::kHoverRed);
  form->Brick_Click(4);
  ClickEdit(40, 20);  // frames cell (1, 1), then paints over the frame
  EXPECT_TRUE(CellIs(form->EditScreen.surface, 1, 1, BrickColour(4)));
  MoveTo(ex + 41, ey + 20);
  EXPECT_EQ(EditPixel(32, 16), hover);
  EXPECT_EQ(EditPixel(63, 31), hover);
  EXPECT_EQ(EditPixel(33 + 2, 17 + 2), std::int32_t(BrickColour(4)));

  MoveTo(ex + 70, ey + 20);  // into cell (2, 1), empty
  EXPECT_TRUE(CellIs(form->EditScreen.surface, 1, 1, BrickColour(4)));
  for (auto [x, y] : {std::pair{64, 16}, {65, 17}, {95, 31}, {94, 30}, {80, 16}, {64, 24}})
    EXPECT_EQ(EditPixel(x, y), hover) << x << "," << y;
  // Inside the red a white ring, so that the frame shows on a red brick too.
  for (auto [x, y] : {std::pair{66, 18}, {93, 18}, {93, 29}, {66, 29}, {80, 18}})
    EXPECT_EQ(EditPixel(x, y), std::int32_t(L::kCursorInner)) << x << "," << y;
  EXPECT_EQ(EditPixel(67, 19), std::int32_t(px::kBlack));
  EXPECT_EQ(form->FramedCell, (ed::Cell{2, 1}));

  // A click paints over the frame; the next move inside the cell brings it back.
  form->EditScreen_MouseDown({MouseButton::Left, 0, 70, 20});
  EXPECT_EQ(EditPixel(64, 16), std::int32_t(BrickColour(4)));
  MoveTo(ex + 71, ey + 21);
  EXPECT_EQ(EditPixel(64, 16), hover);

  // Over the ball or outside the edit area the frame stays where it was.
  MoveTo(ex + L::kBallStartLeft + 5, ey + L::kBallStartTop + 5);
  MoveTo(ex + 300, ey + 20);
  EXPECT_EQ(form->FramedCell, (ed::Cell{2, 1}));
  EXPECT_EQ(EditPixel(64, 16), hover);
}

struct DropCase {
  int toX, toY;  // window pixels
  int left, top;
};

TEST_F(EditorEdit, DraggedBallSnapsToTheCellUnderThePointer) {
  const int ex = L::kEditScreen.x, ey = L::kEditScreen.y;
  const int grabX = ex + L::kBallStartLeft + 5, grabY = ey + L::kBallStartTop + 6;
  const DropCase cases[] = {
      {ex + 100, ey + 50, 104, 48},
      {ex + 255, ey + 159, 232, 144},
      {ex + 0, ey + 0, 8, 0},
      {ex + 40, ey + 17, 40, 16},
      {ex + 31, ey + 159, 8, 144},
      // Released anywhere else, the ball stays.
      {5, 5, L::kBallStartLeft, L::kBallStartTop},
      {ex - 3, ey + 20, L::kBallStartLeft, L::kBallStartTop},  // on the border picture
      {380, 230, L::kBallStartLeft, L::kBallStartTop},         // on a palette brick
      {grabX + 3, grabY, L::kBallStartLeft, L::kBallStartTop},  // on the ball itself
  };
  Start();
  for (const DropCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "drop at " << c.toX << "," << c.toY);
    ChangeEdit([](ed::EditState& e) {
      e.ballLeft = L::kBallStartLeft;
      e.ballTop = L::kBallStartTop;
    });
    Press(grabX, grabY);
    ASSERT_EQ(ui.Dragging(), &form->Ball);
    MoveTo(c.toX, c.toY);
    // The Ui draws the dragged outline where the ball would go with the pointer.
    if (c.toX >= 5 && c.toY >= 6) {
      EXPECT_EQ(Frame().GetPixel(c.toX - 5, c.toY - 6), std::int32_t(px::Rgb(96, 96, 96)));
    }
    EXPECT_EQ(BallAt(), std::make_pair(L::kBallStartLeft, L::kBallStartTop));
    Release(c.toX, c.toY);
    EXPECT_EQ(ui.Dragging(), nullptr);
    EXPECT_EQ(BallAt(), std::make_pair(c.left, c.top));
  }
  // A drop is not refused because of a brick: Save refuses it later.
  ChangeEdit([](ed::EditState& e) { SetCell(e, 3, 3, lvl::kRed); });
  Press(grabX, grabY);
  MoveTo(ex + 100, ey + 50);
  Release(ex + 100, ey + 50);
  EXPECT_EQ(BallAt(), std::make_pair(104, 48));
  EXPECT_FALSE(form->CheckBallPosition());
}

TEST_F(EditorEdit, BallShowsItsPictureAndItsCursor) {
  Start();
  const int bx = L::kEditScreen.x + L::kBallStartLeft, by = L::kEditScreen.y + L::kBallStartTop;
  const px::Surface f = Frame();
  EXPECT_EQ(f.GetPixel(bx + 6, by + 6), std::int32_t(kBallWhite));
  EXPECT_EQ(f.GetPixel(bx, by), std::int32_t(px::kBlack));  // transparent corner
  MoveTo(bx + 6, by + 6);
  EXPECT_EQ(host.cursor, &pictures.handMove);
  MoveTo(20, 20);
  EXPECT_EQ(host.cursor, &pictures.hand);
}

struct NudgeCase {
  int left, top;
  ui::Key key;
  int mods;
  int wantLeft, wantTop;
};

TEST_F(EditorEdit, ArrowKeysNudgeTheBallWithinTheEditArea) {
  using ui::Key;
  const int ctrl = ui::kCtrl, shift = ui::kShift, alt = ui::kAlt;
  const NudgeCase cases[] = {
      {240, 72, Key::Right, 0, 242, 72},   {242, 72, Key::Right, 0, 242, 72},
      {120, 144, Key::Down, 0, 120, 146},  {120, 146, Key::Down, 0, 120, 146},
      {120, 2, Key::Up, 0, 120, 0},        {120, 0, Key::Up, 0, 120, 0},
      {2, 72, Key::Left, 0, 0, 72},        {0, 72, Key::Left, 0, 0, 72},
      {121, 73, Key::Left, 0, 119, 73},    // off the snap points is fine
      {241, 145, Key::Right, 0, 242, 145}, // an odd place from a file stays inside
      {241, 145, Key::Down, 0, 241, 146},
      {1, 1, Key::Up, 0, 1, 0},
      {120, 72, Key::Up, ctrl | shift, 120, 70},
      {120, 72, Key::Down, ctrl | alt, 120, 74},
      {120, 72, Key::Down, shift, 120, 74},
      {120, 72, Key::Left, ctrl, 118, 72},
      {120, 72, Key::Up, ctrl, 120, 72},   // Ctrl alone works the list instead
      {120, 72, Key::Down, ctrl, 120, 72},
      {120, 72, Key::Space, 0, 120, 72},
  };
  Start();
  for (const NudgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << " key " << int(c.key) << " mods " << c.mods);
    ChangeEdit([&c](ed::EditState& e) {
      e.ballLeft = c.left;
      e.ballTop = c.top;
    });
    PressKey(c.key, c.mods);
    EXPECT_EQ(BallAt(), std::make_pair(c.wantLeft, c.wantTop));
  }
}

struct PositionCase {
  int left, top;
  int column, row;  // the one brick in the grid
  bool ok;
};

TEST_F(EditorEdit, CheckBallPositionWantsEveryCellUnderTheBallEmpty) {
  const PositionCase cases[] = {
      // The default place covers (3, 4), (4, 4), (3, 5) and (4, 5).
      {120, 72, 3, 4, false}, {120, 72, 4, 4, false}, {120, 72, 3, 5, false}, {120, 72, 4, 5, false},
      {120, 72, 2, 4, true},  {120, 72, 5, 5, true},  {120, 72, 3, 3, true},  {120, 72, 4, 6, true},
      // A snapped place lies inside one cell.
      {104, 48, 3, 3, false}, {104, 48, 4, 3, true}, {104, 48, 3, 4, true}, {104, 48, 2, 3, true},
      {232, 144, 7, 9, false}, {232, 144, 6, 9, true},
      {242, 146, 7, 9, false}, {0, 0, 0, 0, false}, {0, 0, 1, 1, true},
      // The far corner is 13 pixels on: it just reaches the next column or row.
      {19, 0, 1, 0, false}, {18, 0, 1, 0, true}, {0, 3, 0, 1, false}, {0, 2, 0, 1, true},
      {19, 3, 1, 1, false}, {18, 3, 1, 1, true}, {19, 2, 1, 1, true},
  };
  Start();
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ball " << c.left << "," << c.top << " brick " << c.column << ","
                                      << c.row);
    ChangeEdit([&c](ed::EditState& e) {
      e.cells.fill(0);
      SetCell(e, c.column, c.row, lvl::kWhite);
      e.ballLeft = c.left;
      e.ballTop = c.top;
    });
    form->lblMsg.caption = "before";
    EXPECT_EQ(form->CheckBallPosition(), c.ok);
    if (c.ok) EXPECT_EQ(form->lblMsg.caption, "before");
    else EXPECT_EQ(form->lblMsg.caption.rfind("Incorrect ball position: brick at column ", 0), 0u);
  }
}

TEST_F(EditorEdit, ClickingTheDirectionTogglesItsPicture) {
  Start();
  const px::Rect& r = L::kBallDir;
  ASSERT_TRUE(form->BallDirShowsDown());
  EXPECT_EQ(Frame().GetPixel(r.x + 3, r.y + 3), std::int32_t(kDownColour));
  Click(r.x + 7, r.y + 7);
  EXPECT_FALSE(form->BallDirShowsDown());
  EXPECT_EQ(Frame().GetPixel(r.x + 3, r.y + 3), std::int32_t(kUpColour));
  Click(r.x + 7, r.y + 7);
  EXPECT_TRUE(form->BallDirShowsDown());
  // The right button is no click.
  Click(r.x + 7, r.y + 7, MouseButton::Right);
  EXPECT_TRUE(form->BallDirShowsDown());
}

TEST_F(EditorEdit, LoadedCodesAbove15LookIndestructibleCrossedOutAndStayAsTheyAre) {
  WriteLevel("LEV01.DAT", MakeLevel(8, 2, 1, {{0, 16}, {9, 200}, {79, 255}, {3, lvl::kGem}}));
  Start();
  SelectEntry(0);
  ClickCommand(L::kLoad);
  // Stone, crossed out in red from corner to corner.
  for (auto [column, row] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{7, 9}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    const int x = 32 * column, y = 16 * row;
    EXPECT_EQ(EditPixel(x + 16, y + 2), std::int32_t(BrickColour(lvl::kIndestructible)));
    EXPECT_EQ(EditPixel(x, y), std::int32_t(BrickColour(lvl::kIndestructible)));
    for (auto [px_, py] : {std::pair{1, 1}, std::pair{30, 14}, std::pair{1, 14}, std::pair{30, 1}})
      EXPECT_EQ(EditPixel(x + px_, y + py), std::int32_t(L::kPressedRed));
  }
  EXPECT_TRUE(CellIs(form->EditScreen.surface, 3, 0, BrickColour(lvl::kGem)));
  // The preview draws them the same way, at half size.
  EXPECT_EQ(form->ScreenPreview.surface.GetPixel(6 + 16 + 3, 6 + 8 + 3), std::int32_t(BrickColour(10)));
  EXPECT_EQ(form->EditLevel().cells[9], 200);
}

struct StartCase {
  std::int16_t x, y;
  int left, top;  // in the edit area; the preview shows half of it, moved by 6, 6
};

TEST_F(EditorEdit, BallStartFromAFileIsKeptInsideTheEditArea) {
  const StartCase cases[] = {
      {120, 74, 120, 72}, {0, 2, 0, 0},       {242, 148, 242, 146}, {243, 149, 242, 146},
      {-20, -20, 0, 0},   {300, 200, 242, 146}, {-32768, 32767, 0, 146}, {121, 75, 121, 73},
  };
  WriteLevel("LEV01.DAT", MakeLevel(0, 0, 1));
  Start();
  SelectEntry(0);
  for (const StartCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.x << "," << c.y);
    WriteLevel("LEV01.DAT", MakeLevel(c.x, c.y, 1));
    ClickCommand(L::kLoad);
    EXPECT_EQ(BallAt(), std::make_pair(c.left, c.top));

    ASSERT_TRUE(form->LoadPreview().ok());
    const px::Surface& pv = form->ScreenPreview.surface;
    const int px0 = c.left / 2 + 6, py0 = (c.top + 2) / 2 + 5;
    EXPECT_EQ(pv.GetPixel(px0 + 3, py0 + 3), std::int32_t(kBallWhite));
    // The whole small ball, and nothing of it outside its 7 x 7 place.
    int white = 0, astray = 0;
    for (int y = 0; y < pv.Height(); ++y)
      for (int x = 0; x < pv.Width(); ++x)
        if (pv.GetPixel(x, y) == std::int32_t(kBallWhite)) {
          ++white;
          astray += x < px0 || x >= px0 + 7 || y < py0 || y >= py0 + 7;
        }
    EXPECT_GE(white, 7 * 7 - 4);
    EXPECT_EQ(astray, 0);
  }
}

// ---- the keyboard alone ---------------------------------------------------------

TEST_F(EditorEdit, TheKeyboardAloneMakesALevel) {
  using ui::Key;
  WriteLevel("LEV01.DAT", MakeLevel(104, 50, 1, {{0, 5}}));
  WriteLevel("LEV02.DAT", MakeLevel(8, 2, 1));
  Start();
  const std::int32_t mark = std::int32_t(L::kYellow), hover = std::int32_t(L::kHoverRed);
  const px::Rect& e = L::kEditScreen;
  auto marked = [&](const px::Rect& r) { return Frame().GetPixel(r.x - 3, r.y - 3) == mark; };
  PressKey(Key::End, ui::kCtrl);
  ASSERT_EQ(form->lstLevels.ListIndex(), 1) << "Ctrl+End selects the last level";
  PressKey(Key::Home, ui::kCtrl);
  ASSERT_EQ(form->lstLevels.ListIndex(), 0);
  ASSERT_EQ(form->Focus(), &form->EditScreen) << "a selection gives the edit area the keys";
  EXPECT_TRUE(marked(e));
  EXPECT_EQ(EditPixel(1, 1), hover) << "the cursor shows in its first cell";
  PressKey(Key::L, ui::kCtrl);
  ASSERT_EQ(form->EditLevel().Cell(0, 0), 5);

  // Tab goes round the list, the edit area and the palette; the mark follows.
  const px::Rect palette = form->Palette.rect;
  PressKey(Key::Tab);
  EXPECT_EQ(form->Focus(), &form->Palette);
  EXPECT_TRUE(marked(palette));
  EXPECT_FALSE(marked(e));
  PressKey(Key::Left);  // with the palette focused the arrows nudge the ball
  EXPECT_EQ(BallAt(), std::make_pair(102, 48));
  PressKey(Key::Tab);
  EXPECT_EQ(form->Focus(), &form->lstLevels);
  EXPECT_TRUE(marked(L::kLevelList));
  PressKey(Key::Tab, ui::kShift);
  EXPECT_EQ(form->Focus(), &form->Palette);
  PressKey(Key::Tab, ui::kShift);
  PressKey(Key::Tab, ui::kShift);
  PressKey(Key::Tab);
  ASSERT_EQ(form->Focus(), &form->EditScreen);

  // Move, choose, paint, empty; the cursor stops at the edges.
  const std::pair<Key, int> keys[] = {
      {Key::Num4, 0}, {Key::Space, 0}, {Key::Right, 0}, {Key::Right, 0}, {Key::Down, 0}, {Key::E, 0},
      {Key::Space, 0}, {Key::Right, 0}, {Key::Space, 0}, {Key::Left, 0}, {Key::Delete, 0},
  };
  for (auto [k, mods] : keys) PressKey(k, mods);
  for (int i = 0; i < 12; ++i) PressKey(Key::Down);
  for (int i = 0; i < 9; ++i) PressKey(Key::Right);
  PressKey(Key::F);
  PressKey(Key::Space);
  EXPECT_EQ(form->FramedCell, (ed::Cell{7, 9}));
  EXPECT_EQ(EditPixel(32 * 7 + 1, 16 * 9 + 1), hover) << "the cursor shows over what Space painted";
  // Shift+arrows nudge the ball, Ctrl+U turns its direction, Ctrl+S saves.
  PressKey(Key::Right, ui::kShift);
  PressKey(Key::Right, ui::kShift);
  PressKey(Key::Down, ui::kShift);
  PressKey(Key::U, ui::kCtrl);
  PressKey(Key::S, ui::kCtrl);
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT saved");
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(MakeLevel(106, 52, -1, {{0, 4}, {3 + 8, 14}, {7 + 8 * 9, 15}})));

  // One undo per key that painted; the run of nudges is one.
  PressKey(Key::Z, ui::kCtrl);
  EXPECT_EQ(form->BallDirShowsDown(), true);
  PressKey(Key::Z, ui::kCtrl);
  EXPECT_EQ(BallAt(), std::make_pair(102, 48));
  PressKey(Key::Z, ui::kCtrl);
  EXPECT_EQ(form->EditLevel().Cell(7, 9), 0);
}

TEST_F(EditorEdit, DigitsAndLettersChooseThePalettesBrick) {
  using ui::Key;
  const struct {
    Key key;
    int mods;
    int want;  // -1: the choice stays
  } cases[] = {
      {Key::Num1, 0, 1},  {Key::Num5, 0, 5},      {Key::Num9, 0, 9},    {Key::A, 0, 10}, {Key::C, 0, 12},
      {Key::F, 0, 15},    {Key::Num0, 0, -1},     {Key::G, 0, -1},      {Key::Z, 0, -1}, {Key::A, ui::kShift, -1},
      {Key::B, ui::kCtrl, -1}, {Key::Num3, ui::kAlt, -1},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << int(c.key) << " mods " << c.mods);
    form->Brick_Click(2);
    PressKey(c.key, c.mods);
    const int want = c.want < 0 ? 2 : c.want;
    EXPECT_EQ(form->SelectedBrick, want);
    EXPECT_EQ(FrameLeft(form->canvas, want), std::int32_t(L::kPressedRed));
  }
}

}  // namespace
}  // namespace edtest
