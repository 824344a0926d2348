// Every picture the programs load, each made from nothing but code and the
// drawings kept as text beside it.
#pragma once
#include "tools/art/paint.h"

namespace art {

// Face colour of colour brick k (1..5: white, yellow, green, red, blue); the
// ball of colour k uses the same.
Colour BrickColour(int k);
// Draws the 32 x 16 sprite of cell code 0..15 with its top left at (x, y).
void DrawBrick(Surface& s, int x, int y, int code);
// The blue gem, 16 x 12, its outside left alone.
void DrawGem(Surface& s, int x, int y);
// Draws a shaded ball of diameter d in colour base; pixels outside the disc
// are left alone when keyed, otherwise they get a dark tint of base.
void DrawBall(Surface& s, int x, int y, int d, Colour base, bool keyed);

Surface MakeBricks();
Surface MakeBall();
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
// (the desktop's icons), written with stored, uncompressed blocks.
bool WritePng(const std::string& path, const Surface& s);

}  // namespace art
