// Glinto: the game program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/levels/level_start.h"
#include "game/shell/game.h"
#include "game/shell/help.h"
#include "game/shell/shell.h"
#include "platform/files/command_line.h"
#include "platform/files/layout.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  const std::string name = std::filesystem::path(argc > 0 && argv[0] ? argv[0] : "glinto").filename().string();
  const files::Options opt = files::ParseCommandLine(files::Program::Game, std::vector<std::string>(argv + 1, argv + argc));
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string programFolder = ec ? std::string(".") : exe.parent_path().string();
  const files::Layout layout = files::FindLayout(programFolder, opt.dataFolder, files::ProcessEnvironment());

  switch (opt.action) {
    case files::Options::Action::Error:
      std::fprintf(stderr, "%s: %s\n%s", name.c_str(), opt.error.c_str(), files::UsageText(files::Program::Game, name).c_str());
      return 2;
    case files::Options::Action::Version:
      std::printf("%s", files::VersionText(name).c_str());
      return 0;
    case files::Options::Action::Help:
      std::printf("%s", glinto::HelpText(name, layout).c_str());
      return 0;
    case files::Options::Action::Run: break;
  }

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
    std::fprintf(stderr, "%s: %s: high scores and settings will not be kept\n", glinto::kTitle,
                 layout.userProblem.c_str());

  ui::SdlHost host(glinto::kTitle, layout.data, GLINTO_APP_ID);
  if (!host.HasDisplay()) return 1;  // the host has said why
  if (opt.scale > 0) host.SetWindowScale(opt.scale);
  glinto::Game game(host, layout);
  game.practiceFile = practice;
  game.fullScreenChoice = opt.fullScreen;
  glinto::RunGame(game);
  return 0;
}
