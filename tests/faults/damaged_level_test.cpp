// Ball starts that the editor never writes (or writes only at the very
// edge): the ball must stay in the playfield whatever the player holds from
// the first tick on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/shell/shell.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/game_driver.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Nine empty rows and one gem at the start of the last row; only the ball start varies between
// runs.
const char* const kGemOnly[10] = {"........", "........", "........", "........", "........",
                                  "........", "........", "........", "........", "G......."};

// A ball start and direction, with the key held down for the whole run.
struct Start {
  std::int16_t x, y, dir;
  bool left, right;
};

TEST(DamagedLevel, BallStartsOnOrBeyondTheWallsStayInThePlayfield) {
  // Starts on the side walls, on the top and bottom edges, and well outside the field; where there
  // is a nearest side, the key held pushes the ball toward it.
  const Start starts[] = {
      {0, 74, 1, true, false},     {246, 74, 1, false, true},   {-40, 74, -1, true, false},
      {120, 0, -1, false, false},  {120, 150, 1, false, false}, {120, -9, -1, false, false},
      {300, 400, 1, false, true},  {0, 0, -1, true, false},
  };
  for (const Start& st : starts) {
    glinto::testing::TempFolder folder;
    fs::create_directories(folder / "Levels");
    const auto level = lvl::Encode(glinto::testing::LevelFromRows(kGemOnly, st.x, st.y, st.dir));
    faults::WriteAll(folder / "Levels/LEV01.DAT", std::string(level.begin(), level.end()));
    gamedrive::PlayHost host;
    glinto::Game g(host, folder.path());
    gamedrive::Driver d(g, host);
    host.messageAnswers.push_back(1);
    ASSERT_TRUE(glinto::InitGame(g));
    d.StartGame(true, 1, 13, false);
    gamedrive::Keys keys;
    keys.left = st.left;
    keys.right = st.right;
    // Every one of the 400 ticks must succeed, and afterwards the driver must have recorded
    // nothing broken for this start.
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(d.Tick(keys));
    EXPECT_EQ(d.broken, "") << "start " << st.x << ", " << st.y;
  }
}

}  // namespace
