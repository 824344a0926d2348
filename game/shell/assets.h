// The pictures, fonts and cursors the game loads from beside the program.
#pragma once
#include <string>

#include "platform/host.h"
#include "platform/pixels/font.h"
#include "platform/pixels/surface.h"

namespace glinto {

struct Assets {
  px::Surface bricks;        // 32 x 256: the sprite of cell code k at y = 16 k
  px::Surface ball;          // 10 x 50: the ball of colour k at y = 10 (k - 1)
  // The same with the colour marks, shown (never drawn into the back
  // buffer) while the player has them switched on.
  px::Surface markedBricks, markedBall;
  px::Surface splash;        // 256 x 160
  px::Surface screenBorder;  // 288 x 192
  px::Surface panel;         // 292 x 68
  px::Surface bonusBar;      // 122 x 12
  px::Surface key;           // 22 x 10
  px::Surface hiScoresBack;  // 221 x 346
  px::Surface levelBack;     // 74 x 36
  px::Surface stepLeft, stepRight;  // 19 x 36
  px::Surface icon;          // 32 x 32
  ui::Cursor hand;           // over a link

  px::FontPtr mono;       // 14.25 pt bold, fixed pitch: playfield, message line, panel
  px::FontPtr monoLarge;  // 26.25 pt bold: the chooser's level number
  px::FontPtr sans;       // 8.25 pt bold: commands and windows
  px::FontPtr sansSmall;  // 6.75 pt bold
  px::FontPtr caption;    // 20.25 pt bold italic: the About box's title

  // Loads everything from `folder`/Pictures and opens the fonts through the
  // host. A missing or damaged picture is named on stderr and replaced, so
  // the game goes on.
  void Load(ui::Host& host, const std::string& folder);
};

}  // namespace glinto
