// The pictures the editor shows, read from <program folder>/Pictures.
#pragma once
#include <array>
#include <string>

#include "platform/host.h"
#include "platform/pixels/surface.h"

namespace ed {

struct EditorPictures {
  // Brick(code) for the 16 cell codes, 32 x 16 each, cut from the game's
  // sprite sheet; code 0 is the empty cell's black.
  std::array<px::Surface, 16> bricks;
  px::Surface screenBorder;       // 288 x 192, the frame round the edit area
  px::Surface ball;               // 14 x 14, corners in the transparent key
  px::Surface ballUp, ballDown;   // 14 x 14 direction arrows
  px::Surface smallBall;          // 7 x 7 beside the preview's arrow
  px::Surface icon;               // 32 x 32 window icon
  // Cursor pictures missing from the folder fall back to the usual arrow
  // rather than a black square.
  ui::Cursor hand, handMove;
  bool haveHand = false, haveHandMove = false;

  const ui::Cursor* Hand() const { return haveHand ? &hand : nullptr; }
  const ui::Cursor* HandMove() const { return haveHandMove ? &handMove : nullptr; }
};

// Reads every picture from `folder`. A picture that is missing or not a
// 24-bit bitmap is named in one line on stderr and replaced by black of the
// right size, so the editor still works without it. With `colourMarks` the
// bricks carry the colour marks, as the game shows them.
EditorPictures LoadEditorPictures(const std::string& folder, bool colourMarks = false);

// Whether the player has the game's colour marks on: the last
// "colour-marks=" line of the game's settings file says yes. A missing or
// unreadable file says no.
bool ColourMarksOn(const std::string& settingsFile);

}  // namespace ed
