// Any bytes as a recording, with the checksum at its end made to match (a
// changed byte would otherwise stop every input at the checksum): what the
// reader takes is played back through the game's flow as the checker plays
// it, and must end, by its own end, its inputs running out, or out of step,
// never by a crash or a wait for ever. Play is cut off after an hour of the
// game's time, so that one input cannot take the fuzzer's whole minute.
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/recording.h"
#include "game/replay/tape.h"
#include "game/shell/game.h"
#include "game/replay/replays.h"
#include "platform/headless/test_host.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kDigest = 32;
  if (size < kDigest) return 0;
  std::vector<std::uint8_t> bytes(data, data + size);
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size() - kDigest, bytes.data() + bytes.size() - kDigest, &length, EVP_sha256(),
             nullptr);
  glinto::replay::Recording rec;
  if (!glinto::replay::Decode(bytes, rec).ok()) return 0;
  // What the reader takes, it writes back as it read it.
  glinto::replay::Recording again;
  fuzz::Require(glinto::replay::Decode(glinto::replay::Encode(rec), again).ok(), "a recording read is written back readable");

  ui::TestHost host;
  host.budgetMs = 3600u * 1000u;
  glinto::Game g(host, std::string(GLINTO_BIN_DIR));
  glinto::replay::Player player(rec);
  try {
    const glinto::ReplayResult r = glinto::PlayRecording(g, player);
    fuzz::Require(r.kind != glinto::ReplayResult::Kind::Stopped, "a recording played back ends by itself");
  } catch (const ui::VirtualTimeExceeded&) {
    // An hour of the game's time: long enough.
  }
  return 0;
}
