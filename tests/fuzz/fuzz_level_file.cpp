// Any bytes as a level file: the reader keeps only a whole record, and a
// whole record reads back exactly as its bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rules/level_file.h"
#include "tests/fuzz/fuzz_support.h"

// Each input overwrites the same scratch file, made once per process, and is then read back
// through the level reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::ScratchFolder() + "/LEV01.DAT";
  fuzz::WriteBytes(path, data, size);

  lvl::LevelRecord level;
  // Filling the cells with 0xEE and keeping a copy lets the short-file branch notice any byte the
  // reader writes before refusing.
  level.cells.fill(0xEE);
  const lvl::LevelRecord untouched = level;
  const lvl::ReadResult r = lvl::ReadLevelFile(path, level);
  if (size < std::size_t(lvl::kFileSize)) {
    fuzz::Require(r.status == lvl::ReadStatus::Short && r.bytes == size, "a short file reads as short");
    fuzz::Require(level == untouched, "a short file leaves the record alone");
    return 0;
  }
  fuzz::Require(r.ok() && r.bytes == std::size_t(lvl::kFileSize), "a whole record reads");
  // Encoding the record read and comparing it with the input's leading bytes proves that no byte
  // was altered on the way in.
  const auto again = lvl::Encode(level);
  fuzz::Require(std::memcmp(again.data(), data, again.size()) == 0, "the record's bytes are the file's first 86");

  // Decoding the same leading bytes straight from memory must give the same record, so the file
  // reader and Decode cannot drift apart.
  std::array<std::uint8_t, lvl::kFileSize> raw{};
  std::memcpy(raw.data(), data, raw.size());
  fuzz::Require(lvl::Decode(raw) == level, "Decode agrees with the reader");
  return 0;
}
