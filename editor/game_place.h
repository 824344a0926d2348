// Where Play puts the game's window: beside the editor's window, so that the
// level and the game can be seen together.
#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

namespace ed {

struct GamePlace {
  int scale = 1;
  // Where the game's client area goes; only when `positioned`.
  int x = 0, y = 0;
  bool positioned = false;
  bool beside = false;  // false: the screen had no room, the game covers the editor least
};

// The game's window for a picture of picW x picH: the largest whole scale
// at which its window (with the same frame as the editor's) fits the usable
// area beside the editor's window (right, left, below or above it), else
// scale 1 where it covers the editor least. Where a program cannot place its
// window, only the scale: the largest that leaves the editor room.
GamePlace PlaceGame(const ui::ScreenPlace& editor, int picW, int picH);

// The game's command-line options that say so.
std::vector<std::string> PlaceArguments(const GamePlace& place);

}  // namespace ed
