// Small helpers shared by the fuzz targets.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// A folder of this process's own under /tmp, removed at exit.
const std::string& ScratchFolder();

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// A broken promise is a finding: stop with the words and let the fuzzer
// keep the input.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
