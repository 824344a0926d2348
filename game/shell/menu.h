// The animated menu screen between games.
#pragma once

namespace ui { class Picture; }

namespace glinto {

class Game;

// Places the fifty stars at random (start-up).
void PlaceStars(Game& g);
void MenuFrame(Game& g);
void DrawStars(Game& g, ui::Picture& picture);

}  // namespace glinto
