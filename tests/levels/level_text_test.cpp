/*
 * Tests the level text format. lvltext::Parse reads 'level N' blocks of ten rows of eight cell
 * letters into Level records, Format writes them back, SnapStart gives a start placed on a cell,
 * and Problems lists what the editor would refuse. A Parse failure comes back as one error naming
 * the file and line. The last test reads the shipped level source and checks that it holds 45
 * numbered, titled levels without problems that together use every brick code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/levels/level_text.h"

namespace {

using lvltext::Level;

// The first level has a title and a start marker in its grid, and its first two rows list the
// fifteen cell letters in code order. The second level has no title, a zero-padded number and a
// start line after its rows.
const char* const kTwoLevels =
    "; a comment\n"
    "level 1 First One\n"
    "  W Y G R B y g r\n"
    "  b # A L K X * .\n"
    "  ........\n"
    "  ........   ; cells may be written together\n"
    "  ....v...\n"
    "  ........\n"
    "  ........\n"
    "  ........\n"
    "  ........\n"
    "  ........\n"
    "\n"
    "level 02\n"
    "  ........\n  ........\n  ........\n  ........\n  ........\n"
    "  ........\n  ........\n  ........\n  ........\n  ........\n"
    "start 105 51 0\n";

TEST(LevelText, ReadsCellsStartsAndTitles) {
  std::vector<Level> levels;
  std::string error;
  ASSERT_TRUE(lvltext::Parse(kTwoLevels, "t.txt", levels, error)) << error;
  ASSERT_EQ(levels.size(), 2u);
  const Level& a = levels[0];
  EXPECT_EQ(a.number, 1);
  EXPECT_EQ(a.title, "First One");
  // Cells are numbered row by row, eight to a row, so code 9, the letter b, is column 0 of row 1.
  for (int code = 1; code <= 15; ++code) EXPECT_EQ(a.record.Cell((code - 1) % 8, (code - 1) / 8), code) << code;
  // The last cell of the second row is '.', the empty cell with code 0.
  EXPECT_EQ(a.record.Cell(7, 1), 0);
  // The editor's snap point of cell (4, 4), moving down.
  EXPECT_EQ(a.record.start, (lvl::BallStart{136, 66, 1}));
  EXPECT_EQ(levels[1].number, 2);
  EXPECT_EQ(levels[1].title, "");
  EXPECT_EQ(levels[1].record.start, (lvl::BallStart{105, 51, 0}));
}

TEST(LevelText, FormatReadsBackTheSameLevel) {
  std::vector<Level> levels;
  std::string error;
  ASSERT_TRUE(lvltext::Parse(kTwoLevels, "t.txt", levels, error)) << error;
  for (Level& l : levels) {
    std::vector<Level> again;
    // Format must give text that Parse reads back to the same record and title, and the formatted
    // text is printed if it does not.
    ASSERT_TRUE(lvltext::Parse(lvltext::Format(l), "f.txt", again, error)) << error << "\n" << lvltext::Format(l);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].record, l.record);
    EXPECT_EQ(again[0].title, l.title);
  }
  // A start on a snap point shows in its cell; any other start gets a line.
  EXPECT_NE(lvltext::Format(levels[0]).find("  . . . . v . . ."), std::string::npos);
  EXPECT_EQ(lvltext::Format(levels[0]).find("start"), std::string::npos);
  // Level 2's start line is written back exactly, direction 0 included, even though Problems would
  // flag that direction.
  EXPECT_NE(lvltext::Format(levels[1]).find("start 105 51 0"), std::string::npos);
}

TEST(LevelText, SnapStartOverABrickIsWrittenAsAStartLine) {
  Level l;
  l.number = 3;
  l.record.SetCell(2, 5, lvl::kWhite);
  // SnapStart(2, 5, false) gives 72,82 moving up, on a cell that holds a brick, so Format writes a
  // start line instead of a marker, and that line reads back to the same record.
  l.record.start = lvltext::SnapStart(2, 5, false);
  const std::string text = lvltext::Format(l);
  EXPECT_NE(text.find("start 72 82 -1"), std::string::npos) << text;
  std::vector<Level> again;
  std::string error;
  ASSERT_TRUE(lvltext::Parse(text, "f.txt", again, error)) << error;
  EXPECT_EQ(again.at(0).record, l.record);
}

TEST(LevelText, ErrorsNameTheLine) {
  const std::string grid = "........\n........\n........\n........\n........\n........\n........\n........\n........\n";
  const std::string g10 = grid + "...v....\n";
  const std::string texts[] = {
      "W.......\n",
      "level x\n" + g10,
      "level 1\n" + grid + "....Q...\n",
      "level 1\n" + grid + ".......\n",
      "level 1\n" + grid + "........\n",
      "level 1\n" + grid + "..v.^...\n",
      "level 1\n" + g10 + "start 1 2 3\n",
      "level 1\n" + grid + "level 2\n",
      "level 1\n" + grid + "start 8 2 1\n",
      "level 1\n" + grid + "........\nstart 8 two 1\n",
      "level 1\n" + g10 + "........\n",
      // line numbers go on counting past a finished level
      "level 1\n" + g10 + "\nlevel 2\n" + grid + "...v..Z.\n",
      "level 1\n" + g10 + "level 2\n" + grid,
  };
  const char* const errors[] = {
      "t.txt:1: 'level N' expected before 'W.......'",
      "t.txt:1: level number expected after 'level', got 'x'",
      "t.txt:11: unknown cell 'Q'",
      "t.txt:11: a row needs 8 cells, this one has 7",
      "t.txt:1: level 1 has no start ('v' or '^')",
      "t.txt:11: a second start marker",
      "t.txt:1: level 1 has a start marker and a start line",
      "t.txt:1: level 1 has 9 rows, not 10",
      "t.txt:11: start line inside the grid",
      "t.txt:12: start needs X Y DIR as numbers",
      "t.txt:12: level 1 has more than 10 rows",
      "t.txt:23: unknown cell 'Z'",
      "t.txt:12: level 2 has 9 rows, not 10",
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    std::vector<Level> levels;
    std::string error;
    EXPECT_FALSE(lvltext::Parse(texts[i], "t.txt", levels, error)) << texts[i];
    EXPECT_EQ(error, errors[i]) << texts[i];
  }
}

TEST(LevelText, ProblemsFollowTheEditorsRules) {
  struct Case {
    lvl::BallStart start;
    std::uint8_t cell;  // code put into cell (3, 3)
    const char* problem;  // first problem, or "" for none
  };
  // Only the first problem is compared. With no brick, a start at either corner of the allowed
  // range 0..242 by 2..148 gives no problem for direction 1, and 104,50 gives none for 1 or -1.
  const Case cases[] = {
      {{104, 50, 1}, 0, ""},
      {{104, 50, -1}, 0, ""},
      {{0, 2, 1}, 0, ""},
      {{242, 148, 1}, 0, ""},
      {{104, 50, 0}, 0, "start direction 0 is neither 1 nor -1"},
      {{104, 50, 1}, 1, "the ball starts over the brick in cell 3,3"},
      // The editor's 14 x 14 ball reaches 13 pixels right and 11 below Y.
      {{90, 50, 1}, 0, ""},
      {{84, 50, 1}, 1, "the ball starts over the brick in cell 3,3"},
      {{104, 38, 1}, 1, "the ball starts over the brick in cell 3,3"},
      {{105, 50, 1}, 0, "start 105,50 is odd"},
      {{244, 50, 1}, 0, "start 244,50 is outside 0..242 x 2..148"},
      {{104, 0, 1}, 0, "start 104,0 is outside 0..242 x 2..148"},
      {{104, 150, 1}, 0, "start 104,150 is outside 0..242 x 2..148"},
      {{104, 50, 1}, 16, "cell 3,3 holds code 16, which no brick has"},
  };
  for (const Case& c : cases) {
    lvl::LevelRecord r;
    r.start = c.start;
    r.SetCell(3, 3, c.cell);
    const auto p = lvltext::Problems(r);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(p.empty()) << c.start.x << "," << c.start.y << ": " << (p.empty() ? "" : p[0]);
    } else {
      ASSERT_FALSE(p.empty()) << c.problem;
      EXPECT_EQ(p[0], c.problem);
    }
  }
}

TEST(LevelText, UnknownCodesDumpAsAQuestionMark) {
  Level l;
  l.number = 9;
  l.record.SetCell(0, 0, 200);
  // Format writes a code it has no letter for as '?', and Parse then refuses it, so such a level
  // does not read back.
  l.record.start = lvltext::SnapStart(5, 5, true);
  const std::string text = lvltext::Format(l);
  // 'level 09\n' is 9 characters and the first row '  ? . . . . . . .\n' is 18, which gives the 27
  // compared. The number is written with two digits and the cells are spaced apart.
  EXPECT_EQ(text.substr(0, 27), "level 09\n  ? . . . . . . .\n");
  std::vector<Level> again;
  std::string error;
  EXPECT_FALSE(lvltext::Parse(text, "d.txt", again, error));
  EXPECT_EQ(error, "d.txt:2: unknown cell '?'");
}

// The shipped source: 45 levels in order, each one the editor could have
// saved, and every kind of brick used somewhere.
TEST(ShippedLevels, SourceHoldsFortyFiveEditorLevels) {
  std::ifstream in(GLINTO_LEVEL_SOURCE);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Level> levels;
  std::string error;
  ASSERT_TRUE(lvltext::Parse(text.str(), "levels.txt", levels, error)) << error;
  ASSERT_EQ(levels.size(), 45u);
  // There is one flag per cell code from 0 to 15, and code 0, the empty cell, is not required
  // below.
  bool used[16] = {};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Levels must come in order, numbered 1 to 45 with no gap or repeat.
    EXPECT_EQ(levels[i].number, int(i) + 1);
    EXPECT_FALSE(levels[i].title.empty()) << levels[i].number;
    EXPECT_TRUE(lvltext::Problems(levels[i].record).empty()) << levels[i].number;
    for (std::uint8_t code : levels[i].record.cells) used[code] = true;
  }
  for (int code = 1; code < 16; ++code) EXPECT_TRUE(used[code]) << "no level uses code " << code;
}

}  // namespace
