// Undo and redo of the edit area, and the question before unsaved changes
// are lost.
#include <map>

#include "tests/editor/editor_fixture.h"

namespace edtest {
namespace {

using ui::Key;
using ui::MouseButton;
namespace L = ed::layout;

// Each action is one user gesture, and Do turns it into the input the editor would receive.
enum class Act { Paint, Erase, Drop, NudgeRight, NudgeUp, Toggle, Clear, Load, Undo, Redo, RedoShift };
struct Step {
  Act act;
  int x = 0, y = 0;  // edit-area pixels for Paint, Erase and Drop
};

struct HistoryCase {
  const char* name;
  std::vector<Step> steps;
  std::map<int, int> cells;  // offset -> code; every other cell empty
  // The top left of the ball picture in edit-area pixels. It sits 2 pixels above the start stored
  // in the file, so LEV01's start of 40, 18 shows at 40, 16.
  std::pair<int, int> ball;
  bool down;
  bool unsaved;
};

class EditorHistory : public EditorTest {
 protected:
  void Do(const Step& s) {
    switch (s.act) {
      case Act::Paint: ClickEdit(s.x, s.y); break;
      case Act::Erase: ClickEdit(s.x, s.y, MouseButton::Right); break;
      // Calls the drop handler directly instead of dragging with the mouse.
      case Act::Drop: form->EditScreen_DragDrop(form->Ball, s.x, s.y); break;
      // Shift: a selection gives the edit area the focus, where the bare
      // arrows move the cell cursor.
      case Act::NudgeRight: PressKey(Key::Right, ui::kShift); break;
      case Act::NudgeUp: PressKey(Key::Up, ui::kShift); break;
      // Clicks 5 pixels inside the ball direction control, which switches the direction.
      case Act::Toggle: Click(L::kBallDir.x + 5, L::kBallDir.y + 5); break;
      case Act::Clear: ClickCommand(L::kClear); break;
      case Act::Load: ClickCommand(L::kLoad); break;
      case Act::Undo: PressKey(Key::Z, ui::kCtrl); break;
      case Act::Redo: PressKey(Key::Y, ui::kCtrl); break;
      case Act::RedoShift: PressKey(Key::Z, ui::kCtrl | ui::kShift); break;
    }
  }
};

// Each nudge moves the ball 2 pixels. From 120, 72, two right nudges give 124, 72; after an undo,
// two up nudges give 120, 68. The start-up ball at 120, 72 is where every case returns once
// everything is undone.
TEST_F(EditorHistory, UndoAndRedoStepThroughEveryChangeToTheEditArea) {
  // LEV01 holds a gem in cell (0, 0) and its ball at 40, 18, going up.
  const HistoryCase cases[] = {
      {"two paints, one undone", {{Act::Paint, 5, 5}, {Act::Paint, 40, 5}, {Act::Undo}}, {{0, 1}}, {120, 72}, true, true},
      {"undone and redone with Ctrl+Y", {{Act::Paint, 5, 5}, {Act::Undo}, {Act::Redo}}, {{0, 1}}, {120, 72}, true, true},
      {"redone with Ctrl+Shift+Z", {{Act::Paint, 5, 5}, {Act::Undo}, {Act::RedoShift}}, {{0, 1}}, {120, 72}, true, true},
      {"all undone: nothing left to save", {{Act::Paint, 5, 5}, {Act::Erase, 5, 5}, {Act::Undo}, {Act::Undo}},
       {}, {120, 72}, true, false},
      {"a new change drops the redo", {{Act::Paint, 5, 5}, {Act::Undo}, {Act::Paint, 40, 5}, {Act::Redo}},
       {{1, 1}}, {120, 72}, true, true},
      {"a click that changes nothing is no step", {{Act::Paint, 5, 5}, {Act::Paint, 6, 6}, {Act::Undo}},
       {}, {120, 72}, true, false},
      {"a run of nudges is one step", {{Act::NudgeRight}, {Act::NudgeRight}, {Act::NudgeUp}, {Act::Undo}},
       {}, {120, 72}, true, false},
      {"a paint splits the runs", {{Act::NudgeRight}, {Act::Paint, 5, 5}, {Act::NudgeRight}, {Act::Undo}},
       {{0, 1}}, {122, 72}, true, true},
      {"an undo ends the run", {{Act::NudgeRight}, {Act::Undo}, {Act::NudgeUp}, {Act::NudgeUp}, {Act::Undo}, {Act::Redo}},
       {}, {120, 68}, true, true},
      {"a run redone whole", {{Act::NudgeRight}, {Act::NudgeRight}, {Act::Undo}, {Act::Redo}}, {}, {124, 72}, true, true},
      {"a drop and the direction", {{Act::Drop, 100, 50}, {Act::Toggle}, {Act::Undo}}, {}, {104, 48}, true, true},
      {"both undone", {{Act::Drop, 100, 50}, {Act::Toggle}, {Act::Undo}, {Act::Undo}}, {}, {120, 72}, true, false},
      {"Load is a step", {{Act::Paint, 40, 5}, {Act::Load}, {Act::Undo}}, {{1, 1}}, {120, 72}, true, true},
      {"Load redone agrees with the file", {{Act::Paint, 40, 5}, {Act::Load}, {Act::Undo}, {Act::Redo}},
       {{0, 15}}, {40, 16}, false, false},
      {"Clear undone", {{Act::Load}, {Act::Clear}, {Act::Undo}}, {{0, 15}}, {40, 16}, false, false},
      {"nothing to undo or redo", {{Act::Undo}, {Act::Redo}}, {}, {120, 72}, true, false},
      {"a nudge at the edge is no step", {{Act::Drop, 5, 5}, {Act::NudgeUp}, {Act::Undo}}, {}, {120, 72}, true, false},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a fresh form on a freshly written LEV01, so no history carries over from
    // one case to the next.
    form.reset();
    WriteLevel("LEV01.DAT", MakeLevel(40, 18, -1, {{0, lvl::kGem}}));
    Start();
    // Selecting LEV01 does not load it. The edit area stays empty until a Load step.
    SelectEntry(0);
    for (const Step& s : c.steps) Do(s);
    lvl::LevelRecord want;
    for (auto [offset, code] : c.cells) want.cells[std::size_t(offset)] = std::uint8_t(code);
    // The grid, the ball, the direction and the unsaved flag are all compared. Then each cell's
    // picture is sampled at 20, 8 inside its 32 by 16 brick, so offset 9 (column 1, row 1) is read
    // at 52, 24.
    EXPECT_EQ(form->EditLevel().cells, want.cells);
    EXPECT_EQ(BallAt(), c.ball);
    EXPECT_EQ(form->BallDirShowsDown(), c.down);
    EXPECT_EQ(form->Unsaved(), c.unsaved);
    // The picture follows the grid.
    for (int offset = 0; offset < lvl::kCellCount; ++offset)
      ASSERT_EQ(EditPixel(32 * (offset % 8) + 20, 16 * (offset / 8) + 8),
                std::int32_t(BrickColour(want.cells[std::size_t(offset)])))
          << "cell " << offset;
  }
}

// ---- the question before unsaved changes are lost ------------------------------

enum class Leave { ExitCommand, Esc, CloseBox };

struct QuestionCase {
  const char* name;
  bool change, select, readOnly;
  int answer;  // button index; -1: no question expected
  std::vector<std::string> buttons;
  bool ends;
  bool saved;  // LEV01.DAT holds the change afterwards
};

TEST_F(EditorHistory, LeavingWithUnsavedChangesAsksWhetherToSaveThem) {
  // The buttons are Yes, No and Cancel when a level is selected, and only No and Cancel when none
  // is, so the answer index shifts by one.
  const std::vector<std::string> ync{"Yes", "No", "Cancel"}, nc{"No", "Cancel"};
  const QuestionCase cases[] = {
      {"nothing changed", false, true, false, -1, {}, true, false},
      {"Yes saves, then ends", true, true, false, 0, ync, true, true},
      {"No ends without saving", true, true, false, 1, ync, true, false},
      {"Cancel stays", true, true, false, 2, ync, false, false},
      {"Yes whose save fails stays", true, true, true, 0, ync, false, false},
      {"no level selected: No ends", true, false, false, 0, nc, true, false},
      {"no level selected: Cancel stays", true, false, false, 1, nc, false, false},
  };
  // LEV01 starts as this level. A Yes that writes gives the painted level with start 120, 74,
  // which is the start-up ball stored 2 pixels lower.
  const lvl::LevelRecord original = MakeLevel(8, 2, 1);
  for (Leave how : {Leave::ExitCommand, Leave::Esc, Leave::CloseBox}) {
    for (const QuestionCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", way " << int(how));
      form.reset();
      // The Levels folder is rebuilt each time, because a readOnly case leaves a directory where
      // LEV01.DAT was.
      fs::remove_all(Levels());
      fs::create_directories(Levels());
      WriteLevel("LEV01.DAT", original);
      host.messages.clear();
      host.messageAnswers.clear();
      Start();
      if (c.select) SelectEntry(0);
      if (c.change) ClickEdit(5, 5);
      if (c.readOnly) {
        // A directory in the file's place makes the save fail with "is a directory".
        fs::remove(LevelFile("LEV01.DAT"));
        fs::create_directory(LevelFile("LEV01.DAT"));
      }
      // Answers are queued before the leaving action, and the message boxes take them in order
      // during it.
      if (c.answer >= 0) host.messageAnswers.push_back(c.answer);
      // The file is no longer what was read: Save asks, and is told to write.
      if (c.readOnly) host.messageAnswers.push_back(1);

      bool ends = false;
      switch (how) {
        // Running is read right after the action; any question was already answered from the queue
        // while it ran.
        case Leave::ExitCommand: ClickCommand(L::kExit); ends = !form->Running(); break;
        case Leave::Esc: PressKey(Key::Escape); ends = !form->Running(); break;
        case Leave::CloseBox:
          // As the program's loop does with the close box's request.
          host.Quit(host.now);
          // The close box reaches the test as a QuitRequested thrown from Pump. QueryExit then
          // asks the question and returns whether the editor may end.
          try {
            ui.Pump();
          } catch (const ui::QuitRequested&) {
            ends = form->QueryExit();
          }
          break;
      }
      EXPECT_EQ(ends, c.ends);
      // Visible is checked only for Exit and Esc, where the form ends itself. The close-box path
      // reports only through QueryExit.
      if (how != Leave::CloseBox) {
        EXPECT_EQ(form->Visible(), !c.ends);
      }
      if (c.answer < 0) {
        EXPECT_TRUE(host.messages.empty());
      } else {
        // A failing save adds a second message after the question: Save's own question about the
        // file having changed.
        ASSERT_EQ(host.messages.size(), c.readOnly ? 2u : 1u);
        const ui::MessageBoxSpec& box = host.messages[0];
        EXPECT_EQ(box.title, "Glinto Level Editor");
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.icon, ui::MessageIcon::Question);
        // escapeButton must point at Cancel in both sets of buttons.
        EXPECT_EQ(box.buttons[std::size_t(box.escapeButton)], "Cancel");
        if (c.select) {
          EXPECT_EQ(box.text, "Save changes to LEV01.DAT?");
        }
      }
      if (!c.readOnly) {
        lvl::LevelRecord changed = MakeLevel(120, 74, 1, {{0, lvl::kWhite}});
        EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(c.saved ? changed : original));
      } else {
        EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT could not be saved: is a directory");
      }
    }
  }
}


