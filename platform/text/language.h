// The player's language: the texts a player reads go through Tr, which looks
// them up in the catalogue of the language chosen at start-up (gettext).
// English is the source and the default: a text with no translation is
// shown as written.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

// Marks a text for the catalogue where it is stored (a table); Tr it where
// it is shown.
#define N_(text) text
// The same, for a text translated in a context (TrC).
#define NC_(context, text) text

namespace text {

constexpr const char* kDomain = "glinto";

// The translation of english in the language in force.
const char* Tr(const char* english);
inline std::string Tr(const std::string& english) { return Tr(english.c_str()); }
// The translation of english in a context (a short button of a window),
// where a language may need other words than elsewhere.
const char* TrC(const char* context, const char* english);
// The form of a text that counts n things (English: one, other).
const char* TrN(const char* one, const char* other, unsigned long n);

// The text with %1, %2, ... replaced by the values in order, so that a
// translation may put them where its grammar wants them.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> values);

// value with `decimals` digits after the language's decimal sign ("1,5"
// in German), or as few as it needs when `decimals` is negative; the C library's own locale stays as it is, so that files
// keep their points.
std::string Decimal(double value, int decimals);

// The columns a terminal gives UTF-8 text: wide characters take two,
// combining marks none, a byte that is no UTF-8 one.
std::size_t TerminalColumns(const std::string& utf8);

// Reads an environment variable; null when unset.
using Environment = std::function<const char*(const char*)>;

// What start-up does so that a player gets the language asked for even
// where gettext alone would not: LANG may name a locale that was never
// generated (then the messages locale stays "C"), and gettext ignores
// LANGUAGE in the "C" locale. Empty fields: leave things as they are.
struct LanguageChoice {
  std::string locale;     // set LC_MESSAGES to this ("C.UTF-8")
  std::string languages;  // then hand gettext this list, as LANGUAGE does
};

// env: the process's variables; messagesLocale: what setlocale(LC_MESSAGES,
// "") gave (null when the named locale does not exist).
LanguageChoice ChooseLanguage(const Environment& env, const char* messagesLocale);

// Sets the messages locale from the environment, falls back as
// ChooseLanguage says, and binds the catalogues in localeFolder
// (share/locale, or locale/ beside a program run in place).
void SetUpLanguage(const std::string& localeFolder);

// Where the catalogues are for a program in programFolder: locale/ beside
// it when that exists (run in place), else the installed folder.
std::string LocaleFolder(const std::string& programFolder);

// The language of the catalogue in force ("de", "fr"), or "" for English.
std::string CatalogueLanguage();

}  // namespace text
