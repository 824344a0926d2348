// Letter case of names the way file systems and our files spell them: only
// A-Z change, so UTF-8 and any other byte above 127 pass through whole,
// whatever the C library's locale.
#pragma once
#include <string>

namespace text {

inline std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace text
