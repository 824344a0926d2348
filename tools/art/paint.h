// Small drawing helpers shared by every picture of the art tool.
#pragma once
#include <string>
#include <vector>

#include "platform/pixels/surface.h"

namespace art {

using px::Colour;
using px::Rect;
using px::Surface;

// Prints why a picture cannot be made and ends the tool with a failure, so
// the build stops instead of shipping a broken picture.
[[noreturn]] void Fail(const std::string& why);

// Linear mix: t = 0 gives a, t = 1 gives b.
Colour Mix(Colour a, Colour b, double t);
// Multiplies every channel by f, clamped to 0..255.
Colour Scale(Colour c, double f);
inline Colour Lighten(Colour c, double t) { return Mix(c, px::kWhite, t); }
inline Colour Darken(Colour c, double t) { return Mix(c, px::kBlack, t); }
// The playfield treats pure black as empty and the ball is OR-ed onto it, so
// shading inside bricks and balls must stop one step short of black.
inline Colour NotBlack(Colour c) { return c == px::kBlack ? px::Rgb(1, 1, 1) : c; }

// Repeatable value in 0..1 for a pixel, for stone grain and the like.
double Noise(int x, int y, int seed);

void VGradient(Surface& s, Rect r, Colour top, Colour bottom);
void HGradient(Surface& s, Rect r, Colour left, Colour right);

// Raised edge of r: light[i] along the top and left of ring i (counted from
// the outside), dark[i] along the bottom and right. Swap them for an inset.
void Bevel(Surface& s, Rect r, const std::vector<Colour>& light, const std::vector<Colour>& dark);

// A pixel-art drawing kept as text: each character picks a colour from the
// palette, '.' leaves the pixel as it is. Unknown characters fail the tool.
struct Ink {
  char key;
  Colour colour;
};
void Stamp(Surface& s, int x, int y, const std::vector<std::string>& rows,
           const std::vector<Ink>& palette);
// Stamp mirrored left to right.
void StampMirrored(Surface& s, int x, int y, const std::vector<std::string>& rows,
                   const std::vector<Ink>& palette);

// Shade of a sphere of colour base at the normalised offset (nx, ny) from
// its centre (length 1 at the rim), lit from the upper left.
Colour SphereShade(Colour base, double nx, double ny);

// Plain filled disc and ring by distance from a centre that may sit between pixels.
void Disc(Surface& s, double cx, double cy, double r, Colour c);

}  // namespace art

namespace art {
// Draws the '#' cells of mask as a lit solid: light along its upper and left
// edges, dark along its lower and right edges, base inside, and a one-pixel
// outline just outside the shape (4-neighbours), so the mask is the metal or
// paint and the outline frames it. The outline needs a free pixel around.
void Relief(Surface& s, int x, int y, const std::vector<std::string>& mask, Colour base,
            Colour light, Colour dark, Colour outline);
}  // namespace art
