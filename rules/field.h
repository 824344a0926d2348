// The playfield's measures, said once: the grid, the cells, the ball and the
// walls it bounces between, and how many levels a game goes round.
#pragma once

namespace rules {

inline constexpr int kColumns = 8;
inline constexpr int kRows = 10;
inline constexpr int kCellWidth = 32;
inline constexpr int kCellHeight = 16;
inline constexpr int kFieldWidth = kColumns * kCellWidth;   // 256
inline constexpr int kFieldHeight = kRows * kCellHeight;    // 160
inline constexpr int kBallSize = 10;
// The ball's left edge meets the right wall here, its top the floor.
inline constexpr int kRightWall = kFieldWidth - kBallSize;  // 246
inline constexpr int kFloor = kFieldHeight - kBallSize;     // 150
// Levels of a game: after the last comes the first again.
inline constexpr int kLevelCount = 45;

}  // namespace rules
