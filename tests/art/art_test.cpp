// The pictures as the programs rely on them: sizes, the black-pixel rules of
// the sprites (the collision pass treats every non-black pixel as solid, the
// ball is OR-ed onto the screen), and the transparent parts of pointers and icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/pixels/surface.h"
#include "tests/support/grey_apart.h"

namespace {

using px::Colour;
using px::Surface;

// Reads a BMP from the build's pictures folder. A failed read is recorded as a failure naming the
// file, but the test goes on with the surface as ReadBmp left it.
px::Surface Load(const std::string& name) {
  Surface s;
  EXPECT_TRUE(px::ReadBmp(std::string(GLINTO_PICTURES_DIR) + "/" + name, s)) << name;
  return s;
}

// Wraps GetPixel in Colour so that pixels compare directly with the px colour constants.
Colour At(const Surface& s, int x, int y) { return Colour(s.GetPixel(x, y)); }

// Six upper-case hex digits after "0x", so a value of 255 prints as 0x0000FF; 16 bytes hold that
// and the terminator.
std::string Hex(Colour c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", unsigned(c));
  return buf;
}

// Weighted brightness with green weighing most and blue least; the weights sum to 1, so white
// gives 255.
double Luma(Colour c) { return 0.3 * px::Red(c) + 0.59 * px::Green(c) + 0.11 * px::Blue(c); }

TEST(Pictures, EveryPictureHasItsSize) {
  const struct {
    const char* name;
    int w, h;
  } pictures[] = {
      {"Bricks.bmp", 32, 256},      {"Ball.bmp", 10, 50},          {"ScreenBorder.bmp", 288, 192},
      {"Panel.bmp", 292, 68},       {"BonusBar.bmp", 122, 12},     {"Key.bmp", 22, 10},
      {"Splash.bmp", 256, 160},     {"HiScores.bmp", 221, 346},    {"Back.bmp", 74, 36},
      {"HandMail.bmp", 32, 32},     {"Hand.bmp", 32, 32},          {"HandMove.bmp", 32, 32},
      {"GlintoIcon.bmp", 32, 32},   {"EditorIcon32.bmp", 32, 32},  {"EditorIcon16.bmp", 16, 16},
      {"EdBall.bmp", 14, 14},       {"BallUp.bmp", 14, 14},        {"BallDown.bmp", 14, 14},
      {"BallSmall.bmp", 7, 7},      {"StepLeft.bmp", 19, 36},      {"StepRight.bmp", 19, 36},
      {"MarkedBricks.bmp", 32, 256}, {"MarkedBall.bmp", 10, 50},
  };
  // A picture that fails to load fails in Load and again in both size checks, each message naming
  // the file.
  for (const auto& p : pictures) {
    const Surface s = Load(p.name);
    EXPECT_EQ(s.Width(), p.w) << p.name;
    EXPECT_EQ(s.Height(), p.h) << p.name;
  }
}

// True only in the four 2 x 2 corners of a 32 x 16 brick sprite: (31, 15) is in, (31, 8) is not.
bool InNotch(int x, int y) { return (x < 2 || x >= 30) && (y < 2 || y >= 14); }

TEST(Bricks, EmptySpriteIsBlackAndSolidSpritesAreBlackOnlyInTheirCornerNotches) {
  for (const char* sheet : {"Bricks.bmp", "MarkedBricks.bmp"}) {
  SCOPED_TRACE(sheet);
  const Surface s = Load(sheet);
  // Each sheet stacks 16 sprites of 32 x 16 pixels, sprite `code` starting at row 16 * code, so 16
  // * 16 = 256 rows.
  ASSERT_EQ(s.Height(), 256);
  for (int code = 0; code < 16; ++code) {
    int wrong = 0;
    std::string first;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        const Colour c = At(s, x, 16 * code + y);
        // Sprite 0 must be wholly black; every other sprite must be black in its notches and
        // nowhere else, since the collision pass feels any non-black pixel.
        const bool mustBeBlack = code == 0 || InNotch(x, y);
        if ((c == px::kBlack) != mustBeBlack) {
          // True only for the first mismatch, so `first` describes that pixel while `wrong` counts
          // them all.
          if (wrong++ == 0)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(c);
        }
      }
    EXPECT_EQ(wrong, 0) << "sprite " << code << ": " << wrong << " pixels break the rule, first "
                        << first;
  }
  }
}

// Mean colour of the face of sprite `code`, inside its bevel.
std::array<double, 3> FaceMean(const Surface& s, int code) {
  // Averages x 3..28 and y 3..12, 26 x 10 = 260 pixels, leaving a three-pixel border for the
  // bevel.
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 29; ++x) {
      const Colour c = At(s, x, 16 * code + y);
      sum[0] += px::Red(c), sum[1] += px::Green(c), sum[2] += px::Blue(c);
      ++n;
    }
  for (auto& v : sum) v /= n;
  return sum;
}

