// The cells a stroke of the pointer paints: every cell that the way between
// two pointer positions crosses, so that a fast drag leaves no holes, and
// the rectangle between two cells for a Shift drag.
#pragma once
#include <vector>

namespace ed {

struct Cell {
  int column = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

// The cell that holds pixel (x, y) of the edit area (outside the grid for a
// point outside the area).
Cell CellAt(double x, double y);

// The cells crossed on the straight way from (x0, y0) to (x1, y1), in edit-
// area pixels, in order from the first point's cell to the last one's, each
// once; cells outside the grid are left out.
std::vector<Cell> CellsAlong(double x0, double y0, double x1, double y1);

// Every cell of the rectangle with corners a and b (in any order), the part
// inside the grid, row by row.
std::vector<Cell> CellsInRect(Cell a, Cell b);

}  // namespace ed
