// Glinto: the game program.
#include <filesystem>
#include <system_error>

#include "game/shell/game.h"
#include "game/shell/shell.h"
#include "platform/sdl/sdl_host.h"

int main() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string folder = ec ? std::string(".") : exe.parent_path().string();
  ui::SdlHost host(glinto::kTitle, folder);
  if (!host.HasDisplay()) return 1;  // the host has said why
  glinto::Game game(host, folder);
  glinto::RunGame(game);
  return 0;
}
