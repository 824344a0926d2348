// glinto_levels SOURCE FOLDER   compiles the level source into FOLDER/LEV01.DAT..LEV45.DAT
//                               and the set's FOLDER/set.txt with their titles
// glinto_levels --dump FILE.DAT prints a level file in the source's text form
// glinto_levels --table SOURCE REPLAYS  prints the levels as a Markdown table:
//                               the stage and bricks of each, and from its
//                               recorded solution (REPLAYS/LEVnn.txt) the
//                               pace, changes per second, slack and ticks
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "rules/level_file.h"
#include "game/sets/level_set.h"
#include "proof/stages.h"
#include "rules/field.h"
#include "tools/levels/level_text.h"

namespace {


// Exit status 2 for wrong arguments, against 1 when the work itself fails.
int Usage() {
  std::cerr << "usage: glinto_levels SOURCE FOLDER\n"
               "       glinto_levels --dump FILE.DAT\n"
               "       glinto_levels --table SOURCE REPLAYS\n";
  return 2;
}

// The number in a name like LEV07.DAT, or 0.
int NumberFromName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() == 9 && name.rfind("LEV", 0) == 0 && name.substr(5) == ".DAT" && std::isdigit(name[3]) &&
      std::isdigit(name[4]))
    return (name[3] - '0') * 10 + (name[4] - '0');
  return 0;
}

// A file whose name carries no number is shown as level 1, so the header Format writes stays one
// that Parse accepts.
int Dump(const std::string& path) {
  lvl::LevelRecord rec;
  const lvl::ReadResult r = lvl::ReadLevelFile(path, rec);
  if (!r.ok()) {
    std::cerr << "glinto_levels: " << path << ": " << r.reason << "\n";
    return 1;
  }
  lvltext::Level level;
  level.number = NumberFromName(path);
  if (level.number == 0) level.number = 1;
  level.record = rec;
  std::cout << lvltext::Format(level);
  // Problems are printed as ';' comments, so the output still parses as source.
  for (const std::string& p : lvltext::Problems(rec)) std::cout << "; " << p << "\n";
  return 0;
}

