// Every picture the programs load, each made from nothing but code and the
// drawings kept as text beside it.
#pragma once
#include "tools/art/paint.h"

namespace art {

// Face colour of colour brick k (1..5: white, yellow, green, red, blue); the
// ball of colour k uses the same.
Colour BrickColour(int k);
// Draws the 32 x 16 sprite of cell code 0..15 with its top left at (x, y);
// marked: the colour bricks and selectors carry their colour's mark.
void DrawBrick(Surface& s, int x, int y, int code, bool marked = false);
// The blue gem, 16 x 12, its outside left alone.
void DrawGem(Surface& s, int x, int y);
// The gem drawn at any width w (height 3/4 of it) from its cut's outline,
// for pictures larger than the pixel-art one.
void DrawCutGem(Surface& s, double x, double y, double w);
// Draws a shaded ball of diameter d in colour base; pixels outside the disc
// are left alone when keyed, otherwise they get a dark tint of base.
void DrawBall(Surface& s, int x, int y, int d, Colour base, bool keyed);

Surface MakeBricks(bool marked = false);
Surface MakeBall(bool marked = false);
Surface MakeKey();
Surface MakeBonusBar();
Surface MakeScreenBorder();
Surface MakePanel();
Surface MakeBack();
Surface MakeStepButton(bool right);
Surface MakeHiScores();
Surface MakeSplash();
Surface MakeCursor(int which);  // 0 Hand, 1 HandMail, 2 HandMove
Surface MakeGameIcon();  // the 32 x 32 window icon
Surface MakeGameIcon(int size);
Surface MakeEditorIcon(int size);
Surface MakeLevelSetIcon(int size);  // the desktop's icon of a shared level set
Surface MakeEditorBall(int size);
Surface MakeDirectionArrow(bool up);

// A picture as a PNG with the transparent key colour made fully transparent
// (the desktop's icons), deflated at zlib's highest level.
bool WritePng(const std::string& path, const Surface& s);

}  // namespace art