// ---- keys held down, with the desktop's key repeat ------------------------------

TEST_F(EditorHistory, HeldArrowsGoOnNudgingAndSteppingButACommandActsOnce) {
  // Nine levels give the Ctrl+Down steps enough room to reach index 4.
  for (int i = 1; i <= 9; ++i) WriteLevel(lvl::LevelFileName(i), MakeLevel(8, 2, 1));
  Start();
  SelectEntry(0);
  Do({Act::Paint, 5, 5});
  Do({Act::Paint, 40, 5});
  // Held with a press, then repeats 40 ms apart from 660 ms on.
  auto hold = [&](Key k, int mods, int repeats) {
    // Each held key goes down 10 ms after the host's clock and comes up 40 ms after its last
    // repeat. The loop then pumps, each time up to 1000 ms past the clock, until no event is
    // pending.
    const std::uint32_t t = host.now + 10;
    host.PressKey(k, t, mods);
    for (int r = 0; r < repeats; ++r) host.RepeatKey(k, t + 660 + 40 * std::uint32_t(r), mods);
    host.ReleaseKey(k, t + 660 + 40 * std::uint32_t(repeats));
    while (host.Pending()) ui.PumpUntil(host.now + 1000);
  };
  // Five repeats of Ctrl+Z still undo only the last paint. Cell 1 is empty again, while cell 0
  // keeps its code 1.
  hold(Key::Z, ui::kCtrl, 5);
  EXPECT_EQ(form->EditLevel().cells[0], 1) << "Ctrl+Z held undoes one step";
  EXPECT_EQ(form->EditLevel().cells[1], 0);
  // One press and five repeats make six nudges of 2 pixels each: 120 + 12 = 132.
  hold(Key::Right, ui::kShift, 5);
  EXPECT_EQ(BallAt(), std::make_pair(120 + 2 * 6, 72)) << "a nudge for the press and each repeat";
  // One press and three repeats make four steps, from index 0 to index 4.
  hold(Key::Down, ui::kCtrl, 3);
  EXPECT_EQ(form->lstLevels.ListIndex(), 4) << "a list step for the press and each repeat";
}

}  // namespace
}  // namespace edtest
