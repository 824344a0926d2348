// The tool's own pixel font: capitals 7 pixels high, lower case with two
// rows of descenders, kept as text in font.cpp.
#pragma once
#include <string_view>

#include "tools/art/paint.h"

namespace art {

constexpr int kCapHeight = 7;
constexpr int kLineHeight = 9;  // including descenders

// Width in pixels of s drawn at the given scale, without the trailing gap.
int TextWidth(std::string_view s, int scale = 1);
// Draws s with the top of its capitals at y. Characters the font lacks fail the tool.
void DrawText(Surface& s, int x, int y, std::string_view text, Colour c, int scale = 1);
// Text with a one-pixel shadow down and to the right, for captions on metal.
void DrawTextShadowed(Surface& s, int x, int y, std::string_view text, Colour c, Colour shadow,
                      int scale = 1);
// The glyph of ch as rows of '#' and ' ' (for drawings built from letters).
const std::vector<std::string>& Glyph(char ch);

}  // namespace art
