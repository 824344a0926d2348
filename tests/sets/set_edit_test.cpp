// The editor's changes to a set: levels added, removed and moved with the
// numbers kept without gaps, set.txt rewritten with its unknown keys, the
// renumbering swapped in whole, and the shipped set left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "rules/level_file.h"
#include "game/sets/level_set.h"
#include "game/sets/set_edit.h"
#include "game/sets/set_import.h"
#include "platform/files/file_io.h"
#include "rules/field.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using glinto::testing::TempFolder;

std::string Slurp(const std::string& path) {
  std::string bytes, why;
  if (!files::ReadSmallFile(path, 1 << 20, bytes, why)) return "<" + why + ">";
  return bytes;
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A level whose first cell tells it apart.
lvl::LevelRecord Marked(std::uint8_t code) {
  lvl::LevelRecord l;
  l.cells[0] = code;
  l.start = {120, 74, 1};
  return l;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct SetEdit : ::testing::Test {
  TempFolder temp;
  std::string sets = temp / "Sets";
  sets::EditedSet set;

  // A set of `n` levels, level k's first cell holding k, titled "T<k>";
  // set.txt also holds a key this program does not know.
  void Make(int n) {
    std::string why;
    ASSERT_TRUE(sets::EditedSet::Create(sets, "mine", "My set", set, why)) << why;
    for (int k = 1; k <= n; ++k) ASSERT_EQ(set.Add(Marked(std::uint8_t(k)), "T" + std::to_string(k), why), k) << why;
    Put(set.Folder() + "/set.txt", Slurp(set.Folder() + "/set.txt") + "Colour=blue\n");
    ASSERT_TRUE(sets::EditedSet::Open(set.Folder(), "mine", set, why)) << why;
    ASSERT_EQ(set.Levels(), n);
  }
  // First cells of the level files, in order, and the titles.
  std::string Layout() const {
    std::string s;
    for (int k = 1; k <= set.Levels(); ++k) {
      const std::string bytes = Slurp(set.LevelPath(k));
      s += std::to_string(int(std::uint8_t(bytes[0]))) + ":" + set.Text().levelTitles[std::size_t(k)] + " ";
    }
    return s;
  }
};

TEST_F(SetEdit, RemovingAndMovingRenumberWithoutGapsAndKeepTitlesAndUnknownKeys) {
  Make(4);
  // Bytes after the record travel with their level.
  Put(set.LevelPath(3), Slurp(set.LevelPath(3)) + "tail");
  std::string why;
  ASSERT_TRUE(set.Remove(2, why)) << why;
  EXPECT_EQ(Layout(), "1:T1 3:T3 4:T4 ");
  EXPECT_EQ(Entries(set.Folder()), (std::vector<std::string>{"LEV01.DAT", "LEV02.DAT", "LEV03.DAT", "set.txt"}));
  EXPECT_EQ(Slurp(set.LevelPath(2)).substr(86), "tail");
  ASSERT_TRUE(set.Move(3, -1, why)) << why;
  EXPECT_EQ(Layout(), "1:T1 4:T4 3:T3 ");
  ASSERT_TRUE(set.Move(1, 1, why)) << why;
  EXPECT_EQ(Layout(), "4:T4 1:T1 3:T3 ");
  EXPECT_FALSE(set.Move(1, -1, why));
  EXPECT_FALSE(set.Move(3, 1, why));
  EXPECT_FALSE(set.Remove(4, why));

  // What is on disk reads back as the same set, a valid one for the game.
  EXPECT_EQ(Slurp(set.Folder() + "/set.txt"), "Title=My set\nLevel01=T4\nLevel02=T1\nLevel03=T3\nColour=blue\n");
  const sets::LevelSet judged = sets::ReadSet(set.Folder(), "mine");
  EXPECT_TRUE(judged.Playable()) << judged.problem;
  EXPECT_EQ(judged.levels, 3);
  // No work folder is left beside the set.
  EXPECT_EQ(Entries(sets), std::vector<std::string>{"mine"});

  // Duplicate copies bytes and title to the end; titles save in place.
  ASSERT_EQ(set.Duplicate(2, why), 4) << why;
  set.Text().author = "Me";
  set.Text().levelTitles[4] = "Copy";
  ASSERT_TRUE(set.SaveText(why)) << why;
  EXPECT_EQ(Layout(), "4:T4 1:T1 3:T3 1:Copy ");
  EXPECT_EQ(Slurp(set.Folder() + "/set.txt"),
            "Title=My set\nAuthor=Me\nLevel01=T4\nLevel02=T1\nLevel03=T3\nLevel04=Copy\nColour=blue\n");
}

TEST_F(SetEdit, TheRenumberedSetIsSwappedInWhole) {
  Make(3);
  struct stat before {};
  ASSERT_EQ(::stat(set.Folder().c_str(), &before), 0);
  // A reader that had the folder open before the change still sees the old
  // set whole: the folder was exchanged, not changed file by file.
  const std::string held = temp / "held";
  ASSERT_EQ(::link((set.Folder() + "/LEV02.DAT").c_str(), held.c_str()), 0);
  std::string why;
  ASSERT_TRUE(set.Remove(1, why)) << why;
  struct stat after {};
  ASSERT_EQ(::stat(set.Folder().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(Layout(), "2:T2 3:T3 ");
  // The old files were copied, never renamed, so a crash before the swap
  // leaves them where they were.
  struct stat heldSt {};
  ASSERT_EQ(::stat(held.c_str(), &heldSt), 0);
  EXPECT_EQ(heldSt.st_nlink, 1u);

  // A folder inside the set would be lost by the swap: the change stops
  // before anything moves.
  fs::create_directory(set.Folder() + "/notes");
  EXPECT_FALSE(set.Remove(1, why));
  EXPECT_NE(why.find("notes"), std::string::npos) << why;
  EXPECT_EQ(Layout(), "2:T2 3:T3 ");
  EXPECT_EQ(Entries(sets), std::vector<std::string>{"mine"});
}

TEST_F(SetEdit, NewSetsAreRefusedBadOrTakenNamesAndTitles) {
  std::string why;
  sets::EditedSet s;
  ASSERT_TRUE(sets::EditedSet::Create(sets, "Castle_2", "Castle", s, why)) << why;
  EXPECT_EQ(s.Levels(), 0);
  EXPECT_EQ(Slurp(s.Folder() + "/set.txt"), "Title=Castle\n");
  struct Case {
    std::string name, title, word;
  } cases[] = {
      {"castle_2", "X", "already"}, {"Glinto", "X", "shipped"}, {"-x", "X", "not a set name"},
      {"a b", "X", "not a set name"}, {"ok", "", "needs a title"}, {"ok", "  ", "needs a title"}, {"ok", std::string(41, 't'), "longer than 40"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(sets::EditedSet::Create(sets, c.name, c.title, s, why)) << c.name;
    EXPECT_NE(why.find(c.word), std::string::npos) << c.name << ": " << why;
  }
  EXPECT_EQ(Entries(sets), std::vector<std::string>{"Castle_2"});
}

TEST(SetEditShipped, TheShippedSetsLevelsAreNotChanged) {
  TempFolder temp;
  const std::string levels = temp / "Levels";
  fs::create_directory(levels);
  for (int k = 1; k <= rules::kLevelCount; ++k) {
    const auto r = lvl::Encode(Marked(1));
    Put(levels + "/" + lvl::LevelFileName(k), std::string(r.begin(), r.end()));
  }
  sets::EditedSet s = sets::EditedSet::Shipped(levels);
  EXPECT_TRUE(s.IsShipped());
  EXPECT_EQ(s.Levels(), rules::kLevelCount);
  std::string why;
  EXPECT_EQ(s.Add(Marked(2), "", why), 0);
  EXPECT_EQ(why, sets::kShippedReadOnly);
  EXPECT_EQ(s.Duplicate(1, why), 0);
  EXPECT_FALSE(s.Remove(1, why));
  EXPECT_EQ(why, sets::kShippedReadOnly);
  EXPECT_FALSE(s.Move(1, 1, why));
  EXPECT_EQ(why, sets::kShippedReadOnly);
  EXPECT_FALSE(s.SaveText(why));
  EXPECT_EQ(Entries(levels).size(), std::size_t(rules::kLevelCount));
}

TEST_F(SetEdit, AnExportedSetImportsAsTheSameLevels) {
  Make(2);
  Put(set.LevelPath(2), Slurp(set.LevelPath(2)) + "tail");
  std::vector<std::pair<std::string, std::string>> entries;
  std::string why;
  ASSERT_TRUE(sets::ShareEntries(sets::FormatSetText(set.Text(), set.Levels()), set.Levels(),
                                 [&](int n) { return set.LevelPath(n); }, entries, why))
      << why;
  const std::string file = temp / "out/mine.glinto";
  fs::create_directory(temp / "out");
  ASSERT_TRUE(sets::WriteShare(file, entries, why)) << why;
  EXPECT_EQ(Entries(temp / "out"), std::vector<std::string>{"mine.glinto"});  // no temporary left
  const sets::ImportResult r = sets::ImportSet(file, temp / "Imported", {});
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(Slurp(r.folder + "/LEV01.DAT"), Slurp(set.LevelPath(1)));
  EXPECT_EQ(Slurp(r.folder + "/LEV02.DAT"), Slurp(set.LevelPath(2)).substr(0, 86));
  EXPECT_EQ(Slurp(r.folder + "/set.txt"), Slurp(set.Folder() + "/set.txt"));

  // A damaged level stops the export with its name.
  Put(set.LevelPath(2), "short");
  EXPECT_FALSE(sets::ShareEntries("Title=x\n", 2, [&](int n) { return set.LevelPath(n); }, entries, why));
  EXPECT_NE(why.find("LEV02.DAT"), std::string::npos) << why;
}

}  // namespace
