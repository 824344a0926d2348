/*
 * Reads, checks and writes level sets on disk. set.txt is parsed strictly into a SetText and
 * translated for the player's language, and the folder's LEVnn.DAT files are counted and checked.
 * ReadSet, ShippedSet and ScanSets each return a LevelSet whose problem says why it cannot be
 * played. ParseSetText first refuses the whole file for any bad character and only then reads its
 * key=value lines; FormatSetText writes the same form back, keeping unknown keys and translations
 * from other. WorkFolder and RemoveLeftovers share one rule: a hidden .partial- folder is locked
 * with flock while in use, and only unlocked ones are deleted.
 */
#include "game/sets/level_set.h"

#include "rules/level_file.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/text/language.h"
#include "rules/field.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace sets {

namespace fs = std::filesystem;
using text::Fill;
using text::Tr;

namespace {

// Decodes one UTF-8 sequence strictly (no overlong forms, no surrogates);
// -1 when the bytes at `i` are not UTF-8.
long NextCodePoint(const std::string& s, std::size_t& i) {
  // The lead byte sets how many continuation bytes follow: C2..DF one, E0..EF two, F0..F4 three.
  // C0, C1, F5..FF and a lone continuation byte (80..BF) never start a sequence. Example: C3 A9
  // gives (0x03 << 6) | 0x29 = 0xE9.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  long cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return -1;
  }
  // The last continuation byte sits at i + extra, so it must lie before s.size(); a sequence cut
  // off at the end of the text is not UTF-8.
  if (i + std::size_t(extra) >= s.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Overlong three- and four-byte forms and values past U+10FFFF can only be caught after
  // decoding; two-byte overlongs are already excluded by the C2 floor. On -1, i is left where it
  // was, so a caller must stop rather than loop.
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  i += std::size_t(extra) + 1;
  return cp;
}

// The Arabic letter mark, the left-to-right and right-to-left marks, the embeddings and overrides
// U+202A..202E and the isolates U+2066..2069: characters that reorder how a line is shown.
bool Bidi(long cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// Characters that show nothing at all: spaces of every width, joiners and
// other zero-width marks, fillers.
bool Invisible(long cp) {
  // The U+202F..206F clause keeps only U+202F, U+205F and U+2060..206F, so the punctuation between
  // them counts as visible.
  return cp == ' ' || cp == 0xA0 || cp == 0xAD || cp == 0x34F || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 ||
         cp == 0x17B5 || cp == 0x180E || (cp >= 0x2000 && cp <= 0x200F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202F && cp <= 0x206F && (cp == 0x202F || cp == 0x205F || cp >= 0x2060)) || cp == 0x3000 ||
         cp == 0x3164 || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xE0000 && cp <= 0xE0FFF);
}

// True as soon as one character is visible. A byte that is not UTF-8 also counts as showing, since
// it cannot be proven blank. An empty string shows nothing.
bool ShowsSomething(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const long cp = NextCodePoint(text, i);
    if (cp < 0 || !Invisible(cp)) return true;
  }
  return false;
}

// At least four upper-case hex digits: 0x1B gives "U+001B" and 0x202E gives "U+202E".
std::string Hex(long cp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04lX", cp);
  return buf;
}

}  // namespace

// Counts every byte that is not a continuation byte (10xxxxxx): "é" (C3 A9) counts 1 and "ab"
// counts 2. The text is assumed to be UTF-8 and is not checked here.
std::size_t Characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
// "de", "fr", "pt_BR", "sr@latin": what follows a key in brackets, as in
// desktop entries.
bool LanguageTag(const std::string& t) {
  // Two or three lower-case letters, then optionally '_' and exactly two upper-case letters, then
  // optionally '@' and one or more lower-case letters, and nothing after. "pt_BR" and "sr@latin"
  // pass; "en_us", "e" and "de.UTF-8" fail.
  std::size_t i = 0;
  // lower moves the shared index i past lower-case letters and returns how many it passed since
  // from.
  auto lower = [&](std::size_t from) {
    while (i < t.size() && t[i] >= 'a' && t[i] <= 'z') ++i;
    return i - from;
  };
  const std::size_t language = lower(0);
  if (language < 2 || language > 3) return false;
  if (i < t.size() && t[i] == '_') {
    const std::size_t from = ++i;
    while (i < t.size() && t[i] >= 'A' && t[i] <= 'Z') ++i;
    if (i - from != 2) return false;
  }
  if (i < t.size() && t[i] == '@') {
    const std::size_t from = ++i;
    if (lower(from) == 0) return false;
  }
  return i == t.size();
}
}  // namespace

