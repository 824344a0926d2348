#include "platform/text/language.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace text {

namespace {

std::string Value(const Environment& env, const char* name) {
  const char* v = env(name);
  return v ? v : "";
}

// "C" and "POSIX" ask for the program's own texts; gettext honours that.
bool PlainC(const std::string& locale) { return locale == "C" || locale == "POSIX"; }

// C.UTF-8 and its spellings: no language, but gettext reads LANGUAGE there.
bool CWithCodeset(const std::string& locale) { return locale.rfind("C.", 0) == 0; }

// "de_DE.UTF-8@euro" -> "de_DE": the part gettext matches catalogues by.
std::string LanguageOf(const std::string& locale) {
  return locale.substr(0, locale.find_first_of(".@"));
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const char* Tr(const char* english) {
  if (!english || !*english) return english;  // "" would give the catalogue's header
  return ::dgettext(kDomain, english);
}

const char* TrC(const char* context, const char* english) {
  // gettext's own form: the context, EOT, the text; untranslated, the text alone.
  const std::string key = std::string(context) + '\004' + english;
  const char* got = ::dgettext(kDomain, key.c_str());
  return got == key.c_str() || key == got ? english : got;
}

const char* TrN(const char* one, const char* other, unsigned long n) {
  return ::dngettext(kDomain, one, other, n);
}

std::string Fill(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = std::size_t(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += values.begin()[n];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string Decimal(double value, int decimals) {
  char buf[64];
  if (decimals < 0) std::snprintf(buf, sizeof buf, "%g", value);
  else std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string out = buf;
  // TRANSLATORS: the decimal sign of your language, as in 1.5 s ("," in German).
  const char* sign = TrC("decimal sign", ".");
  // printf gives '.' in the C numeric locale this program keeps.
  if (const std::size_t dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, sign);
  return out;
}

std::size_t TerminalColumns(const std::string& utf8) {
  // The program's own character locale may be "C", which knows no UTF-8:
  // measure in C.UTF-8 on this thread only.
  static const locale_t kUtf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  std::size_t columns = 0;
  if (!kUtf8) {  // no such locale here: a column a character
    for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
  }
  const locale_t before = ::uselocale(kUtf8);
  std::mbstate_t state{};
  for (std::size_t i = 0; i < utf8.size();) {
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, utf8.data() + i, utf8.size() - i, &state);
    if (n == std::size_t(-1) || n == std::size_t(-2) || n == 0) {
      state = std::mbstate_t{};
      ++columns;  // a stray byte: a terminal shows a replacement mark
      ++i;
      continue;
    }
    const int w = ::wcwidth(wc);
    if (w > 0) columns += std::size_t(w);
    i += n;
  }
  ::uselocale(before);
  return columns;
}

LanguageChoice ChooseLanguage(const Environment& env, const char* messagesLocale) {
  // The locale the variables name for messages, in gettext's order.
  std::string named;
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (named = Value(env, v); !named.empty()) break;
  if (PlainC(named)) return {};  // asked for outright: the program's own texts
  const std::string now = messagesLocale ? messagesLocale : "";
  const bool working = !now.empty() && !PlainC(now) && !CWithCodeset(now);
  if (working) return {};  // a real locale: gettext reads LANGUAGE and the locale itself
  std::string languages = Value(env, "LANGUAGE");
  if (languages.empty() && !CWithCodeset(named)) languages = LanguageOf(named);
  if (languages.empty()) return {};
  return {"C.UTF-8", languages};
}

void SetUpLanguage(const std::string& localeFolder) {
  const char* now = std::setlocale(LC_MESSAGES, "");
  const LanguageChoice choice = ChooseLanguage([](const char* n) { return std::getenv(n); }, now);
  if (!choice.locale.empty() && std::setlocale(LC_MESSAGES, choice.locale.c_str()) &&
      !choice.languages.empty())
    ::setenv("LANGUAGE", choice.languages.c_str(), 1);
  ::bindtextdomain(kDomain, localeFolder.c_str());
  // Whatever the character locale, the texts come as the fonts read them.
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

std::string LocaleFolder(const std::string& programFolder) {
  const std::string beside = programFolder + "/locale";
  if (IsFolder(beside)) return beside;
  const std::string installed = GLINTO_LOCALE_FROM_BIN;
  return installed.empty() || installed[0] == '/' ? installed : programFolder + "/" + installed;
}

std::string CatalogueLanguage() {
  // The catalogue's header is the translation of the empty text.
  const std::string header = ::dgettext(kDomain, "");
  const std::size_t at = header.find("Language: ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + std::strlen("Language: ");
  return header.substr(from, header.find_first_of("\n", from) - from);
}

}  // namespace text
