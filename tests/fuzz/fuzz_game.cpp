// A game on a level made of any bytes, played with keys from the same input:
// the first 86 bytes are the level file (fewer make a short file, which the
// game refuses), the next one picks practice, the rules (bit 1 set: the
// newest; clear: the first, which the older seeds were found under) and the
// speed, and each byte after that holds Left, Right, Up, R and Q for 1 to
// 64 ticks. The rules core plays it through the game flow, and the game's
// rules are checked after every tick, as in the soak.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "rules/level_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/soak/play_driver.h"

namespace {
constexpr int kTicks = 2000;
constexpr int kSpeeds[] = {5, 9, 13, 17};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t options = size > 86 ? data[86] : 0;
  const std::uint8_t* keys = size > 87 ? data + 87 : nullptr;
  const std::size_t keyCount = size > 87 ? size - 87 : 0;

  soak::Driver driver;
  if (size >= lvl::kFileSize) {
    std::array<std::uint8_t, lvl::kFileSize> bytes{};
    std::copy_n(data, bytes.size(), bytes.begin());
    // Clearing level 1 starts level 2: the same bytes. Level 3 is missing.
    for (int n : {1, 2}) driver.table.levels[std::size_t(n)] = lvl::Decode(bytes);
  }
  driver.rulesVersion = (options & 2) ? rules::kRulesNewest : rules::kRulesVersion1;
  driver.StartGame(options & 1, 1, kSpeeds[(options >> 2) & 3]);
  if (size < lvl::kFileSize) fuzz::Require(driver.table.loadFailed, "a short level file is refused");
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
  if (!driver.broken.empty()) {
    std::fprintf(stderr, "fuzz: %s\n", driver.broken.c_str());
    fuzz::Require(false, "a rule of the game broke");
  }
  return 0;
}
