// Installed copies carry no fonts: each face comes from the font packages,
// and a family that fontconfig replaces by another is not taken.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/sdl_font.h"

namespace {

TEST(SystemFonts, EveryFaceComesFromItsPackageAndNoStandInIsTaken) {
  for (const px::FontFace face : {px::FontFace::Mono, px::FontFace::Sans, px::FontFace::Arial})
    for (const bool bold : {false, true})
      for (const bool italic : {false, true}) {
        if (face != px::FontFace::Arial && italic) continue;
        const std::string file = ui::FontShelf::FileFor(face, bold, italic);
        std::string why;
        const std::string path = ui::FontShelf::SystemFontPath(file, why);
        ASSERT_FALSE(path.empty()) << file << ": " << why;
        EXPECT_EQ(std::filesystem::path(path).filename().string(), file);
      }
  std::string why;
  EXPECT_EQ(ui::FontShelf::SystemFontPath("Nonesuch-Bold.ttf", why), "");
  EXPECT_FALSE(why.empty());
}

}  // namespace
