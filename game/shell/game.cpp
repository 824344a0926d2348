#include "game/shell/game.h"

#include <cstdlib>
#include <filesystem>

namespace glinto {

namespace {
// Start-up makes Levels the current directory, after which a relative
// program folder would name the wrong place.
std::string Absolute(std::string folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(folder, ec);
  return ec ? folder : p.string();
}

Assets LoadAssets(ui::Host& host, const std::string& folder) {
  Assets a;
  a.Load(host, folder);
  return a;
}
}  // namespace

Game::Game(ui::Host& h, std::string f)
    : host(h), folder(Absolute(std::move(f))), ui(h, 640, 480), assets(LoadAssets(h, folder)), main(*this) {
  if (const char* log = std::getenv("GLINTO_TICK_LOG"); log && *log) tickLog = std::fopen(log, "w");
}

Game::~Game() {
  if (tickLog) std::fclose(tickLog);
}

void ShowNumber(ui::Label& label, long value) { label.caption = std::to_string(value); }

}  // namespace glinto