// The bytes go to a ".tmp" file first and are renamed over the target only after a successful
// flush, so a failed write does not leave a half-written level; a file that fails to open also
// fails the flush.
bool WriteFile(const std::string& path, const lvl::LevelRecord& rec) {
  const auto bytes = lvl::Encode(rec);
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

// Nothing is written until the whole source has parsed, every level number is in sequence, the
// count matches the game's and no level has a problem, so a bad source leaves the folder as it
// was.
int Compile(const std::string& source, const std::string& folder) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "glinto_levels: cannot read " << source << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<lvltext::Level> levels;
  std::string error;
  const std::string name = std::filesystem::path(source).filename().string();
  if (!lvltext::Parse(text.str(), name, levels, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  bool ok = true;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const lvltext::Level& l = levels[i];
    // Levels must appear as 1, 2, 3 and onward; the first out of place stops the run.
    if (l.number != int(i) + 1) {
      std::cerr << name << ":" << l.line << ": level " << l.number << " found where level " << i + 1
                << " was expected\n";
      return 1;
    }
    // Every problem of every level is reported before giving up, not just the first.
    for (const std::string& p : lvltext::Problems(l.record)) {
      std::cerr << name << ":" << l.line << ": level " << l.number << ": " << p << "\n";
      ok = false;
    }
  }
  if (levels.size() != rules::kLevelCount) {
    std::cerr << name << ": " << levels.size() << " levels, the game needs " << rules::kLevelCount << "\n";
    return 1;
  }
  if (!ok) return 1;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const lvltext::Level& l : levels) {
    const std::string path = folder + "/" + lvl::LevelFileName(l.number);
    if (!WriteFile(path, l.record)) {
      std::cerr << "glinto_levels: cannot write " << path << "\n";
      return 1;
    }
  }
  // The shipped levels are the set "Glinto": its set.txt carries their titles.
  sets::SetText set;
  set.title = sets::kShippedName;
  set.author = "The Glinto developers";
  set.license = "GPL-3.0-or-later";
  set.description = "The forty-five levels that come with the game, in five stages from one idea at a time to the "
                    "hardest combinations.";
  // Titles are stored at the index of the level's number, which starts at 1.
  for (const lvltext::Level& l : levels) set.levelTitles[std::size_t(l.number)] = l.title;
  // Their translations (Key[language]=value) from set-translations.txt beside
  // the source, when it is there; set.txt's own check below judges them.
  const std::string translations = (std::filesystem::path(source).parent_path() / "set-translations.txt").string();
  if (std::ifstream in(translations); in) {
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t eq = line.find('=');
      // A line needs an '=' and a '[' before it; when '[' is absent, find gives npos, which is
      // greater than any position, so "Title=x" is refused while "Title[de]=x" gives key
      // "Title[de]" and value "x", neither trimmed.
      if (eq == std::string::npos || line.find('[') > eq) {
        std::cerr << translations << ": not a translation: " << line << "\n";
        return 1;
      }
      set.other.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  // The text is parsed back before anything is written, so titles or translations the set.txt
  // format cannot hold stop the run here.
  const std::string setText = sets::FormatSetText(set, int(levels.size()));
  sets::SetText check;
  std::string why;
  if (!sets::ParseSetText(setText, check, why)) {
    std::cerr << name << ": the titles make no valid set.txt: " << why << "\n";
    return 1;
  }
  // Written through a ".tmp" file and a rename, as the level files are.
  const std::string setPath = folder + "/" + sets::kSetFile;
  {
    std::ofstream f(setPath + ".tmp", std::ios::binary | std::ios::trunc);
    f << setText;
    if (!f.flush()) {
      std::cerr << "glinto_levels: cannot write " << setPath << "\n";
      return 1;
    }
  }
  std::filesystem::rename(setPath + ".tmp", setPath, ec);
  if (ec) {
    std::cerr << "glinto_levels: cannot write " << setPath << "\n";
    return 1;
  }
  return 0;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream o;
  o << in.rdbuf();
  text = o.str();
  return true;
}

// What the table shows of a recorded solution; ticks 0 when there is none.
struct ReplayFacts {
  long ticks = 0;
  int pace = 0;
  bool highest = false;
  std::string slack;
};

// Scans words up to "inputs": "ticks" and "slack" take the next word, and "pace" takes a number
// and marks it highest when the rest of that line mentions "highest". A file that cannot be read
// leaves ticks and pace 0.
ReplayFacts ReadReplayFacts(const std::string& path) {
  ReplayFacts f;
  std::string text;
  if (!ReadText(path, text)) return f;
  std::istringstream in(text);
  std::string word;
  while (in >> word && word != "inputs") {
    if (word == "ticks") in >> f.ticks;
    else if (word == "pace") {
      in >> f.pace;
      std::string rest;
      std::getline(in, rest);
      f.highest = rest.find("highest") != std::string::npos;
    } else if (word == "slack") in >> f.slack;
  }
  return f;
}

int Table(const std::string& source, const std::string& replays) {
  std::string text, error;
  std::vector<lvltext::Level> levels;
  // When ReadText fails, `error` is still empty, which chooses the "cannot read" message over
  // Parse's.
  if (!ReadText(source, text) || !lvltext::Parse(text, source, levels, error)) {
    std::cerr << (error.empty() ? "glinto_levels: cannot read " + source : error) << "\n";
    return 1;
  }
  // Indexed by colour code 1 to 5; selectors, codes 6 to 9, take the name at code - 4, so 6 reads
  // "yellow" and no selector is named "white".
  static const char* const kColours[6] = {"", "white", "yellow", "green", "red", "blue"};
  std::cout << "| Level | Stage | Title | Colour bricks | Selectors | Other bricks | Pace | Changes/s | Slack | Ticks "
               "| Seconds |\n"
               "|---:|---:|---|---|---|---|---:|---:|---:|---:|---:|\n";
  for (const lvltext::Level& l : levels) {
    bool used[16] = {};
    // The code < 16 test keeps `used` within its bounds.
    for (std::uint8_t code : l.record.cells)
      if (code < 16) used[code] = true;
    std::string colours, selectors, other;
    auto add = [](std::string& list, const std::string& word) { list += (list.empty() ? "" : ", ") + word; };
    for (int c = 1; c <= 5; ++c)
      if (used[c]) add(colours, kColours[c]);
    for (int c = 6; c <= 9; ++c)
      if (used[c]) add(selectors, kColours[c - 4]);
    const std::pair<int, const char*> others[] = {
        {lvl::kIndestructible, "stone"}, {lvl::kArrow, "arrow"}, {lvl::kKey, "key"},
        {lvl::kLock, "lock"},            {lvl::kDeath, "death"}, {lvl::kGem, "gem"}};
    for (const auto& [code, word] : others)
      if (used[code]) add(other, word);
    // The first five characters of the level's file name plus ".txt", the REPLAYS/LEVnn.txt of the
    // usage.
    const ReplayFacts f = ReadReplayFacts(replays + "/" + lvl::LevelFileName(l.number).substr(0, 5) + ".txt");
    const long ticks = f.ticks;
    // Normal speed: 13 ms a tick.
    char seconds[16], perSecond[16];
    // 1000 ticks gives 13.0 seconds; a pace of 8 ticks gives 1000 / 104, shown as 9.6 changes a
    // second.
    std::snprintf(seconds, sizeof seconds, "%.1f", double(ticks) * 13 / 1000);
    std::snprintf(perSecond, sizeof perSecond, "%.1f", f.pace ? 1000.0 / (13.0 * f.pace) : 0.0);
    // A pace not marked highest is shown with a "+"; no recorded pace shows "?".
    const std::string pace = f.pace ? std::to_string(f.pace) + (f.highest ? "" : "+") : "?";
    std::cout << "| " << l.number << " | " << check::StageOf(l.number) << " | " << l.title << " | " << colours
              << " | " << selectors << " | " << other << " | " << pace << " | " << (f.pace ? perSecond : "?")
              << " | " << (f.slack.empty() ? "?" : f.slack) << " | " << (ticks ? std::to_string(ticks) : "?")
              << " | " << (ticks ? seconds : "?") << " |\n";
  }
  return 0;
}

}  // namespace

// A first argument starting with '-' that is not a known option, or the wrong count of arguments,
// ends in the usage text.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--dump") return Dump(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "--table") return Table(argv[2], argv[3]);
  if (argc == 3 && argv[1][0] != '-') return Compile(argv[1], argv[2]);
  return Usage();
}
