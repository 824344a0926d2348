#include "platform/files/command_line.h"

#include <cstdlib>

namespace files {

namespace {

struct OptionInfo {
  const char* name;
  bool takesValue;
  bool game, editor;
};

constexpr OptionInfo kOptions[] = {
    {"--help", false, true, true},        {"--version", false, true, true},
    {"--windowed", false, true, false},   {"--fullscreen", false, true, false},
    {"--scale", true, true, true},        {"--data", true, true, true},
    {"--practice", true, true, false},
};

const OptionInfo* Find(Program program, const std::string& name) {
  for (const OptionInfo& s : kOptions)
    if (name == s.name && (program == Program::Game ? s.game : s.editor)) return &s;
  return nullptr;
}

Options Fail(std::string why) {
  Options o;
  o.action = Options::Action::Error;
  o.error = std::move(why);
  return o;
}

// A whole number 1..kMaxScale written in plain digits.
bool ParseScale(const std::string& text, int& out) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::atoi(text.c_str());
  if (v < 1 || v > kMaxScale) return false;
  out = v;
  return true;
}

}  // namespace

Options ParseCommandLine(Program program, const std::vector<std::string>& args) {
  Options o;
  bool help = false, version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool hasValue = false;
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
        hasValue = true;
      }
    }
    if (name == "-h") name = "--help";
    const OptionInfo* option = Find(program, name);
    if (!option) {
      if (name.empty() || name[0] != '-') return Fail("unexpected argument '" + args[i] + "'");
      return Fail("unknown option '" + name + "'");
    }
    if (option->takesValue && !hasValue) {
      if (i + 1 >= args.size()) return Fail("option '" + name + "' needs a value");
      value = args[++i];
    } else if (!option->takesValue && hasValue) {
      return Fail("option '" + name + "' takes no value");
    }

    if (name == "--help") help = true;
    else if (name == "--version") version = true;
    else if (name == "--windowed" || name == "--fullscreen") {
      const int want = name == "--fullscreen" ? 1 : 0;
      if (o.fullScreen >= 0 && o.fullScreen != want) return Fail("--windowed and --fullscreen cannot be used together");
      o.fullScreen = want;
    } else if (name == "--scale") {
      if (!ParseScale(value, o.scale))
        return Fail("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + value + "'");
    } else if (name == "--data") {
      if (value.empty()) return Fail("--data needs a folder");
      o.dataFolder = value;
    } else if (name == "--practice") {
      if (value.empty()) return Fail("--practice needs a level file");
      o.practiceFile = value;
    }
  }
  if (help) o.action = Options::Action::Help;
  else if (version) o.action = Options::Action::Version;
  return o;
}

std::string UsageText(Program program, const std::string& name) {
  if (program == Program::Game)
    return "Usage: " + name +
           " [--windowed | --fullscreen] [--scale N] [--data DIR] [--practice FILE]\n"
           "       " + name + " --help | --version\n"
           "\n"
           "Options:\n"
           "  --windowed       play in a window without asking\n"
           "  --fullscreen     play full screen without asking\n"
           "  --scale N        show the 640 x 480 picture N times enlarged (1 to 16;\n"
           "                   default: the largest that fits the screen)\n"
           "  --data DIR       read levels, sounds and pictures from DIR (still\n"
           "                   writing only into your own folders)\n"
           "  --practice FILE  play a practice game on the level file FILE at once,\n"
           "                   without the start-up question and the menu; the\n"
           "                   program ends with that game\n"
           "  --help           show this help and end\n"
           "  --version        show the version and end\n";
  return "Usage: " + name + " [--scale N] [--data DIR]\n"
         "       " + name + " --help | --version\n"
         "\n"
         "Options:\n"
         "  --scale N        show the window N times enlarged (1 to 16;\n"
         "                   default: the largest that fits the screen)\n"
         "  --data DIR       list and read the shipped levels from DIR (saving\n"
         "                   still goes into your own folder)\n"
         "  --help           show this help and end\n"
         "  --version        show the version and end\n";
}

const char* Version() { return GLINTO_VERSION; }

std::string VersionText(const std::string& name) {
  return name + " " + Version() +
         "\n"
         "Copyright (C) 2026 Glinto\n"
         "Licence: the GNU General Public License, version 3 or later; its text is\n"
         "in /usr/share/common-licenses/GPL-3 on Debian and at\n"
         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
         "This is free software: you may change it and pass it on under that licence.\n"
         "It comes with no warranty, as far as the law allows.\n";
}

}  // namespace files
