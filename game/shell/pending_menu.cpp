// Temporary: the menu screen is being written; these keep the program linking.
#include "game/shell/game.h"
#include "game/shell/menu.h"

namespace glinto {
void PlaceStars(Game&) {}
void MenuFrame(Game& g) { g.main.iScreen.surface.Blit(0, 0, g.assets.splash); }
void DrawStars(Game&, ui::Picture&) {}
}  // namespace glinto