std::array<double, 3> Direction(std::array<double, 3> c) {
  const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  // Scales to unit length so that only the mix of channels counts, not brightness; an all-black
  // input gives the zero vector instead of dividing by zero.
  for (auto& v : c) v = len > 0 ? v / len : 0;
  return c;
}

TEST(Bricks, SelectorIsItsColourBrickWithAVeryDarkButNotBlackSlot) {
  const Surface s = Load("Bricks.bmp");
  ASSERT_EQ(s.Height(), 256);
  for (int selector = 6; selector <= 9; ++selector) {
    // The same mapping the tick uses: the ball's colour becomes the selector's code minus 4.
    const int colour = selector - 4;  // 6 yellow .. 9 blue, as bricks 2..5
    // The slot is sampled at the sprite's centre pixel (16, 8). It must not be black, so it stays
    // solid to the collision pass, yet every channel must stay below 48.
    const Colour slot = At(s, 16, 16 * selector + 8);
    EXPECT_NE(slot, px::kBlack) << "sprite " << selector;
    EXPECT_LT(std::max({px::Red(slot), px::Green(slot), px::Blue(slot)}), 48)
        << "sprite " << selector << " slot " << Hex(slot);
    int same = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        same += At(s, x, 16 * selector + y) == At(s, x, 16 * colour + y);
    // More than three quarters of the 512 pixels, that is over 384, must equal the colour brick's
    // pixel exactly.
    EXPECT_GT(same, 32 * 16 * 3 / 4) << "sprite " << selector << " should be brick " << colour
                                     << " with a slot";
  }
}

TEST(Ball, NoBlackPixelDarkerCornersAndTheColourOfItsBrick) {
  const Surface balls = Load("Ball.bmp");
  const Surface bricks = Load("Bricks.bmp");
  ASSERT_EQ(balls.Height(), 50);
  ASSERT_EQ(bricks.Height(), 256);
  for (int k = 1; k <= 5; ++k) {
    // Ball.bmp stacks five 10 x 10 balls; ball k starts at row 10 * (k - 1).
    const int top = 10 * (k - 1);
    std::array<double, 3> mean{};
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const Colour c = At(balls, x, top + y);
        EXPECT_NE(c, px::kBlack) << "ball " << k << " at (" << x << ", " << y << ")";
        mean[0] += px::Red(c), mean[1] += px::Green(c), mean[2] += px::Blue(c);
      }
    // The sum of the two central pixels' brightness; each corner, doubled, must be below it, so
    // darker than their mean.
    const double centre = Luma(At(balls, 4, top + 4)) + Luma(At(balls, 5, top + 5));
    for (const auto& [cx, cy] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}})
      EXPECT_LT(2 * Luma(At(balls, cx, top + cy)), centre)
          << "ball " << k << " corner (" << cx << ", " << cy << ")";
    // The ball's hue is nearest to the brick of the same colour.
    const auto ball = Direction(mean);
    int nearest = 0;
    // Below any dot product of unit vectors, so the first brick always becomes the nearest.
    double best = -2;
    for (int b = 1; b <= 5; ++b) {
      const auto brick = Direction(FaceMean(bricks, b));
      const double dot = ball[0] * brick[0] + ball[1] * brick[1] + ball[2] * brick[2];
      // A strict comparison, so a tie keeps the lower brick number.
      if (dot > best) best = dot, nearest = b;
    }
    EXPECT_EQ(nearest, k) << "ball " << k << " looks like brick " << nearest;
  }
}

// The marks tell every two colours apart in grey alone, on the colour
// bricks and on the selectors; without them some pairs cannot be told apart
// (red and blue are equally bright, red and green nearly so).
TEST(ColourMarks, EveryTwoColoursDifferInGreyOverATenthOfTheBrick) {
  const Surface plain = Load("Bricks.bmp");
  const Surface marked = Load("MarkedBricks.bmp");
  ASSERT_EQ(marked.Height(), 256);
  // With first = 6, `a` runs to 10, but b <= 9 leaves only the selector pairs 6..9, so sprite 10
  // is never compared.
  for (const int first : {1, 6})  // the colour bricks 1..5, the selectors 6..9
    for (int a = first; a < first + 5; ++a)
      for (int b = a + 1; b < first + 5 && b <= 9; ++b)
        EXPECT_GE(testing_support::GreyApartShare(marked, 0, 16 * a, marked, 0, 16 * b), 0.1)
            << "sprites " << a << " and " << b;
  // The plain sheet must fail the same measure for red (4) against blue (5), and fully for red
  // against green, which is what the marks are for.
  EXPECT_LT(testing_support::GreyApartShare(plain, 0, 16 * 4, plain, 0, 16 * 5), 0.1) << "red and blue";
  EXPECT_EQ(testing_support::GreyApartShare(plain, 0, 16 * 4, plain, 0, 16 * 3, 30), 0) << "red and green";
}

