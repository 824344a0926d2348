// Editor: the level editor. Run in place, everything it reads and writes lies
// beside the program file: Levels/*.dat, Pictures/ and Fonts/. Installed, it
// reads the shipped levels and saves into the player's own Levels folder.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "platform/files/command_line.h"
#include "platform/files/layout.h"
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

std::string HelpText(const std::string& name, const files::Layout& l) {
  std::string t = files::UsageText(files::Program::Editor, name);
  t +=
      "\n"
      "Keys: Left/Right/Up/Down move the ball start by 2 pixels, Ctrl+Up and\n"
      "Ctrl+Down select the level above or below, Ctrl+Z undoes, Ctrl+Y or\n"
      "Ctrl+Shift+Z redoes, Ctrl+P plays the level being edited in the game,\n"
      "Ctrl+K checks whether it can be cleared, Esc ends the editor.\n"
      "\n"
      "Files of this copy:\n";
  t += "  shipped levels  " + l.data + "/Levels\n";
  if (!l.installed) {
    t += "(run in place: Save writes into that folder)\n";
    return t;
  }
  if (l.userData.empty())
    t += "  your levels     none: " + l.userProblem + "\n";
  else
    t += "  your levels     " + l.userData + "/Levels (Save writes only here; the game\n"
         "                  plays your copy in place of the shipped level of the\n"
         "                  same name; delete it to return to the shipped one)\n";
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path exe = ProgramFile();
  const std::string name =
      std::filesystem::path(argc > 0 && argv[0] ? argv[0] : "glinto-editor").filename().string();
  const files::Options opt =
      files::ParseCommandLine(files::Program::Editor, std::vector<std::string>(argv + 1, argv + argc));
  const files::Layout layout =
      files::FindLayout(exe.parent_path().string(), opt.dataFolder, files::ProcessEnvironment());
  switch (opt.action) {
    case files::Options::Action::Error:
      std::fprintf(stderr, "%s: %s\n%s", name.c_str(), opt.error.c_str(),
                   files::UsageText(files::Program::Editor, name).c_str());
      return 2;
    case files::Options::Action::Version:
      std::printf("%s", files::VersionText(name).c_str());
      return 0;
    case files::Options::Action::Help:
      std::printf("%s", HelpText(name, layout).c_str());
      return 0;
    case files::Options::Action::Run: break;
  }

  const std::string& folder = layout.data;
  ui::SdlHost host("Editor", folder, GLINTO_APP_ID);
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
  if (!frmMain.Form_Load()) return 1;
  NoteSignals();
  // Window events drive everything; the pump waits for them.
  while (frmMain.Running()) {
    try {
      ui.PumpUntil(host.Ticks() + 1000);
    } catch (const ui::QuitRequested&) {
      // The close box asks about unsaved changes as Exit does; a signal ends
      // the editor at once.
      if (gSignalled || host.QuitSignalled() || frmMain.QueryExit()) break;
    }
  }
  return 0;
}
