// Editor: the level editor. Run in place, everything it reads and writes lies
// beside the program file: Levels/*.dat, Pictures/ and Fonts/. Installed, it
// reads the shipped levels and saves into the player's own Levels folder.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "platform/files/command_line.h"
#include "platform/files/layout.h"
#include "platform/forms/ui.h"
#include "platform/sdl/sdl_host.h"
#include "platform/text/language.h"

namespace {

std::filesystem::path ProgramFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::path(".") / "Editor";
  return exe;
}

// The game that stands beside the editor: `glinto` beside an installed
// `glinto-editor`, `Glinto` in the folder the build runs from.
std::string GameBeside(const std::filesystem::path& exe) {
  const std::filesystem::path folder = exe.parent_path();
  const bool installed = exe.filename() == "glinto-editor";
  const char* const names[2] = {installed ? "glinto" : "Glinto", installed ? "Glinto" : "glinto"};
  for (const char* name : names) {
    const std::filesystem::path p = folder / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return (folder / (installed ? "glinto" : "Glinto")).string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path exe = ProgramFile();
  text::SetUpLanguage(text::LocaleFolder(exe.parent_path().string()));
  const files::Options opt = files::ParseCommandLine(files::Program::Editor, files::Arguments(argc, argv));
  const files::Layout layout =
      files::FindLayout(exe.parent_path().string(), opt.dataFolder, files::ProcessEnvironment());
  if (const int status = files::AnswerCommandLine(files::Program::Editor, opt, layout); status >= 0) return status;

  const std::string& folder = layout.data;
  ui::SdlHost host(files::ProgramName(), folder, GLINTO_APP_ID);
  if (!host.HasDisplay()) return 1;  // the host has said why
  if (opt.scale > 0) host.SetWindowScale(opt.scale);
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  const ed::EditorPictures pictures = ed::LoadEditorPictures(folder + "/Pictures");
  ed::EditorForm frmMain(ui, folder, pictures);
  if (layout.installed)
    frmMain.UseLevelFolders(ed::LevelFolders(folder + "/Levels",
                                             layout.userData.empty() ? std::string() : layout.userData + "/Levels",
                                             layout.userProblem));
  frmMain.gamePath = GameBeside(exe);
  frmMain.picturesFolder = folder + "/Pictures";
  // A start-up that fails has shown its box and said why on stderr.
  if (!frmMain.Form_Load()) return 1;
  // Window events drive everything; the pump waits for them.
  while (frmMain.Running()) {
    try {
      ui.PumpUntil(host.Ticks() + 1000);
    } catch (const ui::QuitRequested&) {
      // The close box asks about unsaved changes as Exit does; a quit signal
      // (taken by the host) ends the editor at once.
      if (host.QuitSignalled() || frmMain.QueryExit()) break;
    }
  }
  return 0;
}
