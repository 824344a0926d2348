// The animated menu screen between games.
#pragma once
#include <string>

namespace ui { class Picture; }

namespace glinto {

class Game;

// Places the fifty stars at random (start-up).
void PlaceStars(Game& g);
void MenuFrame(Game& g);
void DrawStars(Game& g, ui::Picture& picture);

// The two lines of the scrolling help, UTF-8, laid out by character columns
// of the fixed-pitch font: the key names of the second fill the gaps of the
// first, which is drawn over it.
const std::string& HelpText();
const std::string& KeyText();

// The two lines laid out now, in the language in force (HelpText and
// KeyText keep the first layout for the run).
struct HelpLine {
  std::string help, keys;
};
HelpLine LayHelpLine();

}  // namespace glinto
