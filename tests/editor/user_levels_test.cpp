// The editor installed: shipped levels read-only, the player's copies in a
// folder of their own that Save makes and writes, each name listed once.
#include "tests/editor/editor_fixture.h"

namespace edtest {
namespace {

// Starts the editor the way an installed copy runs it: shipped levels from Levels(), the player's
// copies from a second folder given to the form before Form_Load.
class EditorUserLevels : public EditorTest {
 protected:
  fs::path User() const { return fs::path(folder) / "home/glinto/Levels"; }
  // An empty user folder together with a problem text stands for a player's folder that could not
  // be found; Save then reports that text.
  void StartInstalled(const std::string& user, const std::string& problem = {}) {
    form = std::make_unique<ed::EditorForm>(ui, folder, pictures);
    form->UseLevelFolders(ed::LevelFolders(Levels().string(), user, problem));
    ASSERT_TRUE(form->Form_Load());
  }
  // Picks a list entry by its exact text and fails the test when it is absent, so tests name
  // levels rather than positions.
  void Select(const std::string& name) {
    const auto& items = form->lstLevels.Items();
    const auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end()) << name;
    form->lstLevels.SetListIndex(int(it - items.begin()));
  }
};

TEST_F(EditorUserLevels, TheListShowsEachNameOnceAndReadsThePlayersCopy) {
  WriteLevel("LEV01.DAT", MakeLevel(120, 74, 1, {{0, lvl::kWhite}}));
  WriteLevel("LEV02.DAT", MakeLevel(120, 74, 1, {{0, lvl::kWhite}}));
  fs::create_directories(User());
  const Bytes mine = LevelBytes(MakeLevel(100, 60, 0, {{5, lvl::kGem}}));
  // One name the shipped set also has, one only the player has, and one that differs from a
  // shipped name only in letter case.
  for (const char* name : {"LEV02.DAT", "MINE.DAT", "lev01.dat"}) {
    std::ofstream f(User() / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(mine.data()), std::streamsize(mine.size()));
  }
  StartInstalled(User().string());
  // The case-only match keeps the shipped spelling and is listed once; MINE.DAT is listed as well.
  EXPECT_EQ(form->lstLevels.Items(), (std::vector<std::string>{"LEV01.DAT", "LEV02.DAT", "MINE.DAT"}));
  Select("LEV02.DAT");
  // The player's copy takes the place of the shipped file of the same name, for the path and for
  // the preview read from it.
  EXPECT_EQ(form->LevelPath(), (User() / "LEV02.DAT").string());
  EXPECT_EQ(form->PreviewLevel, MakeLevel(100, 60, 0, {{5, lvl::kGem}}));
  Select("LEV01.DAT");  // the player's copy, whatever the case of its name
  EXPECT_EQ(form->LevelPath(), (User() / "lev01.dat").string());
}

TEST_F(EditorUserLevels, SaveWritesOnlyThePlayersFolderAndMakesItFirst) {
  const Bytes shipped = LevelBytes(MakeLevel(120, 74, 1, {{0, lvl::kWhite}}));
  WriteFile("LEV01.DAT", shipped);
  StartInstalled(User().string());
  // Starting up does not make the player's folder; only Save does.
  EXPECT_FALSE(fs::exists(User()));
  Select("LEV01.DAT");
  EXPECT_EQ(form->LevelPath(), LevelFile("LEV01.DAT").string());
  form->Command_Click(1);  // Load
  // Paints a cell so that the saved level differs from the shipped one, which the last check
  // relies on.
  form->EditScreen_MouseDown({ui::MouseButton::Left, 0, 40, 20});
  form->Command_Click(2);  // Save
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT saved");
  EXPECT_EQ(ReadFile("LEV01.DAT"), shipped);
  ASSERT_TRUE(fs::is_regular_file(User() / "LEV01.DAT"));
  EXPECT_EQ(form->LevelPath(), (User() / "LEV01.DAT").string());
  lvl::LevelRecord saved;
  ASSERT_TRUE(lvl::ReadLevelFile((User() / "LEV01.DAT").string(), saved).ok());
  EXPECT_EQ(saved, form->EditLevel());
  // Pads the shipped bytes into a full record and decodes it, to show the saved cells really
  // changed.
  EXPECT_NE(saved.cells, lvl::Decode([&] {
              std::array<std::uint8_t, lvl::kFileSize> a{};
              std::copy(shipped.begin(), shipped.end(), a.begin());
              return a;
            }()).cells);
}

TEST_F(EditorUserLevels, WithoutAPlayersFolderSaveSaysWhyAndWritesNothing) {
  const Bytes shipped = LevelBytes(MakeLevel(120, 74, 1, {{0, lvl::kWhite}}));
  WriteFile("LEV01.DAT", shipped);
  StartInstalled("", "HOME is not set");
  Select("LEV01.DAT");
  form->Command_Click(2);
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT could not be saved: HOME is not set");
  EXPECT_EQ(ReadFile("LEV01.DAT"), shipped);
}

}  // namespace
}  // namespace edtest
