// Which language a player gets from the environment, and the filling of
// translated texts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/language.h"

namespace {

TEST(LanguageChoice, FromTheEnvironment) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    const char* locale;  // what setlocale(LC_MESSAGES, "") gave; null: the named locale is missing
    std::string wantLocale, wantLanguages;
  };
  const Case cases[] = {
      {"nothing set", {}, "C", "", ""},
      {"LANGUAGE alone: gettext would ignore it in C", {{"LANGUAGE", "de"}}, "C", "C.UTF-8", "de"},
      {"LANG names a locale never generated", {{"LANG", "de_DE.UTF-8"}}, nullptr, "C.UTF-8", "de_DE"},
      {"a modifier is dropped too", {{"LANG", "fr_FR.UTF-8@euro"}}, nullptr, "C.UTF-8", "fr_FR"},
      {"a generated locale: gettext needs no help", {{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "de"}}, "es_ES.UTF-8", "",
       ""},
      {"C asked for outright keeps English", {{"LANG", "C"}, {"LANGUAGE", "de"}}, "C", "", ""},
      {"LC_ALL=C over a missing LANG", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "C", "", ""},
      {"POSIX is C", {{"LC_MESSAGES", "POSIX"}, {"LANGUAGE", "fr"}}, "C", "", ""},
      {"LC_ALL wins over LANG", {{"LC_ALL", "es_MX.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, nullptr, "C.UTF-8", "es_MX"},
      {"LC_MESSAGES wins over LANG", {{"LC_MESSAGES", "fr_CA.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, nullptr, "C.UTF-8",
       "fr_CA"},
      {"LANGUAGE wins over a missing locale's language", {{"LANGUAGE", "fr:de"}, {"LANG", "es_ES.UTF-8"}}, nullptr,
       "C.UTF-8", "fr:de"},
      {"C.UTF-8 with LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}}, "C.UTF-8", "C.UTF-8", "es"},
      {"C.UTF-8 alone is English", {{"LANG", "C.UTF-8"}}, "C.UTF-8", "", ""},
      {"an empty LANGUAGE counts as unset", {{"LANGUAGE", ""}, {"LANG", "de_CH.UTF-8"}}, nullptr, "C.UTF-8", "de_CH"},
      {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, nullptr, "C.UTF-8", "de_DE"},
  };
  for (const Case& c : cases) {
    const text::LanguageChoice got = text::ChooseLanguage(
        [&](const char* name) -> const char* {
          const auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        c.locale);
    EXPECT_EQ(got.locale, c.wantLocale) << c.what;
    EXPECT_EQ(got.languages, c.wantLanguages) << c.what;
  }
}

TEST(LanguageFill, PlacesValuesWhereTheTranslationPutsThem) {
  struct Case {
    const char* pattern;
    std::string want;
  };
  const Case cases[] = {
      {"Save changes to %1?", "Save changes to LEV01.DAT?"},
      {"%2 before %1", "100% before LEV01.DAT"},
      {"no value: %3", "no value: %3"},
      {"a lone % and %", "a lone % and %"},
      {"%1%2", "LEV01.DAT100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::Fill(c.pattern, {"LEV01.DAT", "100%"}), c.want) << c.pattern;
}

// What --help pads by: the columns a terminal gives the text, not its bytes.
TEST(LanguageColumns, CountsWhatATerminalShows) {
  struct Case {
    const char* text;
    std::size_t want;
  };
  const Case cases[] = {
      {"", 0},
      {"Steuerkreuz, linker Stick", 25},
      {"Schultertasten", 14},
      {"\u00e4\u00e9\u00fc", 3},              // precomposed: one each
      {"e\u0301", 1},                          // a combining accent takes none
      {"\u6f22\u5b57", 4},                     // wide characters take two
      {"a\xff" "b", 3},                        // a stray byte shows as one mark
  };
  for (const Case& c : cases) EXPECT_EQ(text::TerminalColumns(c.text), c.want) << c.text;
}

// Numbers in the catalogue's language keep the C library's own locale.
TEST(LanguageDecimal, WritesTheDigitsAsAsked) {
  EXPECT_EQ(text::Decimal(1.5, 1), "1.5");  // no catalogue bound: English
  EXPECT_EQ(text::Decimal(8, -1), "8");
  EXPECT_EQ(text::Decimal(0.02, -1), "0.02");
  EXPECT_EQ(text::Decimal(999.94, 1), "999.9");
}

}  // namespace
