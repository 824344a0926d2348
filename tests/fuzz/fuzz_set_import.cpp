// Any bytes as a shared level set, and as its set.txt: an import either
// refuses with one line and leaves the Sets folder as it was, or makes a
// folder that the scan of sets finds playable.
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/sets/level_set.h"
#include "game/sets/set_import.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const std::string folder = fuzz::ScratchFolder();
  static const std::string file = folder + "/shared.glinto", sets = folder + "/Sets";
  fuzz::WriteBytes(file, data, size);

  sets::SetText text;
  std::string why;
  if (sets::ParseSetText(std::string(reinterpret_cast<const char*>(data), size), text, why))
    fuzz::Require(!text.title.empty() && sets::Characters(text.title) <= sets::kMaxTitle, "a valid set.txt has a title");

  const sets::ImportResult r = sets::ImportSet(file, sets, {sets::kShippedName});
  std::error_code ec;
  if (!r.ok) {
    fuzz::Require(!r.why.empty() && r.why.find('\n') == std::string::npos, "a refusal is one line");
    fuzz::Require(!fs::exists(sets, ec) || fs::is_empty(sets, ec), "a refused file writes nothing");
    return 0;
  }
  const sets::LevelSet set = sets::ReadSet(r.folder, r.name);
  fuzz::Require(set.Playable(), "an imported set is playable");
  fs::remove_all(sets, ec);
  return 0;
}
