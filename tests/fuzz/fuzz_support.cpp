/*
 * Gives each fuzz target one private temporary folder per process, plus whole-file byte writes and
 * reads inside it. The folder is made on the first ScratchFolder call and removed when the process
 * exits.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {

namespace {
struct Scratch {
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glinto-fuzz-XXXXXX").string();
    // mkdtemp fills in the six X's inside the buffer itself, so the path is taken from tmpl only
    // after it succeeds.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder");
    path = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code overload keeps a failed removal at exit from throwing out of a destructor.
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
}  // namespace

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Truncating makes a short input fully replace a longer one left by the previous run.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!f) Require(false, "cannot write the scratch file");
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
