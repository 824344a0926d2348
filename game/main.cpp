// Glinto: the game program.
#include <atomic>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/levels/level_start.h"
#include "game/sets/level_set.h"
#include "game/sets/set_import.h"
#include "game/shell/game.h"
#include "game/shell/options.h"
#include "game/state/settings.h"
#include "game/shell/shell.h"
#include "game/shell/watch.h"
#include "platform/files/command_line.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/sdl/sdl_host.h"
#include "proof/set_proof.h"
#include "platform/text/language.h"

using text::Fill;
using text::Tr;

// Each action the command line asks for returns before the game window opens. Failures exit with
// 1, except a named level set that cannot be played, which exits with 2.
int main(int argc, char** argv) {
  const std::string name = files::ProgramName();
  std::error_code ec;
  // On Linux /proc/self/exe links to the running program; if it cannot be read, the program folder
  // is the current folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string programFolder = ec ? std::string(".") : exe.parent_path().string();
  // First of all: the command line's answers are in the player's language.
  text::SetUpLanguage(text::LocaleFolder(programFolder));
  const glinto::GameOptions opt = glinto::ReadGameOptions(files::Arguments(argc, argv));
  const files::Layout layout = files::FindLayout(programFolder, opt.dataFolder, files::ProcessEnvironment());
  glinto::GameKeyNames keys;
  // The settings are read here only for --help, the one answer that prints the player's keys;
  // otherwise keys stays as constructed.
  if (opt.action == glinto::GameOptions::Action::Help) {
    // --help names the keys this player has chosen.
    using C = glinto::GameCommand;
    const glinto::GameKeys k = glinto::ReadSettings(layout).keys;
    keys = {glinto::KeyName(k[C::SteerLeft]), glinto::KeyName(k[C::SteerRight]), glinto::KeyName(k[C::Pause]),
            glinto::KeyName(k[C::Continue]),  glinto::KeyName(k[C::Restart]),    glinto::KeyName(k[C::Quit])};
  }
  // A status of 0 or more means the options were answered without a game (help and the like), and
  // that status is the exit code.
  if (const int status = glinto::AnswerGameCommandLine(opt, layout, keys); status >= 0) return status;

  if (!opt.replayFile.empty()) {
    // Read and checked to its end before anything is shown.
    // The name as typed may hold anything; the terminal gets it escaped.
    const std::string shownFile = files::Printable(opt.replayFile);
    glinto::replay::Recording rec;
    const glinto::replay::ReadResult read = glinto::replay::ReadRecordingFile(opt.replayFile, rec);
    if (!read.ok()) {
      std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shownFile.c_str(), files::Printable(read.why).c_str());
      return 1;
    }
    // The recording was read in full above, so a bad file never opens a window.
    ui::SdlHost host(name, layout.data, GLINTO_APP_ID);
    if (!host.HasDisplay()) return 1;
    if (opt.scale > 0) host.SetWindowScale(opt.scale);
    if (opt.positioned) host.SetWindowPosition(opt.positionX, opt.positionY);
    const glinto::ReplayResult r = glinto::WatchRecording(host, layout, rec, true, nullptr,
                                                            glinto::ReadSettings(layout).colourMarks);
    // A recording that goes out of step is reported on stderr but still exits with 0, like a
    // finished watch.
    if (r.kind == glinto::ReplayResult::Kind::OutOfStep)
      std::fprintf(stderr, "%s: %s: the recording went out of step: %s\n", name.c_str(), shownFile.c_str(),
                   r.why.c_str());
    // Stopped before its end (Q, Esc, the close box, SIGTERM): where it was,
    // not a line that reads as the game's end.
    if (r.kind == glinto::ReplayResult::Kind::Stopped)
      std::printf("stopped at %s\n", glinto::replay::EndLine(r.reached).c_str());
    else
      std::printf("%s\n", glinto::replay::EndLine(r.reached).c_str());
    return 0;
  }

  // Empty when there is no user data folder, which makes --import fail and leaves --set with no
  // set to find.
  const std::string setsFolder = layout.userData.empty() ? std::string() : layout.userData + "/" + sets::kSetsFolder;
  if (!opt.importFile.empty()) {
    if (setsFolder.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), Fill(Tr("%1: no folder for level sets"), {layout.userProblem}).c_str());
      return 1;
    }
    const sets::ImportResult r = sets::ImportSet(opt.importFile, setsFolder, {sets::kShippedName});
    if (!r.ok) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), r.why.c_str());
      return 1;
    }
    std::printf("%s\n", r.folder.c_str());
    return 0;
  }
  std::string requestedSet, startMessage;
  // An empty name and the shipped set's name are not checked. A name that fails ValidName, or no
  // sets folder, is judged as a default LevelSet.
  if (!opt.setName.empty() && opt.setName != sets::kShippedName) {
    const sets::LevelSet set = setsFolder.empty() || !sets::ValidName(opt.setName)
                                   ? sets::LevelSet{}
                                   : sets::ReadSet(setsFolder + "/" + opt.setName, opt.setName);
    if (!set.Playable()) {
      const bool none = set.name.empty() || set.noSetFile;
      std::fprintf(stderr, "%s: %s\n", name.c_str(),
                   files::Printable(none ? Fill(Tr("there is no level set '%1'"), {opt.setName})
                                         : Fill(Tr("the level set '%1' is damaged: %2"), {opt.setName, set.problem}))
                       .c_str());
      return 2;
    }
  }
  // Unlike --import, a failed --open does not stop the game: the reason goes to stderr and into
  // startMessage, which is handed to the game. A successful import's name replaces the set asked
  // for with --set.
  requestedSet = opt.setName;
  if (!opt.openFile.empty()) {
    // Without a sets folder, the failure carries the layout's userProblem.
    const sets::ImportResult r = setsFolder.empty()
                                     ? sets::ImportResult{false, {}, {}, false, layout.userProblem}
                                     : sets::ImportSet(opt.openFile, setsFolder, {sets::kShippedName});
    if (r.ok) {
      requestedSet = r.name;
    } else {
      startMessage = Tr("The level set could not be imported.") + std::string("\n") + r.why;
      std::fprintf(stderr, "%s: %s\n", name.c_str(), r.why.c_str());
    }
  }

  std::string practice;
  if (!opt.practiceFile.empty()) {
    // Made absolute now: start-up changes the current folder.
    practice = std::filesystem::absolute(opt.practiceFile, ec).string();
    if (ec) practice = opt.practiceFile;
    // The level is checked before any window opens: a missing, short or unreadable file, or one
    // with a cell code that has no brick, exits with 1.
    const std::string problem = glinto::PracticeFileProblem(practice);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), files::Printable(problem).c_str());
      return 1;
    }
  }
  // Only a warning: the game still runs, it just keeps nothing.
  if (layout.installed && layout.userData.empty())
    std::fprintf(stderr, "%s: %s\n", name.c_str(),
                 Fill(Tr("%1: high scores and settings will not be kept"), {layout.userProblem}).c_str());

  ui::SdlHost host(name, layout.data, GLINTO_APP_ID);
  if (!host.HasDisplay()) return 1;  // the host has said why
  if (opt.scale > 0) host.SetWindowScale(opt.scale);
  if (opt.positioned) host.SetWindowPosition(opt.positionX, opt.positionY);
  glinto::Game game(host, layout);
  game.recorder = std::make_unique<glinto::replay::Recorder>();
  game.practiceFile = practice;
  game.practiceNumber = opt.levelNumber;
  game.practiceTitle = opt.levelTitle;
  game.requestedSet = requestedSet;
  game.startMessage = startMessage;
  // The proofs of the sets' levels run while the game is played, and end with it.
  // They play with the collision pixels of the brick sheet the game plays with.
  std::unique_ptr<sets::ProofRunner> proofs;
  // Proofs are kept in a file in the user data folder, so without one there is no runner. The
  // cancel flag handed to the function is passed on to ProveForSet.
  if (!layout.userData.empty()) {
    proofs = std::make_unique<sets::ProofRunner>(
        [mask = game.mask](const sets::LevelBytes& bytes, const std::atomic<bool>& cancel) {
          return sets::ProofOf(check::ProveForSet(lvl::Decode(bytes), mask, check::kSetTimeLimit,
                                                   check::kSetMaxStates, &cancel));
        },
        layout.userData + "/" + sets::kProofsFile);
    game.proofs = proofs.get();
  }
  game.fullScreenChoice = opt.fullScreen;
  // A start-up that fails has shown its box and said why on stderr.
  const bool started = glinto::RunGame(game);
  // The runner is stopped only after RunGame has returned, so game.proofs is used only while it
  // runs.
  if (proofs) proofs->Stop();
  return started ? 0 : 1;
}
