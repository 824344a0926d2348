// Where Play puts the game's window, on screens with and without room.
#include "editor/game_place.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  ui::ScreenPlace editor;
  ed::GamePlace want;
  std::vector<std::string> args;
};

// frame fills three of the border fields and titleBar the remaining one. Both default to zero, so
// most cases place windows that have no decorations.
ui::ScreenPlace At(int x, int y, int w, int h, ui::Rect usable, int frame = 0, int titleBar = 0) {
  return {{x, y, w, h}, frame, titleBar, frame, frame, usable, true};
}

TEST(GamePlace, BesideTheEditorElseScaleOneCoveringLeast) {
  const ui::Rect hd{0, 0, 1920, 1080}, xga{0, 0, 1024, 768};
  // Both wayland places clear canPlace. Their cases expect positioned to be false and only the
  // scale among the arguments.
  ui::ScreenPlace wayland = At(0, 0, 733, 400, hd);
  wayland.canPlace = false;
  ui::ScreenPlace waylandSmall = At(0, 0, 733, 400, xga);
  waylandSmall.canPlace = false;
  // In the first case the editor's right edge is 100 + 733 = 833, and a 640 pixel game fits before
  // 1920, so x is 833 and y matches the editor's 100. At scale 2 it would need 1280 pixels and
  // would not fit; the 2560 wide screen leaves room for 733 + 1280 = 2013.
  const Case cases[] = {
      {"room on the right: scale 1 there, top edges level",
       At(100, 100, 733, 400, hd), {1, 833, 100, true, true}, {"--scale", "1", "--position", "833,100"}},
      {"a wide screen takes scale 2 on the right",
       At(0, 0, 733, 400, {0, 0, 2560, 1440}), {2, 733, 0, true, true}, {"--scale", "2", "--position", "733,0"}},
      {"no room on the right: left",
       At(1200, 50, 700, 400, hd), {1, 560, 50, true, true}, {"--scale", "1", "--position", "560,50"}},
      {"tall screen, wide editor: below, slid left to stay on the screen",
       At(600, 0, 1000, 300, {0, 0, 1200, 1000}), {1, 560, 300, true, true}, {"--scale", "1", "--position", "560,300"}},
      {"near the bottom: above",
       At(0, 600, 1000, 300, {0, 0, 1200, 1000}), {1, 0, 120, true, true}, {"--scale", "1", "--position", "0,120"}},
      {"beside, slid up so that its foot stays on the screen",
       At(0, 700, 300, 300, {0, 0, 1200, 1000}), {1, 300, 520, true, true}, {"--scale", "1", "--position", "300,520"}},
      {"frames count: the game's frame stands beside the editor's",
       At(105, 130, 733, 400, hd, 5, 30), {1, 848, 130, true, true}, {"--scale", "1", "--position", "848,130"}},
      {"the usable area's own offset (a panel on the left, a second screen)",
       At(1970, 100, 733, 400, {1920, 0, 1920, 1080}), {1, 2703, 100, true, true},
       {"--scale", "1", "--position", "2703,100"}},
      {"no room anywhere: scale 1 in the corner hiding least of the centred editor",
       At(145, 190, 733, 387, xga), {1, 384, 288, true, false}, {"--scale", "1", "--position", "384,288"}},
      {"no room, editor at the top left: bottom right",
       At(0, 0, 733, 387, xga), {1, 384, 288, true, false}, {"--scale", "1", "--position", "384,288"}},
      {"a screen smaller than the game: its top left corner",
       At(0, 0, 300, 200, {0, 0, 600, 400}), {1, 0, 0, true, false}, {"--scale", "1", "--position", "0,0"}},
      {"wayland: the scale alone, one that leaves the editor room",
       wayland, {1, 733, 0, false, true}, {"--scale", "1"}},
      {"wayland without room: scale 1", waylandSmall, {1, 0, 0, false, false}, {"--scale", "1"}},
  };
  for (const Case& c : cases) {
    // The game measures 640 by 480 at scale 1. In the no-room cases on the 1024 by 768 screen, the
    // bottom right corner is at 1024 - 640 = 384 and 768 - 480 = 288.
    const ed::GamePlace got = ed::PlaceGame(c.editor, 640, 480);
    EXPECT_EQ(got.scale, c.want.scale) << c.what;
    EXPECT_EQ(got.positioned, c.want.positioned) << c.what;
    EXPECT_EQ(got.beside, c.want.beside) << c.what;
    // x and y are compared only when a position is expected, because unpositioned places pass
    // nothing but the scale.
    if (c.want.positioned) {
      EXPECT_EQ(got.x, c.want.x) << c.what;
      EXPECT_EQ(got.y, c.want.y) << c.what;
    }
    // The arguments are checked in every case, whether positioned or not.
    EXPECT_EQ(ed::PlaceArguments(got), c.args) << c.what;
  }
}

}  // namespace
