// Temporary: the dialogs are being written; these keep the program linking.
#include "game/dialogs/dialogs.h"
#include "game/shell/game.h"

namespace glinto {
void ShowLevelChooser(Game& g) { g.s.PracticeMode = 0; }
void ShowAbout(Game&) {}
}  // namespace glinto
