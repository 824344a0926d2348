// The practice level chooser and the About box.
#pragma once

namespace glinto {

class Game;

// Shows frmLevel modally; OK sets PracticeMode and Level, Cancel clears them.
void ShowLevelChooser(Game& g);
// Shows frmSets modally; OK chooses the set played from now on.
void ShowSetChooser(Game& g);
// Shows frmAbout modally.
void ShowAbout(Game& g);

}  // namespace glinto
