// Names in the high-score file are single bytes of the Western code page
// (Windows-1252); in memory they are UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace glinto {

// Every byte has a character: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same number, as
// Windows itself maps them, so any name read survives being written back.
std::string Cp1252ToUtf8(std::string_view bytes);
// A character the code page cannot hold becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Whether the code page holds the character (the C1 controls above included).
bool Cp1252Holds(char32_t c);

}  // namespace glinto
