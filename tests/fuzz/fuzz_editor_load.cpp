// Any bytes as the level file the editor opens: it selects, loads, moves the
// ball and saves without reading outside its arrays, and a save changes
// exactly the 86 bytes it reports.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "platform/headless/test_host.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const ed::EditorPictures& Pictures() {
  static const ed::EditorPictures pictures = ed::LoadEditorPictures(std::string(GLINTO_BIN_DIR) + "/Pictures");
  return pictures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchFolder() + "/editor";
    std::filesystem::create_directories(f + "/Levels");
    return f;
  }();
  const std::string file = folder + "/Levels/LEV01.DAT";
  fuzz::WriteBytes(file, data, size);

  ui::TestHost host;
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  ed::EditorForm form(ui, folder, Pictures());
  fuzz::Require(form.Form_Load(), "the editor starts");
  form.lstLevels.SetListIndex(0);
  form.Command_Click(1);  // Load
  // A loaded record may add a word on cells that hold no brick.
  const bool loaded = form.lblMsg.caption.rfind("LEV01.DAT loaded", 0) == 0;
  fuzz::Require(loaded == (size >= 86), "a whole record loads, a short one is reported");

  // The ball from the file may lie anywhere: every nudge keeps it inside.
  const ui::Key nudges[] = {ui::Key::Left, ui::Key::Up, ui::Key::Right, ui::Key::Down};
  for (std::size_t i = 86; i < size && i < 86 + 64; ++i) form.Form_KeyDown(nudges[data[i] & 3], 0);
  fuzz::Require(form.Ball.rect.x >= 0 && form.Ball.rect.x <= ed::layout::kBallMaxLeft && form.Ball.rect.y >= 0 &&
                    form.Ball.rect.y <= ed::layout::kBallMaxTop,
                "the ball stays in the edit area");

  form.Command_Click(2);  // Save
  const std::vector<std::uint8_t> after = fuzz::ReadBytes(file);
  if (form.lblMsg.caption == "LEV01.DAT saved") {
    fuzz::Require(after.size() == std::max<std::size_t>(size, 86), "a save keeps the file's length or makes it 86");
    fuzz::Require(std::memcmp(after.data(), form.EditLevel().cells.data(), 80) == 0, "the saved cells are the shown ones");
    fuzz::Require(size <= 86 || std::memcmp(after.data() + 86, data + 86, size - 86) == 0,
                  "the bytes after the record stay");
    fuzz::Require(form.PreviewLevel == form.EditLevel(), "the preview shows what was saved");
  } else {
    fuzz::Require(after.size() == size && (size == 0 || std::memcmp(after.data(), data, size) == 0),
                  "a refused save changes nothing");
  }
  return 0;
}
