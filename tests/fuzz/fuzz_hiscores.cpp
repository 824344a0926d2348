// Any bytes as HiScores.DAT: the table read from them is written back as
// the same bytes, so loading and saving a table never changes a name or a
// score, whatever another program left in the file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/scores/hiscores.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const glinto::HiScoreTable table = glinto::DecodeHiScores(bytes);
  const std::vector<std::uint8_t> saved = glinto::EncodeHiScores(table);
  fuzz::Require(glinto::DecodeHiScores(saved) == table, "a saved table reads back the same");

  // How many entries the file holds whole: those must come back byte for byte.
  std::size_t p = 0;
  int whole = 0;
  while (whole < 12 && size - p >= 2) {
    const std::size_t length = std::size_t(data[p]) | std::size_t(data[p + 1]) << 8;
    if (size - p - 2 < length + 6) break;
    p += 8 + length;
    ++whole;
  }
  fuzz::Require(saved.size() >= p && (p == 0 || std::memcmp(saved.data(), data, p) == 0),
                "the entries read are saved as the file held them");
  for (int n = whole + 1; n <= 12; ++n)
    fuzz::Require(table[n] == glinto::HiScoreEntry{}, "an entry the file does not hold whole is free");
  return 0;
}
