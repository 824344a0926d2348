/*
 * Tests the high-score window end to end: entering a name by typed text, keys, paste or the pad,
 * closing it, saving the table, and drawing it. Most tests build a GameFixture, turn it into a
 * finished game with EndOfGame, and script host input at virtual times before the form runs.
 * ShowHiScores only returns once the form has closed. Tests that call HiScoresForm and Show
 * instead drive the scripted events themselves with PumpTo. The results are checked in the
 * in-memory HiScoreTable and, through the scores_support helpers, in the bytes of HiScores.DAT.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game/scores/hiscores.h"
#include "game/scores/hiscores_window.h"
#include "platform/forms/palette.h"
#include "tests/scores/scores_support.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

namespace fs = std::filesystem;

// Handles the scripted events up to virtual time t.
void PumpTo(GameFixture& f, std::uint32_t t) {
  while (std::int32_t(f.host.now - t) < 0) f.game->ui.PumpUntil(t);
}

// A game over at Normal speed with this score on level 7.
Game& EndOfGame(GameFixture& f, std::int32_t score) {
  // Start comes first, so the fields set below are set on the game it returns.
  Game& g = f.Start();
  g.s.game.p.Score = score;
  // 13 is the Normal speed; its group of three rows begins at entry 7, so an empty table puts the
  // new score there.
  g.s.SpeedDelay = 13;
  g.s.game.p.Level = 7;
  return g;
}

TEST(HiScoresForm, NameEntryThroughTypedKeys) {
  struct Case {
    const char* typed;
    const char* stored;     // UTF-8
    const char* fileBytes;  // the name in the file
  };
  // In the last case é, x and € are kept and zhe is dropped; each kept character becomes a single
  // byte in the file.
  const Case cases[] = {
      {"Ann", "Ann", "Ann"},
      {"Annabel", "Ann", "Ann"},                           // three characters at most
      {"  ", "", ""},                                      // only spaces: an empty name
      {" b ", "b", "b"},
      {"\u00E9\u0436x\u20AC", "\u00E9x\u20AC", "\xE9x\x80"},  // the code page has no zhe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GameFixture f;
    Game& g = EndOfGame(f, 1230);
    const std::uint32_t t0 = f.host.now;
    f.host.TypeText(c.typed, t0 + 100);
    f.host.PressKey(ui::Key::Enter, t0 + 200);
    // Far enough apart that a form closed by the first would return before the second.
    f.host.PressKey(ui::Key::Enter, t0 + 5000);
    ShowHiScores(g);

    EXPECT_GE(f.host.now, t0 + 5000) << "the first Enter names the entry, the second closes";
    // No scripted event is left over, so both Enters were consumed.
    EXPECT_EQ(f.host.Pending(), 0u);
    EXPECT_FALSE(g.frmHiScores->Visible());
    EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{c.stored, 7, 1230}));
    // The file holds 12 entries in order, each free one as 8 zero bytes, so the new entry is the
    // seventh record.
    EXPECT_EQ(ReadBytes(f.folder / "HiScores.DAT"), FreeEntries(6) + EntryBytes(c.fileBytes, 7, 1230) + FreeEntries(5));
  }
}

// The box's text and the heading's second line are checked after each character. The line resets
// once a character the file can hold is typed again, and only é and x end up in the box.
TEST(HiScoresForm, ALetterTheFileCannotHoldIsSaidInOneLine) {
  // Typed one after the other: what the line under the heading says then.
  struct Case {
    const char* typed;
    const char* says;
  };
  const Case cases[] = {
      {"\u00E9", "Type 3 initials and press Enter"},
      {"\u0436", "\u201C\u0436\u201D cannot be kept in the table"},
      {"\u4E2D", "\u201C\u4E2D\u201D cannot be kept in the table"},
      {"x", "Type 3 initials and press Enter"},
  };
  GameFixture f;
  Game& g = EndOfGame(f, 1230);
  HiScoresWindow& w = HiScoresForm(g);
  // Form_Activate is called without Show, so the prompt and name box are set up without pumping
  // any events.
  w.Form_Activate();
  for (const Case& c : cases) {
    // TextInput goes straight to the box and bypasses the host's event queue.
    w.tName.TextInput(c.typed);
    EXPECT_EQ(w.Label1.caption, std::string("Hall of Fame\n") + c.says) << c.typed;
  }
  EXPECT_EQ(w.tName.text, "\u00E9x");
}

TEST(HiScoresForm, NameBoxEditsAtTheCaret) {
  using ui::Key;
  struct Step {
    Key key;  // Key::None: type `text`
    const char* text = "";
    int mods = 0;
    // TypeKeys sends a key event and then a text event for each character, and the box must not
    // take a character twice.
    bool onKeys = false;  // each character's key, then its text, as a keyboard sends them
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* clipboard;
    const char* shown;  // before Enter
    std::size_t caret;
    const char* stored;
  };
  const Step ctrlV{Key::V, "", ui::kCtrl};
  // For the first paste case the clipboard "a\n zhe \tzz" goes in before b: the newline, zhe and
  // tab are dropped, a and z are kept, and the second z would be a fourth character. That gives
  // "azb" with the caret at 2.
  const Case cases[] = {
      {"typing goes in at the caret", {{Key::None, "Ab"}, {Key::Left}, {Key::None, "x"}}, "", "Axb", 2, "Axb"},
      {"Home then Delete", {{Key::None, "abc"}, {Key::Home}, {Key::Delete}}, "", "bc", 0, "bc"},
      {"Backspace before the caret", {{Key::None, "abc"}, {Key::Left}, {Key::Left}, {Key::Backspace}}, "", "bc", 0,
       "bc"},
      {"End after Home", {{Key::None, "abc"}, {Key::Home}, {Key::End}, {Key::Backspace}}, "", "ab", 2, "ab"},
      {"Delete at the end does nothing", {{Key::None, "ab"}, {Key::Delete}}, "", "ab", 2, "ab"},
      {"Backspace at the start does nothing", {{Key::None, "ab"}, {Key::Home}, {Key::Backspace}}, "", "ab", 0, "ab"},
      {"Left and Right stop at the ends", {{Key::None, "a"}, {Key::Left}, {Key::Left}, {Key::None, "b"}, {Key::Right},
        {Key::Right}, {Key::None, "c"}}, "", "bac", 3, "bac"},
      {"a full box takes nothing at the caret", {{Key::None, "abc"}, {Key::Home}, {Key::None, "d"}}, "", "abc", 0,
       "abc"},
      {"three characters, counted as characters", {{Key::None, "\u00E9\u00E9"}, {Key::Home}, {Key::None, "xy"}}, "",
       "x\u00E9\u00E9", 1, "x\u00E9\u00E9"},
      {"paste at the caret, filtered like typing", {{Key::None, "b"}, {Key::Home}, ctrlV}, "a\n\u0436\tzz", "azb", 2,
       "azb"},
      {"paste stops at the limit", {ctrlV}, "Q\x01RSTU", "QRS", 3, "QRS"},
      {"V without Ctrl pastes nothing", {{Key::V}}, "xyz", "", 0, ""},
      {"keys typed go in at the caret", {{Key::None, "ab", 0, true}, {Key::Left}, {Key::None, "X", 0, true}}, "",
       "aXb", 2, "aXb"},
      {"Ctrl+A, then keys: what is typed replaces the name",
       {{Key::None, "Ann", 0, true}, {Key::A, "", ui::kCtrl}, {Key::None, "z", 0, true}}, "", "z", 1, "z"},
      {"Ctrl+A, then a letter with no key of its own", {{Key::None, "Ann"}, {Key::A, "", ui::kCtrl},
        {Key::None, "\u00E9", 0, true}}, "", "\u00E9", 1, "\u00E9"},
      {"Ctrl+A, then Backspace empties it", {{Key::None, "Ann"}, {Key::A, "", ui::kCtrl}, {Key::Backspace}}, "", "",
       0, ""},
      {"Ctrl+A, then Home keeps it and types before it",
       {{Key::None, "An"}, {Key::A, "", ui::kCtrl}, {Key::Home}, {Key::None, "J", 0, true}}, "", "JAn", 1, "JAn"},
      {"pad: Up starts at A and steps on", {{Key::PadUp}, {Key::PadUp}}, "", "B", 0, "B"},
      {"pad: Down steps back round to 9", {{Key::PadDown}, {Key::PadDown}}, "", "9", 0, "9"},
      {"pad: Right moves on to the next place",
       {{Key::PadUp}, {Key::PadRight}, {Key::PadDown}, {Key::PadRight}, {Key::PadUp}, {Key::PadUp}}, "", "A B", 2,
       "A B"},
      {"pad: Left goes back and Up changes that letter",
       {{Key::None, "ZZ"}, {Key::PadLeft}, {Key::PadLeft}, {Key::PadUp}}, "", "0Z", 0, "0Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    Game& g = EndOfGame(f, 1230);
    // Each case gets its own clipboard; cases with no paste give an empty one.
    f.host.clipboard = c.clipboard;
    HiScoresWindow& w = HiScoresForm(g);
    w.Show();
    std::uint32_t t = f.host.now;
    for (const Step& s : c.steps) {
      // Steps are 10 units apart, so they arrive one at a time and in order.
      t += 10;
      if (s.key == Key::None && s.onKeys) f.host.TypeKeys(s.text, t);
      else if (s.key == Key::None) f.host.TypeText(s.text, t);
      else f.host.PressKey(s.key, t, s.mods);
    }
    // All the steps have been handled by t + 5, and Enter comes only after the shown text and
    // caret are checked.
    PumpTo(f, t + 5);
    EXPECT_EQ(w.tName.text, c.shown);
    EXPECT_EQ(w.tName.caret, c.caret);
    f.host.PressKey(Key::Enter, t + 10);
    PumpTo(f, t + 20);
    EXPECT_EQ(g.s.HiScoreTable[7].name, c.stored);
    // The OK button is enabled again once the name is in.
    EXPECT_TRUE(w.Command.enabled);
  }
}

// PadUp turns the empty first place into A, the first PadA ends the name, and the second PadA
// closes the form.
TEST(HiScoresForm, ThePadNamesWithAAndClosesWithASecondA) {
  GameFixture f;
  Game& g = EndOfGame(f, 1230);
  const std::uint32_t t0 = f.host.now;
  f.host.PressKey(ui::Key::PadUp, t0 + 100);
  f.host.PressKey(ui::Key::PadA, t0 + 200);
  f.host.PressKey(ui::Key::PadA, t0 + 5000);
  ShowHiScores(g);
  EXPECT_GE(f.host.now, t0 + 5000);
  EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"A", 7, 1230}));
}

// Esc (and the pad's B) closes the table as it closes the choosers, but
// only once the name is in: while it is typed, Esc leaves it be.
TEST(HiScoresForm, EscClosesOnceTheNameIsIn) {
  // Both close keys go through the same script.
  for (const ui::Key close : {ui::Key::Escape, ui::Key::PadB}) {
    GameFixture f;
    Game& g = EndOfGame(f, 1230);
    HiScoresWindow& w = HiScoresForm(g);
    w.Show();
    const std::uint32_t t0 = f.host.now;
    // This close key comes before the name and must be ignored.
    f.host.PressKey(close, t0 + 10);
    f.host.TypeText("Kim", t0 + 20);
    f.host.PressKey(ui::Key::Enter, t0 + 30);
    PumpTo(f, t0 + 50);
    EXPECT_TRUE(w.Visible()) << "closed while the name was wanted";
    EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"Kim", 7, 1230}));
    // Now the name is in, so the same key closes the form.
    f.host.PressKey(close, t0 + 60);
    PumpTo(f, t0 + 100);
    EXPECT_FALSE(w.Visible());
  }
}

// The line over the name box names the key that ends the name on the
// device the player last used.
TEST(HiScoresForm, TheNameLineNamesThePadsButtonAfterAPad) {
  GameFixture f;
  Game& g = EndOfGame(f, 1230);
  // The pad key is handled before the form opens, so the pad is already the last device used when
  // the prompt is built.
  f.host.PressKey(ui::Key::PadDown, f.host.now + 10);
  PumpTo(f, f.host.now + 20);
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  EXPECT_NE(w.Label1.caption.find("Pick 3 initials, then press A"), std::string::npos) << w.Label1.caption;
}

TEST(HiScoresForm, TheCaretIsDrawnWhereTypingGoes) {
  GameFixture f;
  Game& g = EndOfGame(f, 1230);
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  // Left alignment makes the caret's column depend only on its place in the text.
  w.tName.align = ui::Align::Left;
  w.tName.SetText("abc");
  // Paints the box onto a surface of its own size and returns the first column at row 2 in the
  // fore colour, or -1 if there is none.
  auto caretColumn = [&] {
    px::Surface out(w.tName.rect.w, w.tName.rect.h);
    w.tName.Paint(out, 0, 0);
    // The caret is a full-height line: the one column lit at its top row.
    for (int x = 0; x < out.Width(); ++x)
      if (out.GetPixel(x, 2) == std::int32_t(w.tName.foreColor)) return x;
    return -1;
  };
  const int atEnd = caretColumn();
  w.tName.KeyDown(ui::Key::Left, 0);
  const int before = caretColumn();
  // With "abc" typed the caret at the end must sit right of column 0, and each move left must move
  // the drawn line left.
  EXPECT_GT(atEnd, 0);
  EXPECT_LT(before, atEnd);
  w.tName.KeyDown(ui::Key::Home, 0);
  EXPECT_LT(caretColumn(), before);
}

TEST(HiScoresForm, EnterInTheNameBoxSavesAndLeavesTheFormOpen) {
  GameFixture f;
  Game& g = EndOfGame(f, 2000);
  // Normal group 3000, 1000, 500: 2000 takes the second row.
  g.s.HiScoreTable[7] = {"Top", 3, 3000};
  g.s.HiScoreTable[8] = {"Mid", 2, 1000};
  g.s.HiScoreTable[9] = {"Low", 1, 500};
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  // 2000 beats 1000 but not 3000, so it takes entry 8, the second row of the Normal group.
  EXPECT_EQ(w.NewEntry, 8);
  EXPECT_TRUE(w.tName.visible);
  EXPECT_EQ(w.tName.rect.y, 226);  // entry 8's row
  // The name box holds the focus and OK is disabled until the name is entered.
  EXPECT_EQ(w.Focus(), &w.tName);
  EXPECT_FALSE(w.Command.enabled);
  EXPECT_NE(w.Label1.caption.find("Type 3 initials"), std::string::npos);

  const std::uint32_t t0 = f.host.now;
  f.host.TypeText("Zed", t0 + 10);
  f.host.PressKey(ui::Key::Enter, t0 + 20);
  PumpTo(f, t0 + 50);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(w.tName.visible);
  EXPECT_TRUE(w.Command.enabled);
  EXPECT_EQ(w.Label1.caption, "Hall of Fame");
  const HiScoreEntry want[3] = {{"Top", 3, 3000}, {"Zed", 7, 2000}, {"Mid", 2, 1000}};
  // Zed is inserted at entry 8 with the game's level 7, Mid moves down to 9, and Low falls out of
  // the group.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.s.HiScoreTable[7 + i], want[i]);
  // The file decodes to the same table as memory, so the save wrote every entry.
  EXPECT_EQ(DecodeHiScores(ReadBytes(f.folder / "HiScores.DAT")), g.s.HiScoreTable);

  // The first Enter only named the entry; this second one closes the form.
  f.host.PressKey(ui::Key::Enter, t0 + 60);
  PumpTo(f, t0 + 100);
  EXPECT_FALSE(w.Visible());
}

TEST(HiScoresForm, NameBoxSitsOnTheNewEntrysRow) {
  struct Case {
    int speed;
    std::int32_t groupScores[3];
    int entry, top;
  };
  // A score of 800 picks the row: the empty speed 5 group gives entry 1. At speed 9, 800 is
  // between 900 and 100, so it takes entry 5. At speed 13 it falls below 850 into entry 9, and at
  // speed 17 it beats 700 and takes entry 10.
  const Case cases[] = {
      {5, {0, 0, 0}, 1, 37}, {9, {900, 100, 0}, 5, 140}, {13, {900, 850, 0}, 9, 243}, {17, {700, 600, 500}, 10, 295},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = EndOfGame(f, 800);
    g.s.SpeedDelay = std::int16_t(c.speed);
    // FirstEntryOfSpeed gives where the group of this speed begins; its three rows are filled from
    // there.
    const int a = FirstEntryOfSpeed(c.speed);
    for (int i = 0; i < 3; ++i) g.s.HiScoreTable[a + i].score = c.groupScores[i];
    HiScoresWindow& w = HiScoresForm(g);
    w.Show();
    EXPECT_EQ(w.NewEntry, c.entry);
    EXPECT_EQ(w.tName.rect.y, c.top) << "entry " << c.entry;
    // The box's left edge is two pixels inside the picture, which starts at x 209.
    EXPECT_EQ(w.tName.FormRect().x, 209 + 2);
  }
}

TEST(HiScoresForm, ShownWithoutANewEntryItOnlyShowsTheTable) {
  struct Case {
    const char* what;
    std::int32_t score;
    std::int16_t practice;
    int newEntry;  // 0: the table stays as it was
  };
  // 500 only equals the group's third score, and equal is not enough for a place.
  const Case cases[] = {
      {"opened from the menu", 0, 0, 0},
      {"not above the group's third", 500, 0, 0},
      {"a practice game asks no name", 5000, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    // Three trailing bytes follow the 12 entries; they survive only if the file is never
    // rewritten.
    const Bytes onDisk = FreeEntries(6) + EntryBytes("A", 1, 3000) + EntryBytes("B", 1, 2000) +
                         EntryBytes("C", 1, 500) + FreeEntries(3) + Bytes{9, 9, 9};
    WriteBytes(f.folder / "HiScores.DAT", onDisk);
    Game& g = EndOfGame(f, c.score);
    g.s.game.p.PracticeMode = c.practice;
    const HiScoreTable before = g.s.HiScoreTable;
    const std::uint32_t t0 = f.host.now;
    // No name is asked, so this one Enter closes the form and ShowHiScores returns.
    f.host.PressKey(ui::Key::Enter, t0 + 100);
    ShowHiScores(g);
    HiScoresWindow& w = HiScoresForm(g);
    EXPECT_EQ(f.host.Pending(), 0u) << "one Enter closes it";
    EXPECT_FALSE(w.tName.visible);
    EXPECT_TRUE(w.Command.enabled);
    EXPECT_EQ(w.NewEntry, c.newEntry);
    // Only the cases without a new entry check the table; the practice case still reports entry 7.
    if (c.newEntry == 0) {
      EXPECT_EQ(g.s.HiScoreTable, before);
    }
    EXPECT_EQ(ReadBytes(f.folder / "HiScores.DAT"), onDisk) << "nothing is written";
  }
}

// Opened with H the window shows its selection at once: the entry the last
// name of this run went into, else the best of the speed chosen; W on an
// empty row says that it is empty.
TEST(HiScoresForm, TheSelectionIsShownFromTheStart) {
  GameFixture f;
  // Only entry 7, the top of Normal, is taken on disk.
  WriteBytes(f.folder / "HiScores.DAT", FreeEntries(6) + EntryBytes("A", 1, 3000) + FreeEntries(5));
  Game& g = EndOfGame(f, 0);
  HiScoresWindow& w = HiScoresForm(g);
  struct Case {
    const char* what;
    std::function<void()> before;
    int selected;
  };
  const Case cases[] = {
      {"no game yet: the best of Normal", [] {}, 7},
      {"at Slow", [&] { g.s.SpeedDelay = 17; }, 10},
      {"after a game at Fast that took entry 4",
       [&] {
         g.s.SpeedDelay = 9;
         g.s.game.p.Score = 700;
         f.host.TypeText("New", f.host.now + 100);
         f.host.PressKey(ui::Key::Enter, f.host.now + 200);
         f.host.PressKey(ui::Key::Enter, f.host.now + 300);
         ShowHiScores(g);
         g.s.game.p.Score = 0;
         g.s.SpeedDelay = 13;  // the speed chosen since
       },
       4},
      {"that entry moved by another program", [&] { g.s.HiScoreTable[4] = HiScoreEntry{"Oth", 2, 900}; }, 7},
  };
  for (const Case& c : cases) {
    c.before();
    w.Form_Activate();
    EXPECT_EQ(w.Selected, c.selected) << c.what;
  }
  // Entry 8, below A: nobody's.
  w.Form_Activate();
  // Down moves the selection from 7 to 8; W on a free row reports that it is empty.
  w.Form_KeyDown(ui::Key::Down);
  w.Form_KeyDown(ui::Key::W);
  EXPECT_EQ(w.Selected, 8);
  EXPECT_EQ(w.Label1.caption, "Hall of Fame\nEntry 8 is empty");
  w.Form_KeyDown(ui::Key::Up);
  // Entry 7 holds a score, but W finds no recording of it and says so.
  w.Form_KeyDown(ui::Key::W);
  EXPECT_EQ(w.Label1.caption, "Hall of Fame\nNo recording of entry 7");
}

TEST(HiScoresForm, ATableThatCannotBeSavedIsSaidAndKeptInMemory) {
  GameFixture f;
  Game& g = EndOfGame(f, 1230);
  // A directory where the file should be makes the save fail with "is a directory".
  fs::remove(f.folder / "HiScores.DAT");
  fs::create_directory(f.folder / "HiScores.DAT");
  // The folder's names are compared after the failed save, so no other file may be left behind.
  const auto before = FolderNames(f.folder.path());
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  const std::uint32_t t0 = f.host.now;
  f.host.TypeText("Ann", t0 + 10);
  f.host.PressKey(ui::Key::Enter, t0 + 20);
  PumpTo(f, t0 + 50);
  EXPECT_EQ(w.Label1.caption, "The table could not be saved: is a directory");
  // The entry stays in memory and OK is enabled despite the failure, so the form can still be
  // closed.
  EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"Ann", 7, 1230}));
  EXPECT_TRUE(w.Command.enabled);
  EXPECT_EQ(FolderNames(f.folder.path()), before);
  f.host.PressKey(ui::Key::Enter, t0 + 60);
  PumpTo(f, t0 + 100);
  EXPECT_FALSE(w.Visible());
}

TEST(HiScoresForm, OkButtonFramesWhileHeldAndClosesOnClick) {
  GameFixture f;
  Game& g = EndOfGame(f, 0);
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  // With the form at left 0, the click coordinates below are also canvas coordinates.
  ASSERT_EQ(w.left, 0);
  const px::Colour light = px::Rgb(224, 224, 224);
  auto framePixels = [&] {
    // Corners and an edge of (291, 415)-(349, 434).
    return std::vector<std::int32_t>{w.canvas.GetPixel(291, 415), w.canvas.GetPixel(349, 434),
                                     w.canvas.GetPixel(320, 415), w.canvas.GetPixel(291, 425)};
  };
  ui::Event down;
  down.type = ui::Event::Type::MouseDown;
  down.button = ui::MouseButton::Left;
  down.x = 300;
  down.y = 420;
  f.host.Post(down);
  g.ui.Pump();
  // While the button is held, all four sampled frame pixels are light.
  EXPECT_EQ(framePixels(), std::vector<std::int32_t>(4, std::int32_t(light)));
  EXPECT_EQ(w.canvas.GetPixel(292, 416), std::int32_t(px::kBlack)) << "one pixel wide";
  EXPECT_TRUE(w.Visible());
  ui::Event up = down;
  up.type = ui::Event::Type::MouseUp;
  f.host.Post(up);
  g.ui.Pump();
  // After the release the frame is drawn black again, and the click closes the form.
  EXPECT_EQ(framePixels(), std::vector<std::int32_t>(4, std::int32_t(px::kBlack)));
  EXPECT_FALSE(w.Visible()) << "the click after the release closes the form";
}

TEST(HiScoresForm, OkDoesNothingWhileANameIsWanted) {
  GameFixture f;
  // 100 takes a row in the empty table, so a name is wanted and OK is disabled.
  Game& g = EndOfGame(f, 100);
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();
  f.host.Click(300, 420, f.host.now + 10);
  PumpTo(f, f.host.now + 50);
  EXPECT_TRUE(w.Visible());
  // The disabled button is not framed after the click.
  EXPECT_EQ(w.canvas.GetPixel(291, 415), std::int32_t(px::kBlack));
}

// ---- Drawing --------------------------------------------------------------------

struct Drawn {
  // The target is kept so draws onto the picture can be told apart from other surfaces.
  const px::Surface* target;
  int x, y;
  std::string text;
  px::Colour colour;
  // The defaulted comparison lets EXPECT_EQ check every field of a draw.
  bool operator==(const Drawn&) const = default;
};

// Records what is drawn; every character is 7 pixels wide.
class RecordingFont : public px::Font {
 public:
  explicit RecordingFont(std::vector<Drawn>& log) : log_(log) {}
  // Widths count decoded characters, not bytes, so "é€" is 14 pixels wide.
  int TextWidth(std::string_view s) const override { return 7 * int(px::DecodeUtf8(s).size()); }
  int LineHeight() const override { return 13; }
  void Draw(px::Surface& t, int x, int y, std::string_view s, px::Colour c) const override {
    log_.push_back({&t, x, y, std::string(s), c});
  }

 private:
  std::vector<Drawn>& log_;
};

TEST(HiScoresForm, DrawsEveryEntryInItsColumnsOverThePicture) {
  GameFixture f;
  Game& g = EndOfGame(f, 0);
  std::vector<Drawn> log;
  // The recording font replaces the game's font before the form is built, so every draw is logged.
  g.assets.sans = std::make_shared<RecordingFont>(log);
  const px::Colour back = px::Rgb(10, 20, 30);
  // A uniform background makes any pixel the window changes show up in the comparison below.
  g.assets.hiScoresBack = px::Surface(221, 346, back);
  HiScoreTable& t = g.s.HiScoreTable;
  t[1] = {"Ann", 7, 1230};
  t[5] = {"Jo", 45, 123456};
  t[9] = {"", 0, 0};
  t[12] = {"\u00E9\u20AC", 3, 99999};
  HiScoresWindow& w = HiScoresForm(g);
  w.Show();

  const px::Surface* pic = &w.iHiScores.surface;
  std::vector<Drawn> onPicture;
  for (const Drawn& d : log)
    if (d.target == pic) onPicture.push_back(d);
  // The picture gets 12 entries times 3 draws each: name, level and score.
  EXPECT_EQ(onPicture.size(), 36u);
  struct Row {
    int entry;
    int y;
    const char* name;
    int nameX;  // 38 minus half the width, halves rounded up
    const char* level;
    const char* score;
  };
  // Worked name position: "Ann" is 21 pixels wide, 38 - 10.5 = 27.5, and that rounds up to 28.
  // Entry 4 was never set and draws as an empty name with zeros.
  const Row rows[] = {
      {1, 37, "Ann", 28, "07", "01230"},
      {5, 140, "Jo", 31, "45", "12345"},  // six digits show their first five
      {9, 243, "", 38, "00", "00000"},
      {12, 329, "\u00E9\u20AC", 31, "03", "99999"},
      {4, 123, "", 38, "00", "00000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.entry);
    // Draws come in entry order, three per entry, so entry 5's are at indices 12 to 14.
    const std::size_t i = std::size_t(3 * (r.entry - 1));
    ASSERT_LT(i + 2, onPicture.size());
    EXPECT_EQ(onPicture[i], (Drawn{pic, r.nameX, r.y, r.name, px::kWhite}));
    EXPECT_EQ(onPicture[i + 1], (Drawn{pic, 103, r.y, r.level, px::kWhite}));
    EXPECT_EQ(onPicture[i + 2], (Drawn{pic, 164, r.y, r.score, px::kWhite}));
  }
  // The picture is under the text; the recording font leaves it bare. The
  // selection's frame is round the best of Normal (entry 7) from the start.
  px::Surface framed = g.assets.hiScoresBack;
  framed.RectOutline(1, 208, 220, 225, ui::palette::kYellow);
  EXPECT_EQ(w.iHiScores.surface, framed);
  EXPECT_EQ(w.iHiScores.rect.x, 209);
}

TEST(HiScoresForm, NumbersKeepTheirColumnWidth) {
  struct Case {
    long value;
    int width;
    const char* shown;
  };
  // Shorter numbers get leading zeros and longer ones keep their first digits: 123 at width 2
  // shows "12". The most negative int is written as a subtraction because 2147483648 does not fit
  // an int literal.
  const Case cases[] = {{7, 2, "07"},          {45, 2, "45"},          {123, 2, "12"},
                        {1230, 5, "01230"},    {123456, 5, "12345"},   {0, 5, "00000"},
                        {-5, 5, "-0000"},      {-2147483647 - 1, 5, "-2147"}};
  for (const Case& c : cases) EXPECT_EQ(FixedDigits(c.value, c.width), c.shown) << c.value;
}

}  // namespace
}  // namespace glinto::testing
