// The General MIDI soundfont the theme needs. A file that is not a soundfont
// makes the synthesiser play silence while reporting success, so look first.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// True when the file starts like a soundfont: "RIFF", a length, "sfbk".
// Compressed (.sf3) soundfonts carry the same header.
bool IsSoundFont(const std::string& path);

// Splits a soundfont path list as SDL_mixer writes it (':' or ';' between
// paths); empty entries are dropped.
std::vector<std::string> SplitSoundFontList(std::string_view list);

}  // namespace ui
