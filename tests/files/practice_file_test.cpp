// --practice refuses, before any window, a file that is not a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rules/level_file.h"
#include "game/levels/level_start.h"

namespace {

namespace fs = std::filesystem;

TEST(PracticeFile, OnlyACompleteLevelOfBrickCodesIsPlayed) {
  // The process id in the name keeps concurrent runs apart; the folder is removed at the end.
  const fs::path dir = fs::temp_directory_path() / ("glinto-practice-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  lvl::LevelRecord level;
  level.SetCell(3, 4, lvl::kWhite);
  level.start = {120, 74, 1};
  const auto good = lvl::Encode(level);
  // Copies the good encoding, cuts or pads it with zero bytes to the given size, may put code 200
  // at one byte offset, and returns the path.
  auto write = [&](const std::string& name, std::size_t size, int badCell = -1) {
    std::string bytes(good.begin(), good.end());
    bytes.resize(size, '\0');
    if (badCell >= 0) bytes[std::size_t(badCell)] = char(200);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  struct Case {
    std::string path, problem;
  };
  const std::string ok = write("LEV07.DAT", 86), longer = write("long.dat", 100);
  const std::string shortFile = write("short.dat", 40), empty = write("empty.dat", 0);
  // Offset 3 + 8 * 4 = 35 gets code 200, which the expected message reports as cell 4, 5.
  const std::string bad = write("bad.dat", 86, 3 + 8 * 4);
  const Case cases[] = {
      {ok, ""},
      {longer, ""},  // bytes after the record are never read
      {shortFile, shortFile + " is not a level: 40 of 86 bytes"},
      {empty, empty + " is not a level: 0 of 86 bytes"},
      {bad, bad + " is damaged: cell 4, 5 holds code 200, which is no brick"},
      {(dir / "gone.dat").string(), (dir / "gone.dat").string() + ": no such file or directory"},
      {dir.string(), dir.string() + ": is a directory"},
  };
  // An empty string means the file is playable; every other result starts with the path.
  for (const Case& c : cases) EXPECT_EQ(glinto::PracticeFileProblem(c.path), c.problem);
  fs::remove_all(dir);
}

}  // namespace
