// Lower-casing names: A-Z only, every other byte as it was, so that a UTF-8
// name keeps its letters whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/ascii.h"

namespace {

TEST(AsciiLower, ChangesOnlyCapitalLetters) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"", ""},
      {"LEV01.DAT", "lev01.dat"},
      {"Set.TXT", "set.txt"},
      {"already lower 09", "already lower 09"},
      {"@AZ[`az{", "@az[`az{"},  // the neighbours of both alphabets stay
      {"\xC3\x84rger.DAT", "\xC3\x84rger.dat"},  // Ä in UTF-8 is left whole
      {"\xC4\xD6\xDC", "\xC4\xD6\xDC"},          // Latin-1 capitals are no ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(text::AsciiLower(c.in), c.want) << c.in;
}

}  // namespace
