// Editor: the level editor. Everything it reads and writes lies beside the
// program file: Levels/*.dat, Pictures/ and Fonts/.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "platform/forms/ui.h"
#include "platform/sdl/sdl_host.h"

namespace {

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

}  // namespace

int main() {
  const std::string folder = ProgramFolder();
  ui::SdlHost host("Editor", folder);
  if (!host.HasDisplay()) return 1;  // the host has said why
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  const ed::EditorPictures pictures = ed::LoadEditorPictures(folder + "/Pictures");
  ed::EditorForm frmMain(ui, folder, pictures);
  try {
    if (!frmMain.Form_Load()) return 1;
    // Window events drive everything; the pump waits for them.
    while (frmMain.Running()) ui.PumpUntil(host.Ticks() + 1000);
  } catch (const ui::QuitRequested&) {
    // The window's close box ends the editor like Exit: unsaved painting is lost.
  }
  return 0;
}
