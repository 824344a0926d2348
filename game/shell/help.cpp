/*
 * Builds the --help text from three parts: the usage lines, a fixed summary of the keys, and where
 * this copy keeps its files. That last part depends on the layout. A copy run in place lists
 * everything under the data folder and returns early. An installed copy lists the player's data
 * folder, or the reason it has none, and lists settings only when a config folder is known.
 */
#include "game/shell/help.h"

#include "platform/files/command_line.h"

namespace glinto {

std::string HelpText(const std::string& name, const files::Layout& layout) {
  std::string t = files::UsageText(files::Program::Game, name);
  t +=
      "\n"
      "Keys in the menu: Enter starts a game, Space changes the speed, P practises\n"
      "a level, H shows the high scores, S chooses the level set, C switches the\n"
      "coloured ball, M mutes the music (remembered), Esc ends the program, F11\n"
      "switches between window and full screen.\n"
      "During a game: Left/Right steer, Down starts a level and continues, Up\n"
      "pauses, R restarts the level at the cost of a life, Q quits the game.\n"
      "\n"
      "Files of this copy:\n";
  t += "  levels, sounds, pictures  " + layout.data + "\n";
  // Not installed means run in place, so scores, sets and settings all sit under layout.data.
  if (!layout.installed) {
    t += "  high scores               " + layout.data + "/HiScores.DAT (a set's: HiScores-NAME.DAT)\n";
    t += "  level sets                " + layout.data + "/Sets\n";
    t += "  settings                  " + layout.data + "/Settings.txt\n";
    t += "(run in place: everything stays beside the program)\n";
    return t;
  }
  if (layout.userData.empty()) {
    // userProblem is printed as the reason why there is no folder for the player's files.
    t += "  high scores, your levels  none: " + layout.userProblem + "\n";
  } else {
    t += "  high scores               " + layout.userData + "/HiScores.DAT (a set's: HiScores-NAME.DAT)\n";
    t += "  level sets                " + layout.userData + "/Sets\n";
    t += "  your levels               " + layout.userData + "/Levels (played in place of\n"
         "                            the shipped level of the same name; delete\n"
         "                            your copy to play the shipped one again)\n";
  }
  // An empty config leaves the settings line out altogether.
  if (!layout.config.empty()) t += "  settings                  " + layout.config + "/Settings.txt\n";
  t += "Folders are made on the first save; XDG_DATA_HOME and XDG_CONFIG_HOME move them.\n";
  return t;
}

}  // namespace glinto