// Works in two passes: the first checks every character of the file, the second reads the lines.
// out is written only on success, so on false it keeps what it held.
bool ParseSetText(const std::string& bytes, SetText& out, std::string& why) {
  std::string text = bytes;
  // A UTF-8 byte order mark at the very start is dropped and every carriage return removed, so
  // CRLF files read the same. The 64 KiB limit is measured after this.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  if (text.size() > kMaxSetTextBytes) {
    why = Tr("set.txt is larger than 64 KiB");
    return false;
  }
  // Every character is judged before any line is read: one hidden control
  // anywhere makes the whole file suspect.
  int line = 1;
  // The line counter moves at each '\n' it passes, so the reason names the line the bad character
  // stands on.
  for (std::size_t i = 0; i < text.size();) {
    const long cp = NextCodePoint(text, i);
    const std::string where = Fill(Tr("set.txt: line %1: "), {std::to_string(line)});
    if (cp < 0) {
      why = where + Tr("not UTF-8 text");
      return false;
    }
    if (cp == '\n') {
      ++line;
      continue;
    }
    if (cp == 0) {
      why = where + Tr("holds a NUL character");
      return false;
    }
    // Refuses C0 controls other than newline (tab included), DEL and the C1 controls U+0080..009F.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
      why = where + Fill(Tr("holds the control character %1"), {Hex(cp)});
      return false;
    }
    if (Bidi(cp)) {
      why = where + Fill(Tr("holds the bidirectional control %1"), {Hex(cp)});
      return false;
    }
  }

  SetText s;
  std::map<std::string, int> seen;
  std::size_t start = 0;
  // The second pass numbers lines from 1 again, as the first did.
  line = 0;
  // Lines are cut at '\n', and the last line needs no newline. A text ending in '\n' leaves an
  // empty last piece that is skipped. The loop ends through the breaks once end reaches the end of
  // the text.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string l = text.substr(start, end - start);
    start = end + 1;
    ++line;
    // Skips empty lines and lines starting with '#'; a '#' later in a line is part of the value.
    if (l.empty() || l[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    const std::string where = Fill(Tr("set.txt: line %1: "), {std::to_string(line)});
    // The key is everything before the first '=' and the value everything after, spaces included.
    // "Title = X" has key "Title " and lands in other; "Note=a=b" has value "a=b".
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos) {
      why = where + Tr("no '=' between a key and its value");
      return false;
    }
    const std::string key = l.substr(0, eq), value = l.substr(eq + 1);
    std::string* field = nullptr;
    std::size_t limit = 0;
    // LevelNN maps straight to levelTitles[NN]: "Level07" to 7, "Level99" to 99. "Level00" and
    // "Level7" match nothing here.
    if (key == "Title") field = &s.title, limit = kMaxTitle;
    else if (key == "Author") field = &s.author, limit = kMaxAuthor;
    else if (key == "License") field = &s.license, limit = kMaxLicense;
    else if (key == "Description") field = &s.description, limit = kMaxDescription;
    else if (key.size() == 7 && key.rfind("Level", 0) == 0 && std::isdigit((unsigned char)key[5]) &&
             std::isdigit((unsigned char)key[6]) && key != "Level00")
      field = &s.levelTitles[std::size_t((key[5] - '0') * 10 + (key[6] - '0'))], limit = kMaxLevelTitle;
    // A translation, Key[language]: held to its key's rules, and kept.
    const std::size_t bracket = key.find('[');
    std::size_t translatedLimit = 0;
    // A bracketed key is a translation only when its tag passes LanguageTag and its base is a
    // known key. "Title[xx-YY]" or "Colour[de]" end in other unchecked.
    if (!field && bracket != std::string::npos && key.back() == ']' &&
        LanguageTag(key.substr(bracket + 1, key.size() - bracket - 2))) {
      const std::string base = key.substr(0, bracket);
      if (base == "Title") translatedLimit = kMaxTitle;
      else if (base == "Author") translatedLimit = kMaxAuthor;
      else if (base == "License") translatedLimit = kMaxLicense;
      else if (base == "Description") translatedLimit = kMaxDescription;
      else if (base.size() == 7 && base.rfind("Level", 0) == 0 && std::isdigit((unsigned char)base[5]) &&
               std::isdigit((unsigned char)base[6]) && base != "Level00")
        translatedLimit = kMaxLevelTitle;
    }
    if (translatedLimit > 0) {
      // seen is keyed by the whole key, so "Title" and "Title[de]" may each appear once. A repeat
      // names the line the key was first given on.
      if (seen.count(key)) {
        why = where + Fill(Tr("%1 is given twice (first on line %2)"), {key, std::to_string(seen[key])});
        return false;
      }
      seen[key] = line;
      if (Characters(value) > translatedLimit) {
        why = where + Fill(text::TrN("%1 is longer than %2 character", "%1 is longer than %2 characters",
                                     translatedLimit),
                           {key, std::to_string(translatedLimit)});
        return false;
      }
      // Translations are kept in other under their keys as written, for Translated and
      // FormatSetText to find.
      s.other.emplace_back(key, value);
    } else if (!field) {
      // Unknown keys are kept in order, repeats included, and their length is never checked.
      s.other.emplace_back(key, value);
    } else {
      if (seen.count(key)) {
        why = where + Fill(Tr("%1 is given twice (first on line %2)"), {key, std::to_string(seen[key])});
        return false;
      }
      seen[key] = line;
      // The limit counts characters, not bytes: a 40-character title of two-byte letters takes 80
      // bytes and passes.
      if (Characters(value) > limit) {
        why = where + Fill(text::TrN("%1 is longer than %2 character", "%1 is longer than %2 characters", limit),
                               {key, std::to_string(limit)});
        return false;
      }
      *field = value;
    }
    if (end == text.size()) break;
  }
  // A title of nothing but invisible characters would show as an empty row.
  if (!ShowsSomething(s.title)) {
    why = Tr("set.txt has no Title");
    return false;
  }
  out = std::move(s);
  return true;
}

