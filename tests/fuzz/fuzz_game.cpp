// A game on a level made of any bytes, played with keys from the same input:
// the first 86 bytes are the level file (fewer make a short file), the next
// one picks practice, the coloured ball and the speed, and each byte after
// that holds Left, Right, Up, R and Q for 1 to 64 ticks. The game's rules
// are checked after every tick, as in the soak.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "rules/level_file.h"
#include "game/shell/shell.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/soak/play_driver.h"

namespace {
constexpr int kTicks = 2000;
constexpr int kSpeeds[] = {5, 9, 13, 17};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchFolder() + "/game";
    fs::create_directories(f + "/Levels");
    std::error_code ec;
    fs::create_directory_symlink(std::string(GLINTO_BIN_DIR) + "/Pictures", f + "/Pictures", ec);
    return f;
  }();
  const std::size_t levelBytes = std::min<std::size_t>(size, lvl::kFileSize);
  // Clearing level 1 starts level 2: the same bytes.
  for (int n : {1, 2}) fuzz::WriteBytes(folder + "/Levels/" + lvl::LevelFileName(n), data, levelBytes);
  std::error_code ec;
  fs::remove(folder + "/HiScores.DAT", ec);

  const std::uint8_t options = size > 86 ? data[86] : 0;
  const std::uint8_t* keys = size > 87 ? data + 87 : nullptr;
  const std::size_t keyCount = size > 87 ? size - 87 : 0;

  soak::PlayHost host;
  auto game = std::make_unique<glinto::Game>(host, folder);
  soak::Driver driver(*game, host);
  host.messageAnswers.push_back(1);
  fuzz::Require(glinto::InitGame(*game), "the game starts");
  try {
    driver.StartGame(options & 1, 1, kSpeeds[(options >> 2) & 3], options & 2);
    std::size_t k = 0;
    int left = 0;
    std::uint8_t held = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
      if (left == 0 && keyCount > 0) {
        held = keys[k++ % keyCount];
        left = 1 << (2 * (held >> 6));
      }
      --left;
      soak::Keys in;
      in.left = held & 1;
      in.right = held & 2;
      in.up = held & 4;
      in.down = !in.up;
      in.r = held & 8;
      in.q = (held & 0x30) == 0x30;
      if (!driver.Tick(in)) break;
    }
  } catch (const ui::VirtualTimeExceeded&) {
    fuzz::Require(false, "the game waited for ever");
  }
  if (!driver.broken.empty()) {
    std::fprintf(stderr, "fuzz: %s\n", driver.broken.c_str());
    fuzz::Require(false, "a rule of the game broke");
  }
  return 0;
}
