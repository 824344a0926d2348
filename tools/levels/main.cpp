// glinto_levels SOURCE FOLDER   compiles the level source into FOLDER/LEV01.DAT..LEV45.DAT
// glinto_levels --dump FILE.DAT prints a level file in the source's text form
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/levels/level_file.h"
#include "tools/levels/level_text.h"

namespace {

constexpr int kLevels = 45;

int Usage() {
  std::cerr << "usage: glinto_levels SOURCE FOLDER\n"
               "       glinto_levels --dump FILE.DAT\n";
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
  for (const std::string& p : lvltext::Problems(rec)) std::cout << "; " << p << "\n";
  return 0;
}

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
    if (l.number != int(i) + 1) {
      std::cerr << name << ":" << l.line << ": level " << l.number << " found where level " << i + 1
                << " was expected\n";
      return 1;
    }
    for (const std::string& p : lvltext::Problems(l.record)) {
      std::cerr << name << ":" << l.line << ": level " << l.number << ": " << p << "\n";
      ok = false;
    }
  }
  if (levels.size() != kLevels) {
    std::cerr << name << ": " << levels.size() << " levels, the game needs " << kLevels << "\n";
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
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--dump") return Dump(argv[2]);
  if (argc == 3 && argv[1][0] != '-') return Compile(argv[1], argv[2]);
  return Usage();
}
