/*
 * Each dialog is made on first use, kept in Game, and shown modally.
 */
#include "game/dialogs/dialogs.h"

#include "game/dialogs/about_box.h"
#include "game/dialogs/level_chooser.h"
#include "game/dialogs/set_chooser.h"
#include "game/shell/game.h"

namespace glinto {

void ShowLevelChooser(Game& g) {
  if (!g.frmLevel) {
    auto chooser = std::make_unique<LevelChooser>(g);
    chooser->Form_Load();
    g.frmLevel = std::move(chooser);
  } else {
    // Later showings only refresh the chooser, which keeps its last level; the set chooser instead
    // rereads its sets on every showing.
    static_cast<LevelChooser&>(*g.frmLevel).Prepare();
  }
  g.frmLevel->ShowModal();
}

void ShowSetChooser(Game& g) {
  if (!g.frmSets) g.frmSets = std::make_unique<SetChooser>(g);
  static_cast<SetChooser&>(*g.frmSets).Form_Load();
  g.frmSets->ShowModal();
}

void ShowAbout(Game& g) {
  if (!g.frmAbout) g.frmAbout = std::make_unique<AboutBox>(g);
  g.frmAbout->ShowModal();
}

}  // namespace glinto