// Writes Title always and the other three only when set. Then come LevelNN titles for levels
// 1..levels (never past 99), then every entry of other, translations included, in the order kept.
// A level key takes the two characters after the first three of the level's file name; empty level
// titles are left out.
std::string FormatSetText(const SetText& t, int levels) {
  std::string s = "Title=" + t.title + "\n";
  if (!t.author.empty()) s += "Author=" + t.author + "\n";
  if (!t.license.empty()) s += "License=" + t.license + "\n";
  if (!t.description.empty()) s += "Description=" + t.description + "\n";
  for (int n = 1; n <= levels && n <= kMaxLevels; ++n) {
    if (t.levelTitles[std::size_t(n)].empty()) continue;
    s += "Level" + lvl::LevelFileName(n).substr(3, 2) + "=" + t.levelTitles[std::size_t(n)] + "\n";
  }
  for (const auto& [k, v] : t.other) s += k + "=" + v + "\n";
  return s;
}

SetText Translated(const SetText& t, const std::string& language) {
  SetText shown = t;
  // An empty language gives the values as written.
  if (language.empty()) return shown;
  // The language as given first, then without its country or variant.
  std::vector<std::string> tags{language};
  // For "de_AT" the tags are "de_AT" then "de"; for "sr@latin", "sr@latin" then "sr". A language
  // without '_', '@' or '.' is tried alone.
  const std::size_t cut = language.find_first_of("_@.");
  if (cut != std::string::npos) tags.push_back(language.substr(0, cut));
  // Tries every tag in order and returns the first translation that is not empty, so Key[de_AT]
  // wins over Key[de]. An empty translation falls through to the untranslated value.
  auto find = [&](const std::string& key) -> const std::string* {
    for (const std::string& tag : tags)
      for (const auto& [k, v] : t.other)
        if (k == key + "[" + tag + "]" && !v.empty()) return &v;
    return nullptr;
  };
  for (auto [key, field] : {std::pair<const char*, std::string*>{"Title", &shown.title}, {"Author", &shown.author},
                            {"License", &shown.license}, {"Description", &shown.description}})
    if (const std::string* v = find(key)) *field = *v;
  // Looks up each LevelNN from 1 to 99, whatever number of levels the set has.
  for (int n = 1; n <= kMaxLevels; ++n) {
    const std::string key = "Level" + lvl::LevelFileName(n).substr(3, 2);
    if (const std::string* v = find(key)) shown.levelTitles[std::size_t(n)] = *v;
  }
  return shown;
}

