// Text from strangers' files shown on a terminal or in a window: no control
// character passes raw, and a long name is cut short.
#include "platform/files/file_io.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlsAreEscapedAndLongTextShortened) {
  struct Case {
    std::string in;
    std::size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"LEV01.DAT", 0, "LEV01.DAT"},
      {"\x1b]0;t\x07\x1b[2J", 0, "\\x1b]0;t\\x07\\x1b[2J"},
      {"a\nb\r\tc\x7f", 0, "a\\x0ab\\x0d\\x09c\\x7f"},
      {"caf\xC3\xA9 \xE2\x82\xAC", 0, "caf\xC3\xA9 \xE2\x82\xAC"},       // UTF-8 stays
      {"\xC2\x9B" "31m", 0, "\\u009b31m"},                                // C1 CSI
      {"a\xE2\x80\xAE" "b", 0, "a\\u202eb"},                              // right-to-left override
      {"\xFF\xC3", 0, "\\xff\\xc3"},                                      // no UTF-8
      {"\xE0\x80\x80", 0, "\\xe0\\x80\\x80"},                             // overlong
      {std::string(100, 'A'), 5, "AAAAA\xE2\x80\xA6"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},    // counted in characters
  };
  for (const Case& c : cases) EXPECT_EQ(files::Printable(c.in, c.max), c.out) << c.in;
}

}  // namespace
