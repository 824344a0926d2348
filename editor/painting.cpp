/*
 * Turns pointer positions in edit-area pixels into grid cells. CellAt floors each coordinate, so a
 * point left of or above the area gives a negative cell, which InGrid and CellsInRect drop.
 */
#include "editor/painting.h"

#include <algorithm>
#include <cmath>

#include "rules/level_file.h"
#include "rules/field.h"

namespace ed {

namespace {
bool InGrid(Cell c) { return c.column >= 0 && c.column < lvl::kColumns && c.row >= 0 && c.row < lvl::kRows; }
}  // namespace

Cell CellAt(double x, double y) { return {int(std::floor(x / rules::kCellWidth)), int(std::floor(y / rules::kCellHeight))}; }

std::vector<Cell> CellsAlong(double x0, double y0, double x1, double y1) {
  // Samples closer than a pixel apart cannot step over a cell of 32 x 16.
  const double length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Steps are twice the longer axis in pixels, so samples lie at most half a pixel apart. A drag
  // from (0,0) to (100,10) takes 200 steps and 201 samples. A click with no movement still takes
  // one step and gives one cell.
  const int steps = std::max(1, int(std::ceil(length * 2)));
  std::vector<Cell> cells;
  for (int k = 0; k <= steps; ++k) {
    const double t = double(k) / steps;
    const Cell c = CellAt(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    if (!InGrid(c) || std::find(cells.begin(), cells.end(), c) != cells.end()) continue;
    cells.push_back(c);
  }
  return cells;
}

std::vector<Cell> CellsInRect(Cell a, Cell b) {
  // Corners are ordered and clamped to the grid; a rectangle wholly outside it ends with c0 > c1
  // or r0 > r1 and gives no cells.
  const int c0 = std::max(std::min(a.column, b.column), 0), c1 = std::min(std::max(a.column, b.column), lvl::kColumns - 1);
  const int r0 = std::max(std::min(a.row, b.row), 0), r1 = std::min(std::max(a.row, b.row), lvl::kRows - 1);
  std::vector<Cell> cells;
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column) cells.push_back({column, row});
  return cells;
}

}  // namespace ed
