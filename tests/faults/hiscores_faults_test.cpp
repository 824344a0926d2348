// The high-score table on a disk that will not take it: a read-only disk, a
// file that cannot be written, a folder where the file should be, a full
// disk. The game says the table could not be saved, keeps it for the run,
// plays on, and the file holds the old table untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "game/scores/hiscores.h"
#include "game/scores/hiscores_window.h"
#include "game/shell/shell.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/game_driver.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using glinto::testing::LevelFromRows;
using glinto::testing::TempFolder;

// A row of white bricks above the ball, which flies up: 3 points at once.
const char* const kRowAbove[10] = {"........", "........", "........", "11111111", "........",
                                   "........", "........", "........", "........", "G......."};

// The old table: the Normal group has room for a score of 3.
glinto::HiScoreTable OldTable() {
  glinto::HiScoreTable t;
  t[1] = {"ABC", 12, 4000};
  t[7] = {"NOR", 7, 900};
  t[8] = {"MAL", 3, 500};
  t[10] = {"SLO", 2, 50};
  return t;
}

enum class Failure { ReadOnlyDisk, FileUnwritable, FolderInPlace, FullDisk, SizeLimit };

struct Case {
  const char* name;
  Failure failure;
  const char* reason;  // the system's words the message must end with; empty: any
};

const Case kCases[] = {
    {"read_only_disk", Failure::ReadOnlyDisk, "read-only file system"},
    {"file_unwritable", Failure::FileUnwritable, ""},
    {"folder_in_place_of_the_file", Failure::FolderInPlace, ""},
    {"full_disk", Failure::FullDisk, "no space left on device"},
    {"file_size_limit", Failure::SizeLimit, "file too large"},
};

class TableNotSaved : public ::testing::TestWithParam<Case> {
 protected:
  std::string Path(const std::string& rel) const { return folder / rel; }
  void Populate() {
    fs::create_directories(Path("Levels"));
    const auto level = lvl::Encode(LevelFromRows(kRowAbove, 120, 74, -1));
    for (int n : {1, 2}) faults::WriteAll(Path("Levels/" + lvl::LevelFileName(n)), std::string(level.begin(), level.end()));
    const auto table = glinto::EncodeHiScores(OldTable());
    oldBytes.assign(table.begin(), table.end());
    if (GetParam().failure == Failure::FolderInPlace) fs::create_directory(Path(glinto::kHiScoresFile));
    else faults::WriteAll(Path(glinto::kHiScoresFile), oldBytes);
    std::error_code ec;
    fs::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", Path("Pictures"), ec);
  }
  std::string OnDisk() const { return faults::ReadAll(Path(glinto::kHiScoresFile)); }

  // Plays until the row gives its points, quits, and names the score.
  void PlayAndQuit(gamedrive::Driver& d, int speedDelay) {
    d.StartGame(false, 1, speedDelay, true);
    gamedrive::Keys none;
    for (int i = 0; i < 200 && game->s.game.p.Score == 0; ++i) ASSERT_TRUE(d.Tick(none));
    ASSERT_EQ(game->s.game.p.Score, 3);
    gamedrive::Keys quit;
    quit.q = true;
    EXPECT_FALSE(d.Tick(quit));
  }

  TempFolder folder;
  faults::Mount mount;
  std::string oldBytes;
  gamedrive::PlayHost host;
  std::unique_ptr<glinto::Game> game;
};

TEST_P(TableNotSaved, TheGameSaysSoPlaysOnAndTheFileStaysAsItWas) {
  const Case& c = GetParam();
  std::unique_ptr<faults::Unwritable> locked;
  std::unique_ptr<faults::FileSizeLimit> limit;
  if (c.failure == Failure::FullDisk && !mount.Tiny(folder.path(), 64 * 1024))
    GTEST_SKIP() << "no small disk: " << mount.why() << " (file_size_limit stands in for it)";
  Populate();
  switch (c.failure) {
    case Failure::ReadOnlyDisk:
      if (!mount.ReadOnly(folder.path())) GTEST_SKIP() << mount.why();
      break;
    case Failure::FileUnwritable:
      locked = std::make_unique<faults::Unwritable>(Path(glinto::kHiScoresFile));
      if (!locked->ok()) GTEST_SKIP() << locked->why();
      break;
    case Failure::FullDisk:
      faults::FillDisk(folder.path());
      break;
    default:
      break;
  }
  game = std::make_unique<glinto::Game>(host, folder.path());
  gamedrive::Driver d(*game, host);
  d.checker.tableReachesDisk = false;
  host.messageAnswers.push_back(1);
  ASSERT_TRUE(glinto::InitGame(*game));
  if (c.failure == Failure::SizeLimit) limit = std::make_unique<faults::FileSizeLimit>(40);

  PlayAndQuit(d, 13);
  auto& form = glinto::HiScoresForm(*game);
  const std::string said = form.Label1.caption;
  std::printf("%s: %s\n", c.name, said.c_str());
  EXPECT_EQ(said.rfind("The table could not be saved: ", 0), 0u) << said;
  if (*c.reason) {
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
  }
  // The new entry stays for the rest of the run (a folder gave no old table).
  const bool hadTable = c.failure != Failure::FolderInPlace;
  EXPECT_EQ(game->s.HiScoreTable[hadTable ? 9 : 7].score, 3);
  if (hadTable) {
    EXPECT_EQ(game->s.HiScoreTable[7], OldTable()[7]);
  }

  // Plays on: another game, at Super speed where 3 points enter the table
  // again, with the rules holding and the same answer.
  PlayAndQuit(d, 5);
  EXPECT_EQ(d.broken, "");
  EXPECT_EQ(form.Label1.caption.rfind("The table could not be saved: ", 0), 0u);

  limit.reset();
  locked.reset();
  if (c.failure == Failure::FolderInPlace) {
    EXPECT_TRUE(fs::is_directory(Path(glinto::kHiScoresFile)));
  } else {
    EXPECT_EQ(OnDisk(), oldBytes) << "the old table was touched";
  }
  // Nothing of the failed saves is left beside the table.
  for (const auto& e : fs::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Failures, TableNotSaved, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