// Translated copies the whole SetText, and ShownTitle and ShownLevelTitle make this copy on each
// call.
SetText LevelSet::Shown() const { return Translated(text, text::CatalogueLanguage()); }

std::string LevelSet::ShownTitle() const {
  const SetText t = Shown();
  // A set with no title falls back to its folder name.
  return t.title.empty() ? name : t.title;
}

std::string LevelSet::ShownLevelTitle(int level) const {
  return level >= 1 && level <= kMaxLevels ? Shown().levelTitles[std::size_t(level)] : std::string();
}

bool ValidName(const std::string& name) {
  // kMaxName counts bytes, which equal characters here since only ASCII passes. A leading '-' is
  // refused.
  if (name.empty() || name.size() > kMaxName || name[0] == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

int LevelNumberOf(const std::string& n) {
  // Accepts exactly "LEV", two digits and ".DAT", case as written. "LEV07.DAT" gives 7, while
  // "lev07.dat", "LEV7.DAT" and "LEV00.DAT" give 0, which callers treat as no level.
  if (n.size() != 9 || n.rfind("LEV", 0) != 0 || n.compare(5, 4, ".DAT") != 0 || !std::isdigit((unsigned char)n[3]) ||
      !std::isdigit((unsigned char)n[4]))
    return 0;
  return (n[3] - '0') * 10 + (n[4] - '0');
}

std::string LevelBytesProblem(const std::uint8_t* data, std::size_t size, bool exact) {
  // A short file is always refused. A longer one is refused only when exact is set, since only the
  // first 86 bytes are played.
  if (size < 86) return Fill(Tr("is not a level: %1 of 86 bytes"), {std::to_string(size)});
  if (exact && size != 86) return Fill(Tr("is not a level: %1 bytes, not 86"), {std::to_string(size)});
  // The first 80 bytes are cells, eight to a row: byte 19 holding 20 is reported at column 3, row
  // 2, through NoBrickText.
  for (std::size_t i = 0; i < 80; ++i)
    if (data[i] > 15)
      return Tr("is damaged: ") + lvl::NoBrickText({int(i % 8), int(i / 8), data[i], 1});
  return {};
}

LevelSet ReadSet(const std::string& folder, const std::string& name) {
  LevelSet set;
  set.name = name;
  set.folder = folder;
  // Each check returns at once with the first problem found. levels stays 0, so Playable is false.
  if (!ValidName(name)) {
    set.problem = Tr("the folder's name is not a set name (letters, digits, '-' and '_')");
    return set;
  }
  std::string text, why;
  struct stat st {};
  // Only a set.txt that is plainly absent marks noSetFile; any other lstat failure falls through
  // for ReadSmallFile to explain. lstat does not follow links, so a dangling link counts as
  // present.
  if (::lstat((folder + "/" + kSetFile).c_str(), &st) != 0 && errno == ENOENT) {
    set.problem = Tr("no set.txt");
    set.noSetFile = true;
    return set;
  }
  if (!files::ReadSmallFile(folder + "/" + kSetFile, kMaxSetTextBytes, text, why)) {
    set.problem = Fill(Tr("set.txt: %1"), {why});
    return set;
  }
  if (!ParseSetText(text, set.text, why)) {
    set.problem = why;
    return set;
  }
  std::array<bool, kMaxLevels + 1> present{};
  std::error_code ec;
  // An error while listing ends the scan quietly, and whatever was found by then is judged.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const int n = LevelNumberOf(it->path().filename().string());
    if (n >= 1) present[std::size_t(n)] = true;
  }
  if (!present[1]) {
    set.problem = Tr("no LEV01.DAT");
    return set;
  }
  // count is the length of the unbroken run from LEV01. With LEV01, LEV02 and LEV04 it is 2, and
  // LEV04 is then reported with LEV03.DAT missing before it.
  int count = 0;
  while (count < kMaxLevels && present[std::size_t(count + 1)]) ++count;
  for (int n = count + 1; n <= kMaxLevels; ++n)
    if (present[std::size_t(n)]) {
      set.problem = Fill(Tr("a gap in the numbers: %1 is missing before %2"),
                         {lvl::LevelFileName(count + 1), lvl::LevelFileName(n)});
      return set;
    }
  for (int n = 1; n <= count; ++n) {
    const std::string file = lvl::LevelFileName(n);
    std::string bytes;
    // Read a little past 86 bytes: only the first 86 are played.
    if (!files::ReadSmallFile(folder + "/" + file, 1 << 20, bytes, why)) {
      set.problem = file + ": " + why;
      return set;
    }
    // exact is false: a file longer than 86 bytes, up to the 1 MiB read limit, is accepted.
    const std::string p =
        LevelBytesProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
    if (!p.empty()) {
      set.problem = file + " " + p;
      return set;
    }
  }
  set.levels = count;
  return set;
}

// The shipped set is never judged: its level count is fixed. A set.txt that cannot be read or
// parsed is dropped whole, leaving no titles, and the set stays playable.
LevelSet ShippedSet(const std::string& levelsFolder) {
  LevelSet set;
  set.name = kShippedName;
  set.folder = levelsFolder;
  set.shipped = true;
  set.levels = rules::kLevelCount;
  std::string text, why;
  if (!files::ReadSmallFile(levelsFolder + "/" + kSetFile, kMaxSetTextBytes, text, why) ||
      !ParseSetText(text, set.text, why))
    set.text = SetText{};
  if (set.text.title.empty()) set.text.title = kShippedName;
  return set;
}

std::vector<LevelSet> ScanSets(const std::string& setsFolder) {
  std::vector<LevelSet> found;
  std::error_code ec;
  for (fs::directory_iterator it(setsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Dot names include the .partial- work folders of WorkFolder.
    if (name.empty() || name[0] == '.') continue;
    std::error_code dec;
    if (!it->is_directory(dec)) continue;
    // Every folder is listed, playable or not; the caller tells them apart by problem and
    // noSetFile.
    found.push_back(ReadSet(it->path().string(), name));
  }
  // Names are sorted by byte order, so upper-case names come before lower-case ones.
  std::sort(found.begin(), found.end(), [](const LevelSet& a, const LevelSet& b) { return a.name < b.name; });
  return found;
}

WorkFolder::~WorkFolder() {
  // Closing the descriptor lets go of the flock, after which RemoveLeftovers may delete the
  // folder.
  if (lock_ >= 0) ::close(lock_);
}

bool WorkFolder::Make(const std::string& parent, std::string& why) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string temp = parent + "/.partial-" + std::to_string(::getpid()) + "-XXXXXX";
    // A failure to make or open the folder ends all attempts at once. Only a folder lost before it
    // could be locked is tried again; O_NOFOLLOW refuses a link found in its place.
    if (!::mkdtemp(temp.data())) {
      why = files::Reason(errno);
      return false;
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      why = files::Reason(errno);
      return false;
    }
    struct stat st {};
    // Another program's clean-up may have taken it between the two steps:
    // then it is gone by the time the lock is ours.
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      path_ = temp;
      lock_ = fd;
      return true;
    }
    ::close(fd);
  }
  why = "the work folder kept vanishing";
  return false;
}

// Each .partial- folder is tried with a lock that does not wait. One locked by someone else is
// left alone; one that cannot be opened at all is removed anyway.
void RemoveLeftovers(const std::string& setsFolder) {
  const std::string prefix = ".partial-";
  std::error_code ec;
  for (fs::directory_iterator it(setsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Held by a program putting a set together there: not a leftover.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    std::error_code rm;
    // The lock is held through the removal, so a Make waiting on this folder finds a link count of
    // 0 when its flock returns.
    fs::remove_all(it->path(), rm);
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace sets
