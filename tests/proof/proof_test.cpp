#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "proof/level_player.h"
#include "proof/search.h"
#include "proof/sheet_mask.h"

namespace {

namespace fs = std::filesystem;

// The shipped sheet's bricks are whole cells but their black corners: the
// shape the checker and a game without pictures both feel.
TEST(CollisionMask, ShippedSheetIsTheStandardShape) {
  const rules::CollisionMask sheet = check::SheetMask(GLINTO_PICTURES_DIR);
  EXPECT_EQ(sheet, rules::CollisionMask::Standard());
  EXPECT_EQ(check::SheetMask("/nonexistent"), rules::CollisionMask::Standard());
  for (const auto& [code, x, y, solid] : {std::tuple{0, 10, 8, false}, {1, 10, 8, true}, {1, 0, 0, false},
                                          {1, 2, 0, true}, {1, 31, 15, false}, {15, 30, 13, true},
                                          {200, 16, 8, true}})
    EXPECT_EQ(sheet.Solid(std::uint8_t(code), x, y), solid) << code << " at " << x << "," << y;
}

// Proving runs in memory: a search, cleared or cut short, leaves no file or
// folder behind in the temporary folder (where a player would once have
// written its level).
TEST(Proving, CreatesNoFileOrFolder) {
  const fs::path tmp = fs::temp_directory_path() / ("glinto-proof-test-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);

  lvl::LevelRecord level;
  level.SetCell(3, 2, lvl::kWhite);
  level.start = {100, 100, 0};
  check::SearchOptions o;
  o.holdTicks = 8;
  const check::SearchResult cleared = check::Search(level, rules::CollisionMask::Standard(), o);
  o.maxStates = 50;
  level.SetCell(0, 0, lvl::kYellow);
  level.SetCell(7, 9, lvl::kSelectYellow);  // far away: the search is cut short first
  const check::SearchResult stopped = check::Search(level, rules::CollisionMask::Standard(), o);

  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(cleared.verdict, check::SearchResult::Verdict::Completable);
  EXPECT_NE(stopped.verdict, check::SearchResult::Verdict::Completable);
  EXPECT_TRUE(fs::is_empty(tmp)) << "proving left something in " << tmp;
  fs::remove_all(tmp);
}

}  // namespace