// Only the colour bricks and the selectors carry marks; the marked ball is
// the ball with its colour's mark, and still has no black pixel.
TEST(ColourMarks, OnlyTheColouredSpritesChange) {
  const Surface plain = Load("Bricks.bmp"), marked = Load("MarkedBricks.bmp");
  const Surface ball = Load("Ball.bmp"), markedBall = Load("MarkedBall.bmp");
  ASSERT_EQ(marked.Height(), 256);
  ASSERT_EQ(markedBall.Height(), 50);
  for (int code = 0; code < 16; ++code) {
    int changed = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) changed += At(plain, x, 16 * code + y) != At(marked, x, 16 * code + y);
    // Codes 1..9 must differ in more than 20 pixels; 0 and 10..15 must be identical in both
    // sheets.
    if (code >= 1 && code <= 9) EXPECT_GT(changed, 20) << "sprite " << code << " has no mark";
    else EXPECT_EQ(changed, 0) << "sprite " << code;
  }
  // A marked selector still shows its slot beside the mark: it never looks
  // like the marked colour brick.
  for (int selector = 6; selector <= 9; ++selector) {
    int slot = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        slot += std::abs(Luma(At(marked, x, 16 * selector + y)) - Luma(At(marked, x, 16 * (selector - 4) + y))) > 60;
    EXPECT_GT(slot, 16) << "selector " << selector << " looks like its colour brick";
  }
  // Balls are indexed from 0 here but named from 1 in the messages, matching colours 1..5.
  for (int k = 0; k < 5; ++k) {
    int changed = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const Colour c = At(markedBall, x, 10 * k + y);
        EXPECT_NE(c, px::kBlack) << "ball " << k + 1;
        changed += c != At(ball, x, 10 * k + y);
      }
    // At least four pixels must differ from the plain ball for the mark to count.
    EXPECT_GT(changed, 3) << "ball " << k + 1 << " has no mark";
  }
}

TEST(Cursors, TwoColoursOnTheKeyWithTheHotSpotOnTheDrawing) {
  const struct {
    const char* name;
    int hotX, hotY;
    bool tipOfFinger;  // nothing drawn straight above the hot spot
  } cursors[] = {{"Hand.bmp", 13, 7, true}, {"HandMail.bmp", 13, 7, true},
                 {"HandMove.bmp", 8, 9, false}};
  for (const auto& c : cursors) {
    const Surface s = Load(c.name);
    ASSERT_EQ(s.Width(), 32) << c.name;
    int key = 0;
    // Only black, white and the transparent key may appear.
    for (Colour p : s.Pixels()) {
      EXPECT_TRUE(p == px::kBlack || p == px::kWhite || p == px::kTransparentKey)
          << c.name << " has " << Hex(p);
      key += p == px::kTransparentKey;
    }
    // More than a third of the 1024 pixels, over 341, must be transparent.
    EXPECT_GT(key, 32 * 32 / 3) << c.name << " is mostly drawing";
    EXPECT_NE(At(s, c.hotX, c.hotY), px::kTransparentKey) << c.name;
    if (c.tipOfFinger) {
      // For a fingertip, every pixel in the hot spot's column above it must be transparent, so the
      // drawing's top edge is the spot itself.
      for (int y = 0; y < c.hotY; ++y)
        EXPECT_EQ(At(s, c.hotX, y), px::kTransparentKey) << c.name << " above the tip, y " << y;
    }
  }
}

TEST(Transparency, PicturesWithTransparentPartsHaveKeyOutsideAndDrawingInside) {
  const struct {
    const char* name;
    int outX, outY;  // a pixel that must be transparent
    int inX, inY;    // one that must be drawn
  } pictures[] = {
      {"EdBall.bmp", 0, 0, 7, 7},          {"BallSmall.bmp", 0, 0, 3, 3},
      {"EdBall.bmp", 13, 13, 7, 2},        {"BallSmall.bmp", 6, 6, 3, 1},
      {"EditorIcon32.bmp", 16, 2, 16, 16}, {"EditorIcon16.bmp", 8, 1, 8, 8},
      {"GlintoIcon.bmp", 0, 0, 16, 8},
  };
  // Each entry pairs one pixel that must be transparent with one that must be drawn; EdBall and
  // BallSmall appear twice to test opposite corners.
  for (const auto& p : pictures) {
    const Surface s = Load(p.name);
    EXPECT_EQ(At(s, p.outX, p.outY), px::kTransparentKey) << p.name;
    EXPECT_NE(At(s, p.inX, p.inY), px::kTransparentKey) << p.name;
  }
}

}  // namespace
