// The editor's Save on a disk that will not take it. Whatever happens, the
// message and the file agree: "saved" means the file holds the level shown
// (and keeps its bytes after the record); "could not be saved" means the
// file is exactly as it was, and so is the preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "tests/faults/fault_support.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

enum class Failure { ReadOnlyDisk, FileUnwritable, FullDisk, FullDiskFileGone, SizeLimit };

struct Case {
  const char* name;
  Failure failure;
  bool mustFail;  // a save that cannot succeed here; the others may
};

const Case kCases[] = {
    {"read_only_disk", Failure::ReadOnlyDisk, true},
    {"file_unwritable", Failure::FileUnwritable, true},
    {"full_disk", Failure::FullDisk, false},
    {"full_disk_file_removed_meanwhile", Failure::FullDiskFileGone, true},
    {"file_size_limit_inside_the_record", Failure::SizeLimit, true},
};

class EditorSave : public ::testing::TestWithParam<Case> {
 protected:
  std::string Levels() const { return folder / "Levels"; }
  std::string File() const { return Levels() + "/LEV01.DAT"; }

  glinto::testing::TempFolder folder;
  faults::Mount mount;
  ui::TestHost host;
  ui::Ui ui{host, ed::layout::kWidth, ed::layout::kHeight};
  ed::EditorPictures pictures = ed::LoadEditorPictures(std::string(GLINTO_BIN_DIR) + "/Pictures");
  std::unique_ptr<ed::EditorForm> form;
};

TEST_P(EditorSave, SaysWhatHappenedAndTheFileAgrees) {
  const Case& c = GetParam();
  fs::create_directories(Levels());
  const bool full = c.failure == Failure::FullDisk || c.failure == Failure::FullDiskFileGone;
  if (full && !mount.Tiny(Levels(), 64 * 1024)) GTEST_SKIP() << "no small disk: " << mount.why();
  // A level of one brick, with 14 bytes after its record that must stay.
  lvl::LevelRecord old;
  old.SetCell(0, 0, lvl::kRed);
  old.start = {120, 74, 1};
  const auto record = lvl::Encode(old);
  const std::string before = std::string(record.begin(), record.end()) + "fourteen bytes";
  faults::WriteAll(File(), before);

  form = std::make_unique<ed::EditorForm>(ui, folder.path(), pictures);
  ASSERT_TRUE(form->Form_Load());
  form->lstLevels.SetListIndex(0);
  form->Command_Click(1);  // Load
  ASSERT_EQ(form->lblMsg.caption, "LEV01.DAT loaded");
  // Paint a brick the file does not have, early in the record, so that a
  // save cut short would show.
  ed::EditState painted = form->Doc().Edit();
  painted.cells[1] = lvl::kGem;
  form->Doc().Change(painted);
  const lvl::LevelRecord preview = form->PreviewLevel;

  std::unique_ptr<faults::Unwritable> locked;
  std::unique_ptr<faults::FileSizeLimit> limit;
  switch (c.failure) {
    case Failure::ReadOnlyDisk:
      if (!mount.ReadOnly(Levels())) GTEST_SKIP() << mount.why();
      break;
    case Failure::FileUnwritable:
      locked = std::make_unique<faults::Unwritable>(File());
      if (!locked->ok()) GTEST_SKIP() << locked->why();
      break;
    case Failure::FullDisk:
      faults::FillDisk(Levels());
      break;
    case Failure::FullDiskFileGone:
      fs::remove(File());
      faults::FillDisk(Levels());
      // Save asks about the file gone since it was read: write it anew.
      host.messageAnswers.push_back(1);
      break;
    case Failure::SizeLimit:
      limit = std::make_unique<faults::FileSizeLimit>(40);
      break;
  }
  const bool existed = fs::exists(File());
  const std::string was = existed ? faults::ReadAll(File()) : std::string();

  form->Command_Click(2);  // Save
  limit.reset();
  locked.reset();
  const std::string said = form->lblMsg.caption;

  if (said == "LEV01.DAT saved") {
    EXPECT_FALSE(c.mustFail) << "a save that cannot work said it worked";
    const std::string now = faults::ReadAll(File());
    ASSERT_EQ(now.size(), before.size());
    lvl::LevelRecord back;
    ASSERT_TRUE(lvl::ReadLevelFile(File(), back).ok());
    EXPECT_EQ(back.cells, form->EditLevel().cells);
    EXPECT_EQ(now.substr(86), "fourteen bytes");
    EXPECT_EQ(form->PreviewLevel, form->EditLevel());
    std::printf("%s: the save succeeded\n", c.name);
  } else {
    EXPECT_EQ(said.rfind("LEV01.DAT could not be saved: ", 0), 0u) << said;
    EXPECT_EQ(fs::exists(File()), existed) << "a failed save made or removed the file";
    if (existed) {
      EXPECT_EQ(faults::ReadAll(File()), was) << "a failed save changed the file";
    }
    // A question is asked over the window as the set now is: the preview
    // then shows the file gone, never the level that was not saved.
    if (host.messages.empty()) {
      EXPECT_EQ(form->PreviewLevel, preview) << "the preview shows a level that was not saved";
    } else {
      EXPECT_EQ(form->PreviewLevel, lvl::LevelRecord{}) << "the preview does not show the file as it was when asked";
    }
    std::printf("%s: %s\n", c.name, said.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, EditorSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
