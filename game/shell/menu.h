// The animated menu screen between games.
#pragma once
#include <string>

#include "game/play/game_keys.h"

namespace ui { class Picture; }

namespace glinto {

class Game;

// Places the fifty stars at random (start-up).
void PlaceStars(Game& g);
void MenuFrame(Game& g);
void DrawStars(Game& g, ui::Picture& picture);

// The two lines of the scrolling help, UTF-8, laid out by character columns
// of the fixed-pitch font: the key names of the second fill the gaps of the
// first, which is drawn over it. They name the keys in force.
std::string HelpText(const GameKeys& keys = {});
std::string KeyText(const GameKeys& keys = {});

}  // namespace glinto
