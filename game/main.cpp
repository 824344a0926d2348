// Glinto: the game program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/levels/level_start.h"
#include "game/shell/game.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "platform/files/layout.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  const std::string name = files::ProgramName();
  const files::Options opt = files::ParseCommandLine(files::Program::Game, files::Arguments(argc, argv));
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string programFolder = ec ? std::string(".") : exe.parent_path().string();
  const files::Layout layout = files::FindLayout(programFolder, opt.dataFolder, files::ProcessEnvironment());
  if (const int status = files::AnswerCommandLine(files::Program::Game, opt, layout); status >= 0) return status;

  std::string practice;
  if (!opt.practiceFile.empty()) {
    // Made absolute now: start-up changes the current folder.
    practice = std::filesystem::absolute(opt.practiceFile, ec).string();
    if (ec) practice = opt.practiceFile;
    const std::string problem = glinto::PracticeFileProblem(practice);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
      return 1;
    }
  }
  if (layout.installed && layout.userData.empty())
    std::fprintf(stderr, "%s: %s: high scores and settings will not be kept\n", name.c_str(),
                 layout.userProblem.c_str());

  ui::SdlHost host(name, layout.data, GLINTO_APP_ID);
  if (!host.HasDisplay()) return 1;  // the host has said why
  if (opt.scale > 0) host.SetWindowScale(opt.scale);
  glinto::Game game(host, layout);
  game.practiceFile = practice;
  game.fullScreenChoice = opt.fullScreen;
  // A start-up that fails has shown its box and said why on stderr.
  return glinto::RunGame(game) ? 0 : 1;
}
