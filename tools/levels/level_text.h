// The text form of the levels: a grid of one character per cell that a
// designer can read and review, compiled into the 86-byte level files.
//
//   level 07 Title words
//     W W W W . . . .
//     ... ten rows of eight cells, spaces between cells optional ...
//   start 104 50 1        (optional: a start off the cell snap)
//
// Cells: '.' empty, 'W' 'Y' 'G' 'R' 'B' colour bricks, 'y' 'g' 'r' 'b'
// selectors, '#' indestructible, 'A' arrow, 'L' lock, 'K' key, 'X' death,
// '*' gem; 'v' and '^' mark the empty cell the ball starts on, moving down
// or up. ';' begins a comment that runs to the end of its line.
#pragma once
#include <string>
#include <vector>

#include "rules/level_file.h"

namespace lvltext {

struct Level {
  int number = 0;
  std::string title;
  lvl::LevelRecord record;
  int line = 0;  // line of its header in the source
};

// The character of a cell code; '?' for codes the editor never writes.
char CellChar(std::uint8_t code);
// The code of a cell character, or -1.
int CellCode(char c);

// The start the editor gives a ball dropped on a cell.
lvl::BallStart SnapStart(int column, int row, bool down);

// Parses a whole source. On the first error returns false with
// "levels.txt:12: what is wrong" in `error`.
bool Parse(const std::string& text, const std::string& name, std::vector<Level>& out, std::string& error);

// The text of one level, as Parse reads it back. A start on a cell's snap
// point is shown as 'v' or '^' in its cell; any other start gets a start line.
std::string Format(const Level& level);

// What keeps a level from being one the editor could have saved: start off
// the playfield, odd, or over a brick, codes above 15. Empty when fine.
std::vector<std::string> Problems(const lvl::LevelRecord& record);

}  // namespace lvltext
