// The cells a drag paints, worked out apart from the window.
#include <gtest/gtest.h>

#include "editor/painting.h"

namespace ed {
namespace {

struct AlongCase {
  double x0, y0, x1, y1;
  std::vector<Cell> cells;
};

TEST(Painting, TheWayBetweenTwoPointerPositionsCrossesEveryCellOnIt) {
  const AlongCase cases[] = {
      {5, 5, 5, 5, {{0, 0}}},                                    // no move: the cell under it
      {5, 5, 100, 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},          // along a row, in order
      {100, 5, 5, 5, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},          // and backwards
      {31.9, 15.9, 32, 16, {{0, 0}, {1, 1}}},                    // through a corner, no side cell
      {10, 2, 60, 30, {{0, 0}, {1, 0}, {1, 1}}},                 // a shallow slope meets the cell beside
      {16, 8, 16, 152, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
      {-50, 5, 40, 5, {{0, 0}, {1, 0}}},                         // from outside: the cells inside only
      {250, 150, 300, 200, {{7, 9}}},
      {-10, -10, -1, -1, {}},                                    // never inside
      {300, 5, -40, 5, {{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},  // across the whole area
  };
  for (const AlongCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    const std::vector<Cell> got = CellsAlong(c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(got.size(), c.cells.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i], c.cells[i]) << "cell " << i << " is " << got[i].column << "," << got[i].row;
  }
}

TEST(Painting, ARectangleCoversBothCornersInAnyOrderAndStaysInTheGrid) {
  struct RectCase {
    Cell a, b;
    std::vector<Cell> cells;
  };
  const RectCase cases[] = {
      {{2, 3}, {2, 3}, {{2, 3}}},
      {{1, 1}, {2, 2}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {{2, 2}, {1, 1}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {{6, 0}, {9, -3}, {{6, 0}, {7, 0}}},
      {{-1, 9}, {0, 12}, {{0, 9}}},
      {{-3, -3}, {-1, -1}, {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.column << "," << c.a.row << " to " << c.b.column << "," << c.b.row);
    EXPECT_EQ(CellsInRect(c.a, c.b), c.cells);
  }
  EXPECT_EQ(CellsInRect({-5, -5}, {20, 20}).size(), 80u) << "a rectangle past every edge is the whole grid";
}

}  // namespace
}  // namespace ed
