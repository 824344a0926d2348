// Editor: the level editor. Run in place, everything it reads and writes lies
// beside the program file: Levels/*.dat, Pictures/ and Fonts/. Installed, it
// reads the shipped levels and saves into the player's own Levels folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/editor_form.h"
#include "editor/editor_pictures.h"
#include "editor/options.h"
#include "editor/set_share.h"
#include "rules/level_file.h"
#include "proof/set_proof.h"
#include "proof/sheet_mask.h"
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

// --export NAME FILE: every level not yet proven is checked first, as
// Export in the window does; a level not proven is a warning, not a refusal.
int ExportFromShell(const std::string& name, const std::string& file, bool force, const std::string& setsFolder,
                    const ed::LevelFolders& shipped, const std::string& proofsPath, const std::string& pictures) {
  const char* const program = files::ProgramName();
  // Replacing a file is asked for, never done by surprise.
  struct stat st {};
  if (!force && ::lstat(file.c_str(), &st) == 0) {
    std::fprintf(stderr, "%s: %s\n", program,
                 text::Fill(text::Tr("%1 is there already; give --force to replace it"), {file}).c_str());
    return 1;
  }
  sets::EditedSet set;
  std::string why;
  if (!ed::OpenSetByName(name, setsFolder, shipped.ShippedFolder(), set, why)) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
  }
  const ed::LevelFolders folders = ed::FoldersOf(set, shipped);
  std::vector<sets::LevelBytes> levels;
  if (!ed::LevelsOf(set, folders, levels, why)) {
    std::fprintf(stderr, "%s: %s: %s\n", program, name.c_str(), why.c_str());
    return 1;
  }
  sets::ProofCache cache(proofsPath);
  if (!proofsPath.empty()) cache.Load();
  std::vector<sets::Proof> verdicts;
  const rules::CollisionMask mask = check::SheetMask(pictures);
  for (const sets::LevelBytes& b : levels) {
    const std::string key = sets::LevelKey(b);
    sets::Proof p = cache.Find(key);
    if (p == sets::Proof::Unknown) {
      p = sets::ProofOf(check::ProveForSet(lvl::Decode(b), mask, check::kSetTimeLimit, check::kSetMaxStates,
                                            nullptr));
      if (!proofsPath.empty()) cache.Store(key, p);
    }
    verdicts.push_back(p);
  }
  if (const std::string note = ed::NotProvenText(verdicts); !note.empty())
    std::fprintf(stderr, "%s: warning: in the set %s, %s\n", program, name.c_str(), note.c_str());
  if (!ed::ExportSet(set, folders, file, force, why)) {
    std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), why.c_str());
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path exe = ProgramFile();
  text::SetUpLanguage(text::LocaleFolder(exe.parent_path().string()));
  const ed::EditorOptions opt = ed::ReadEditorOptions(files::Arguments(argc, argv));
  const files::Layout layout =
      files::FindLayout(exe.parent_path().string(), opt.dataFolder, files::ProcessEnvironment());
  if (const int status = ed::AnswerEditorCommandLine(opt, layout); status >= 0) return status;
  const std::string setsFolder = layout.userData.empty() ? std::string() : layout.userData + "/" + sets::kSetsFolder;
  const std::string proofsPath = layout.userData.empty() ? std::string() : layout.userData + "/" + sets::kProofsFile;
  const ed::LevelFolders shipped =
      layout.installed ? ed::LevelFolders(layout.data + "/Levels",
                                          layout.userData.empty() ? std::string() : layout.userData + "/Levels",
                                          layout.userProblem)
                       : ed::LevelFolders(layout.data + "/Levels", "");
  if (!opt.exportSet.empty())
    return ExportFromShell(opt.exportSet, opt.exportFile, opt.force, setsFolder, shipped, proofsPath, layout.data + "/Pictures");

  const std::string& folder = layout.data;
  ui::SdlHost host(files::ProgramName(), folder, GLINTO_APP_ID);
  if (!host.HasDisplay()) return 1;  // the host has said why
  if (opt.scale > 0) host.SetWindowScale(opt.scale);
  ui::Ui ui(host, ed::layout::kWidth, ed::layout::kHeight);
  // The bricks look as the game shows them: with the colour marks when the player has them on.
  const bool marks = !layout.config.empty() && ed::ColourMarksOn(layout.config + "/Settings.txt");
  const ed::EditorPictures pictures = ed::LoadEditorPictures(folder + "/Pictures", marks);
  ed::EditorForm frmMain(ui, folder, pictures);
  frmMain.UseLevelFolders(shipped);
  frmMain.setsFolder = setsFolder;
  frmMain.proofsPath = proofsPath;
  if (!opt.setName.empty()) {
    std::string why;
    if (!frmMain.OpenSet(opt.setName, why)) {
      std::fprintf(stderr, "%s: %s\n", files::ProgramName(), why.c_str());
      return 1;
    }
  }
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
  // Ended by a signal, with whatever was not saved left unwritten: not a
  // success for whoever sent it.
  return host.QuitSignalled() ? 1 : 0;
}
