// Editor: the level editor. Everything it reads and writes lies beside the
// program file: Levels/*.dat, Pictures/ and Fonts/.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "platform/forms/ui.h"
#include "platform/sdl/sdl_host.h"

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

// SIGINT and SIGTERM reach the program as the same quit request as the
// close box; this tells them apart, since a signal must never wait on a
// question nobody may be there to answer.
volatile sig_atomic_t gSignalled = 0;
struct sigaction gPrevious[2];

void OnSignal(int sig) {
  gSignalled = 1;
  const struct sigaction& prev = gPrevious[sig == SIGINT ? 0 : 1];
  if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler != nullptr) prev.sa_handler(sig);
  else ::_exit(128 + sig);
}

void NoteSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &gPrevious[0]);
  sigaction(SIGTERM, &sa, &gPrevious[1]);
}

}  // namespace

int main() {
  const std::filesystem::path exe = ProgramFile();
  const std::string folder = exe.parent_path().string();
  ui::SdlHost host("Editor", folder);
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  const ed::EditorPictures pictures = ed::LoadEditorPictures(folder + "/Pictures");
  ed::EditorForm frmMain(ui, folder, pictures);
  frmMain.gamePath = GameBeside(exe);
  frmMain.picturesFolder = folder + "/Pictures";
  if (!frmMain.Form_Load()) return 1;
  NoteSignals();
  // Window events drive everything; the pump waits for them.
  while (frmMain.Running()) {
    try {
      ui.PumpUntil(host.Ticks() + 1000);
    } catch (const ui::QuitRequested&) {
      // The close box asks about unsaved changes as Exit does; a signal ends
      // the editor at once.
      if (gSignalled || frmMain.QueryExit()) break;
    }
  }
  return 0;
}
