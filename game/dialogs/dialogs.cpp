#include "game/dialogs/dialogs.h"

#include "game/dialogs/about_box.h"
#include "game/dialogs/level_chooser.h"
#include "game/shell/game.h"

namespace glinto {

void ShowLevelChooser(Game& g) {
  if (!g.frmLevel) {
    auto chooser = std::make_unique<LevelChooser>(g);
    chooser->Form_Load();
    g.frmLevel = std::move(chooser);
  }
  g.frmLevel->ShowModal();
}

void ShowAbout(Game& g) {
  if (!g.frmAbout) g.frmAbout = std::make_unique<AboutBox>(g);
  g.frmAbout->ShowModal();
}

}  // namespace glinto
