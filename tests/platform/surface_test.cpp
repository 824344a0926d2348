/*
 * Tests of the pixel surface and its helpers: reads outside the picture give -1, blits clip
 * against both source and target and may OR colours in, a blit within one surface reads as if from
 * a copy, two-pixel pens, halving stretches and keyed copies, bitmap encoding that round trips and
 * refuses cut or oversized input, and UTF-8 conversion that replaces broken sequences.
 */
#include <gtest/gtest.h>

#include "platform/pixels/font.h"
#include "platform/pixels/surface.h"

namespace px {
namespace {

TEST(Surface, GetPixelIsMinusOneOutside) {
  Surface s(4, 3, Rgb(1, 2, 3));
  EXPECT_EQ(s.GetPixel(0, 0), 0x010203);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-32768, 32767}}) EXPECT_EQ(s.GetPixel(x, y), -1);
}

TEST(Surface, BlitsClipAgainstBothPicturesAndOrCombines) {
  Surface src(4, 4, Rgb(0, 0, 0x0F));
  src.SetPixel(0, 0, Rgb(0xF0, 0, 0));
  Surface dst(6, 6, Rgb(0, 0x10, 0));
  // ORed over green 0x10, the blue 0x0F gives 0x00100F; at (3,3) the source would be (4,4), past
  // its edge, so the green stays.
  dst.Blit(-1, -1, src, 0, 0, 4, 4, BlitOp::Or);  // the top-left source pixel falls outside
  EXPECT_EQ(dst.GetPixel(0, 0), 0x00100F);
  EXPECT_EQ(dst.GetPixel(2, 2), 0x00100F);
  EXPECT_EQ(dst.GetPixel(3, 3), 0x001000);
  // The default operation copies.
  dst.Blit(4, 4, src, 2, 2, 10, 10);  // only 2 x 2 exist in the source and fit the target
  EXPECT_EQ(dst.GetPixel(5, 5), 0x00000F);
  // From (3,3) the source holds a single pixel, so only (0,0) of the target changes.
  dst.Blit(0, 0, src, 3, 3, 5, 5);
  EXPECT_EQ(dst.GetPixel(0, 0), 0x00000F);
  EXPECT_EQ(dst.GetPixel(1, 1), 0x00100F) << "a 1 x 1 block copied nothing else";
}

TEST(Surface, ABlitOntoItselfMovesLikeACopyOfTheOriginal) {
  Surface s(4, 1);
  for (int x = 0; x < 4; ++x) s.SetPixel(x, 0, Colour(x + 1));
  // Overlapping to the right: a pixel-by-pixel forward copy would smear to 1,1,1,1, and 1,1,2,3
  // shows the original is read.
  s.Blit(1, 0, s, 0, 0, 3, 1);
  EXPECT_EQ(s.Pixels(), (std::vector<Colour>{1, 1, 2, 3}));
  s.Blit(0, 0, s, 1, 0, 3, 1);
  EXPECT_EQ(s.Pixels(), (std::vector<Colour>{1, 2, 3, 3}));
}

TEST(Surface, PenTwoOutlinesTwoApartCloseUp) {
  Surface s(20, 20);
  for (int i = 0; i <= 6; i += 2) s.RectOutline(i, i, 19 - i, 19 - i, kWhite, 2);
  // Each outline covers its own line and the one before it: 0..6 without a gap.
  for (int x = 0; x <= 6; ++x) EXPECT_EQ(s.GetPixel(x, 10), std::int32_t(kWhite)) << x;
  EXPECT_EQ(s.GetPixel(7, 10), 0);
  Surface p(4, 4);
  // A pen of 2 at (2,2) covers (1,1) to (2,2), as the checks show, and leaves (3,3) unlit.
  p.Point(2, 2, kWhite, 2);
  EXPECT_EQ(p.GetPixel(1, 1), std::int32_t(kWhite));
  EXPECT_EQ(p.GetPixel(2, 2), std::int32_t(kWhite));
  EXPECT_EQ(p.GetPixel(3, 3), 0);
}

TEST(Surface, StretchHalvesAndKeyedCopiesSkipTheKey) {
  Surface src(4, 2);
  for (int x = 0; x < 4; ++x) src.SetPixel(x, 0, Rgb(x * 10, 0, 0));
  src.SetPixel(0, 1, kTransparentKey);
  Surface half(2, 1, kWhite);
  // Pixel (1,0) takes source x 2, so the halving keeps every second pixel from the left.
  half.StretchBlit({0, 0, 2, 1}, src, {0, 0, 4, 2});
  EXPECT_EQ(half.GetPixel(0, 0), 0);
  EXPECT_EQ(half.GetPixel(1, 0), Rgb(20, 0, 0));
  Surface k(4, 2, kWhite);
  k.BlitKeyed(0, 0, src, 0, 0, 4, 2);
  EXPECT_EQ(k.GetPixel(0, 1), std::int32_t(kWhite));
}

TEST(Bitmap, RoundTripAndAnyBytesAreSafe) {
  Surface s(3, 2);
  s.SetPixel(2, 1, Rgb(9, 8, 7));
  s.SetPixel(0, 0, Rgb(255, 0, 128));
  Surface back;
  ASSERT_TRUE(DecodeBmp(EncodeBmp(s), back));
  EXPECT_EQ(back, s);
  std::vector<std::uint8_t> bytes = EncodeBmp(s);
  // Every proper prefix fails and leaves the output as it was.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    Surface out(1, 1, kWhite);
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
    EXPECT_FALSE(DecodeBmp(part, out)) << cut;
    EXPECT_EQ(out.GetPixel(0, 0), std::int32_t(kWhite));
  }
  bytes[22] = 0xFF;  // an absurd height
  bytes[25] = 0x7F;
  Surface out;
  EXPECT_FALSE(DecodeBmp(bytes, out));
}

TEST(Utf8, DecodesAndRejectsBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("a\xC2\xAB\xE2\x80\xA2"), (std::u32string{U'a', U'\u00AB', U'\u2022'}));
  // A three-byte sequence cut after two bytes gives two replacement characters.
  EXPECT_EQ(DecodeUtf8("\xE2\x80"), std::u32string{U'\uFFFD'} + U'\uFFFD');
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("«Glinto» €")), "«Glinto» €");
}

}  // namespace
}  // namespace px
