/*
 * Checks soundfont files by their first twelve bytes and splits the path lists SDL_mixer keeps, so
 * the music code can drop entries that would play silence.
 */
#include "platform/sdl/sound_font.h"

#include <cstring>
#include <fstream>

namespace ui {

bool IsSoundFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char head[12] = {};
  in.read(head, sizeof head);
  if (in.gcount() != sizeof head) return false;
  return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

std::vector<std::string> SplitSoundFontList(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The test is <= so that the text after the last separator is still taken: "a;;b:" gives "a" and
  // "b", and the empty pieces between separators are skipped.
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(":;", start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) out.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace ui
