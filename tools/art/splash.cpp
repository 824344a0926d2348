// The menu screen's splash: the name in big bevelled letters, a trail of
// the ball over a few bricks, and a calm dark band for the scrolling help.
#include <cmath>
#include <string>
#include <vector>

#include "rules/field.h"
#include "tools/art/font.h"
#include "tools/art/pictures.h"

namespace art {

namespace {

constexpr int kBlock = 4;  // screen pixels per cell of a title letter

// The title's letters: thick strokes two cells wide, ten cells high.
const std::vector<std::vector<std::string>> kTitle = {
    {" ###### ", "########", "##    ##", "##      ", "##  ####", "##  ####", "##    ##",
     "##    ##", "########", " ###### "},
    {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "##     ",
     "#######", "#######"},
    {"######", "######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "######",
     "######"},
    {"###   ##", "####  ##", "####  ##", "## ## ##", "## ## ##", "##  ####", "##  ####",
     "##   ###", "##   ###", "##    ##"},
    {"########", "########", "   ##   ", "   ##   ", "   ##   ", "   ##   ", "   ##   ",
     "   ##   ", "   ##   ", "   ##   "},
    {" ###### ", "########", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##",
     "##    ##", "########", " ###### "},
};

int LetterWidth(const std::vector<std::string>& glyph) { return int(glyph[0].size()) * kBlock; }

// One letter of the title, lit from the upper left, with a rim and a shadow.
void BigLetter(Surface& s, int x, int y, const std::vector<std::string>& glyph, Colour base) {
  const int w = LetterWidth(glyph), h = int(glyph.size()) * kBlock;
  const auto in = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    return glyph[std::size_t(py / kBlock)][std::size_t(px / kBlock)] == '#';
  };
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      if (in(px, py)) s.SetPixel(x + px + 3, y + py + 3, px::Rgb(22, 18, 44));
  for (int py = -1; py <= h; ++py)
    for (int px = -1; px <= w; ++px)
      if (!in(px, py) && (in(px - 1, py) || in(px + 1, py) || in(px, py - 1) || in(px, py + 1)))
        s.SetPixel(x + px, y + py, Scale(base, 0.22));
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      if (!in(px, py)) continue;
      Colour c = Mix(Lighten(base, 0.15), Darken(base, 0.2), double(py) / h);
      if (!in(px, py - 1) || !in(px - 1, py)) c = Lighten(base, 0.7);
      else if (!in(px, py - 2) || !in(px - 2, py)) c = Lighten(base, 0.35);
      else if (!in(px, py + 1) || !in(px + 1, py)) c = Darken(base, 0.55);
      else if (!in(px, py + 2) || !in(px + 2, py)) c = Darken(base, 0.3);
      s.SetPixel(x + px, y + py, c);
    }
}

}  // namespace

Surface MakeSplash() {
  Surface s(rules::kFieldWidth, rules::kFieldHeight, px::kBlack);
  VGradient(s, {0, 0, rules::kFieldWidth, rules::kFieldHeight}, px::Rgb(4, 4, 14), px::Rgb(2, 2, 6));

  const int colours[] = {2, 3, 4, 5, 1, 2};
  int width = -kBlock;
  for (const auto& glyph : kTitle) width += LetterWidth(glyph) + kBlock;
  int x = (rules::kFieldWidth - width) / 2;
  for (std::size_t i = 0; i < kTitle.size(); ++i) {
    BigLetter(s, x, 10, kTitle[i], BrickColour(colours[i]));
    x += LetterWidth(kTitle[i]) + kBlock;
  }
  // A five-colour rule under the name.
  const int ruleX = (rules::kFieldWidth - width) / 2;
  for (int i = 0; i < width; ++i) {
    const Colour c = BrickColour(1 + i * 5 / width);
    s.SetPixel(ruleX + i, 57, Darken(c, 0.2));
    s.SetPixel(ruleX + i, 58, Darken(c, 0.6));
  }

  // Rows 70..92 stay plain: the help line scrolls there.

  // A corner of a level at the bottom.
  const struct {
    int col, row, code;
  } bricks[] = {{0, 9, 10}, {1, 9, 2}, {2, 9, 3}, {3, 9, 15}, {4, 9, 4}, {5, 9, 5}, {6, 9, 13},
                {7, 9, 10}, {0, 8, 1}, {1, 8, 7}, {5, 8, 12}, {6, 8, 11}, {7, 8, 1}};
  for (const auto& b : bricks) DrawBrick(s, rules::kCellWidth * b.col, rules::kCellHeight * b.row, b.code);

  // The ball's trail: down onto the gem, then back up, older positions fainter.
  const int steps = 10;
  for (int i = 0; i < steps; ++i) {
    const int bx = 50 + i * 10;
    const int by = i <= 5 ? 96 + i * 38 / 5 : 134 - (i - 5) * 38 / 5;
    Surface ball(10, 10, px::kBlack);
    DrawBall(ball, 0, 0, 10, BrickColour(1), true);
    const double t = double(i) / (steps - 1);
    const double fade = 0.12 + 0.88 * t * t;
    for (int yy = 0; yy < 10; ++yy)
      for (int xx = 0; xx < 10; ++xx) {
        const Colour c = Colour(ball.GetPixel(xx, yy));
        if (c == px::kBlack) continue;
        s.SetPixel(bx + xx, by + yy, Scale(c, fade));
      }
  }
  return s;
}

}  // namespace art
