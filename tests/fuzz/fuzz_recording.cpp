// Any bytes as a recording, with the checksum at its end made to match (a
// changed byte would otherwise stop every input at the checksum): what the
// reader takes is played back by the rules alone, as glinto_check
// --verify-replay plays it, and must end, by its own end, its inputs
// running out, or out of step, never by a crash or a wait for ever.
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/recording.h"
#include "game/replay/tape.h"
#include "game/replay/verify.h"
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

  const glinto::ReplayResult r = glinto::PlayRecordingHeadless(rec);
  fuzz::Require(r.kind != glinto::ReplayResult::Kind::Stopped, "a recording played back ends by itself");
  return 0;
}
