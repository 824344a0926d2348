// glinto_manual FOLDER: writes NAME.synopsis and NAME.options (roff) for the
// manual pages of glinto and glinto-editor, from the tables the programs
// parse their command lines with, so that a page lists what the program takes.
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/options.h"
#include "game/shell/options.h"

namespace {

template <class Target>
bool Write(const std::string& folder, const std::string& name, const files::OptionTable<Target>& table) {
  std::ofstream synopsis(folder + "/" + name + ".synopsis", std::ios::trunc);
  synopsis << files::ManualSynopsis(files::Usage(table), name);
  std::ofstream options(folder + "/" + name + ".options", std::ios::trunc);
  options << files::ManualOptions(files::AllWords(table));
  return synopsis.flush() && options.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glinto_manual FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!Write(folder, "glinto", glinto::GameOptionTable()) || !Write(folder, "glinto-editor", ed::EditorOptionTable())) {
    std::fprintf(stderr, "glinto_manual: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
