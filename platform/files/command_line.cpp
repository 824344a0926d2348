#include "platform/files/command_line.h"

#include <dirent.h>
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/text/language.h"

namespace files {

using text::Fill;
using text::Tr;
using text::TrC;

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
    {"--practice", true, true, false},    {"--set", true, true, true},
    {"--import", true, true, false},      {"--export", true, false, true},
    {"--replay", true, true, false},      {"--position", true, true, false},
    {"--title", true, true, false},       {"--level-number", true, true, false},
    {"--force", false, false, true},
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

constexpr std::size_t kMaxTitleBytes = 160;  // a level's 40 characters in UTF-8

// A coordinate: an optional minus and at most five digits.
bool ParseCoordinate(const std::string& text, int& out) {
  const std::size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
  if (digits < 1 || digits > 5 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
    return false;
  out = std::atoi(text.c_str());
  return true;
}

bool ParsePosition(const std::string& text, int& x, int& y) {
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && ParseCoordinate(text.substr(0, comma), x) &&
         ParseCoordinate(text.substr(comma + 1), y);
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
    // The game takes one file, a shared level set (as a file manager passes it).
    if (!option && program == Program::Game && !name.empty() && name[0] != '-' && o.openFile.empty()) {
      o.openFile = args[i];
      continue;
    }
    if (!option) {
      if (name.empty() || name[0] != '-') return Fail(Fill(Tr("unexpected argument '%1'"), {args[i]}));
      return Fail(Fill(Tr("unknown option '%1'"), {name}));
    }
    if (option->takesValue && !hasValue) {
      if (i + 1 >= args.size()) return Fail(Fill(Tr("option '%1' needs a value"), {name}));
      value = args[++i];
    } else if (!option->takesValue && hasValue) {
      return Fail(Fill(Tr("option '%1' takes no value"), {name}));
    }

    if (name == "--help") help = true;
    else if (name == "--version") version = true;
    else if (name == "--force") o.force = true;
    else if (name == "--windowed" || name == "--fullscreen") {
      const int want = name == "--fullscreen" ? 1 : 0;
      if (o.fullScreen >= 0 && o.fullScreen != want) return Fail(Tr("--windowed and --fullscreen cannot be used together"));
      o.fullScreen = want;
    } else if (name == "--scale") {
      if (!ParseScale(value, o.scale))
        return Fail(Fill(Tr("--scale needs a whole number from 1 to %1, not '%2'"), {std::to_string(kMaxScale), value}));
    } else if (name == "--data") {
      if (value.empty()) return Fail(Tr("--data needs a folder"));
      o.dataFolder = value;
    } else if (name == "--practice") {
      if (value.empty()) return Fail(Tr("--practice needs a level file"));
      o.practiceFile = value;
    } else if (name == "--set") {
      if (value.empty()) return Fail(Tr("--set needs the name of a level set"));
      o.setName = value;
    } else if (name == "--export") {
      // Two values: the set, then the file.
      if (value.empty() || i + 1 >= args.size() || args[i + 1].empty())
        return Fail(Tr("--export needs the name of a level set and a file"));
      o.exportSet = value;
      o.exportFile = args[++i];
    } else if (name == "--import") {
      if (value.empty()) return Fail(Tr("--import needs a file"));
      o.importFile = value;
    } else if (name == "--replay") {
      if (value.empty()) return Fail(Tr("--replay needs a recording"));
      o.replayFile = value;
    } else if (name == "--position") {
      if (!ParsePosition(value, o.positionX, o.positionY))
        return Fail(Fill(Tr("--position needs X,Y in whole numbers of pixels, not '%1'"), {value}));
      o.positioned = true;
    } else if (name == "--level-number") {
      if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::atoi(value.c_str()) < 1)
        return Fail(Fill(Tr("--level-number needs a whole number from 1 to %1, not '%2'"),
                         {std::to_string(kMaxLevelNumber), value}));
      o.levelNumber = std::atoi(value.c_str());
    } else if (name == "--title") {
      const bool control =
          std::any_of(value.begin(), value.end(), [](char c) { return (unsigned char)c < 32 || c == 127; });
      if (value.find_first_not_of(' ') == std::string::npos || control || value.size() > kMaxTitleBytes)
        return Fail(Tr("--title needs a level's title: one line of at most 40 characters"));
      o.levelTitle = value;
    }
  }
  if ((o.levelNumber > 0 || !o.levelTitle.empty()) && o.practiceFile.empty())
    return Fail(Tr("--title and --level-number go with --practice"));
  if (!o.openFile.empty() && !o.importFile.empty()) return Fail(Tr("a file to play and --import cannot be used together"));
  if (!o.openFile.empty() && !o.setName.empty()) return Fail(Tr("a file to play and --set cannot be used together"));
  if (!o.exportSet.empty() && !o.setName.empty()) return Fail(Tr("--export and --set cannot be used together"));
  if (o.force && o.exportSet.empty()) return Fail(Tr("--force goes with --export"));
  if (help) o.action = Options::Action::Help;
  else if (version) o.action = Options::Action::Version;
  return o;
}

// Columns on a terminal, not bytes: "ä" takes one.
static std::size_t Columns(const std::string& s) { return text::TerminalColumns(s); }

std::string UsageText(Program program, const std::string& name) {
  // TRANSLATORS: the usage lines below are indented to stand under the program's name after this word.
  const std::string usage = Tr("Usage:");
  const std::string indent(Columns(usage) + 1, ' ');
  if (program == Program::Game)
    return usage + " " + name + " [--windowed | --fullscreen] [--scale N] [--data DIR]\n" +
           std::string(indent.size() + 1 + name.size(), ' ') + "[--position X,Y]\n" +
           std::string(indent.size() + 1 + name.size(), ' ') + "[--practice FILE [--level-number N] [--title TEXT]]\n" +
           // TRANSLATORS: stands in the usage lines for any of the options listed below.
           indent + name + " " + Tr("[options]") + " [--set NAME | FILE.glinto]\n" +
           indent + name + " --import FILE.glinto\n" +
           indent + name + " [--scale N] --replay FILE.glr\n" +
           indent + name + " -h | --help | --version\n" +
           "\n" +
           Tr("Options:\n"
           "  --windowed       play in a window without asking\n"
           "  --fullscreen     play full screen without asking\n"
           "  --scale N        show the 640 x 480 picture N times enlarged (1 to 16;\n"
           "                   default: the largest that fits the screen)\n"
           "  --data DIR       read levels, sounds and pictures from DIR (still\n"
           "                   writing only into your own folders)\n"
           "  --practice FILE  play a practice game on the level file FILE at once,\n"
           "                   without the start-up question and the menu; the\n"
           "                   program ends with that game\n"
           "  --level-number N, --title TEXT\n"
           "                   with --practice: show the level as number N (1 to\n"
           "                   99) of its set, and its title TEXT in the window's title\n"
           "  --position X,Y   put the window's top-left corner at X,Y on the desktop\n"
           "                   (a window manager may place it elsewhere)\n"
           "  --set NAME       play the level set NAME (remembered for the next runs)\n"
           "  --import FILE    import the shared level set FILE (NAME.glinto), print\n"
           "                   the folder it went to, and end\n"
           "  FILE.glinto      import the shared level set FILE and play it\n"
           "  --replay FILE    watch the recorded game FILE (Replays/ keeps them):\n"
           "                   Space pauses, Right held plays 4x faster, Q or Esc\n"
           "                   ends; prints \"score N, level L, T ticks\" at its end\n"
           "  -h, --help       show this help and end\n"
           "  --version        show the version and end\n");
  return usage + " " + name + " [--scale N] [--data DIR] [--set NAME]\n" +
         indent + name + " [--data DIR] --export NAME FILE [--force]\n" +
         indent + name + " -h | --help | --version\n"
         "\n" +
         Tr("Options:\n"
            "  --scale N        show the window N times enlarged (1 to 16;\n"
            "                   default: the largest that fits the screen)\n"
            "  --data DIR       list and read the shipped levels from DIR (saving\n"
            "                   still goes into your own folder)\n"
            "  --set NAME       edit the level set NAME (Glinto: the shipped levels)\n"
            "  --export NAME FILE\n"
            "                   write the level set NAME as the shared file FILE\n"
            "                   (NAME.glinto), after checking its levels, and end\n"
            "  -h, --help       show this help and end\n"
            "  --version        show the version and end\n") +
         Tr("  --force          with --export: replace FILE when it is there already\n");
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

const char* ProgramName() { return program_invocation_short_name; }

std::vector<std::string> Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

namespace {

constexpr std::size_t kWidth = 79;  // a terminal of 80 columns never wraps

// A line of a list: the label, then the words wrapped at `column`. A word
// never breaks (a path is one word, spaces and all); one that does not fit
// beside the label starts the next line, indented less if need be, so a long
// path comes out whole on a line of its own.
std::string Entry(const std::string& label, std::size_t column, const std::vector<std::string>& words) {
  std::string out, line = "  " + label;
  bool bare = true;  // no word on this line yet
  const auto blank = [&line] { return line.find_first_not_of(' ') == std::string::npos; };
  for (const std::string& w : words) {
    if (!bare && Columns(line) + 1 + Columns(w) <= kWidth) {
      line += " " + w;
      continue;
    }
    const std::size_t used = Columns(line), wide = Columns(w);
    if (!bare || (used + 1 > column && used + 1 + wide > kWidth) || (used < column && column + wide > kWidth && !blank())) {
      out += line + "\n";
      line.clear();
    }
    const std::size_t indent = blank() && column + wide > kWidth ? 4 : column;
    if (Columns(line) < indent) line.append(indent - Columns(line), ' ');
    else line += ' ';
    line += w;
    bare = false;
  }
  return out + line + "\n";
}

// Words of a sentence, for Entry.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    if (end > pos) out.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// A sentence as lines of at most kWidth, broken between words.
std::string Wrap(const std::string& text) {
  std::string out, line;
  for (const std::string& w : Words(text)) {
    if (!line.empty() && Columns(line) + 1 + Columns(w) > kWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  return out + line + "\n";
}

// A path followed by a remark.
std::vector<std::string> PathThen(const std::string& path, const std::string& remark = "") {
  std::vector<std::string> w{path};
  for (std::string& r : Words(remark)) w.push_back(std::move(r));
  return w;
}

// A key's name as the player reads it: the arrows in the language in force,
// letters and other names as the settings file writes them.
std::string Key(const std::string& name) {
  static constexpr const char* kArrows[] = {NC_("key", "Left"), NC_("key", "Right"), NC_("key", "Up"),
                                            NC_("key", "Down")};
  for (const char* arrow : kArrows)
    if (name == arrow) return TrC("key", arrow);
  return name;
}

// The column a list's texts start at: two past its longest label, so that
// no translation runs into its text.
std::size_t LabelColumn(std::initializer_list<std::string> labels, std::size_t least) {
  std::size_t column = least;
  for (const std::string& l : labels) column = std::max(column, 2 + Columns(l) + 2);
  return column;
}

std::string GameHelp(const std::string& name, const Layout& l, const GameKeyNames& k) {
  std::string t = UsageText(Program::Game, name);
  t += "\n";
  t += Tr("Keys in the menu: Enter starts a game, Space changes the speed, P practises\n"
          "a level, H shows the high scores, L chooses the level set, C switches the\n"
          "coloured ball, S switches the colour marks (remembered), M mutes the music\n"
          "(remembered), Esc ends the program, F11 switches between window and full\n"
          "screen.\n");
  // The game's keys may be moved in the settings file: these are the ones in
  // force, the arrows named in the language in force.
  const GameKeyNames n{Key(k.left), Key(k.right), Key(k.pause), Key(k.go), Key(k.restart), Key(k.quit)};
  t += Wrap(Fill(Tr("During a game: %1/%2 steer, %3 starts a level and continues, %4 pauses, %5 restarts "
                    "the level at the cost of a life, %6 quits the game."),
                 {n.left, n.right, n.go, n.pause, n.restart, n.quit}));
  t += "\n";
  t += Tr("Gamepad buttons:\n");
  const std::size_t padColumn = LabelColumn({"A", "B", "X", "Y", Tr("Shoulder buttons"), "Start", "Back",
                                        Tr("D-pad, left stick")},
                                       21);
  t += Entry("A", padColumn,
             Words(Fill(Tr("menu: Start (Enter); game: continue (%1); practice chooser and high scores: OK; "
                           "high-score name: done; About box: close"),
                        {n.go})));
  t += Entry("B", padColumn, Words(Tr("practice chooser: Cancel; high scores and About box: close")));
  t += Entry("X", padColumn, Words(Tr("menu: speed (Space)")));
  t += Entry("Y", padColumn, Words(Fill(Tr("menu: Practice (P); game: restart for a life (%1)"), {n.restart})));
  t += Entry(Tr("Shoulder buttons"), padColumn, Words(Tr("menu: Hi-Scores (H)")));
  t += Entry("Start", padColumn, Words(Fill(Tr("game: pause (%1)"), {n.pause})));
  t += Entry("Back", padColumn, Words(Fill(Tr("menu: Level set (L); game: quit the game (%1)"), {n.quit})));
  t += Entry(Tr("D-pad, left stick"), padColumn,
             Words(Tr("game: Left/Right steer; practice chooser: Left/Right the level; "
                      "high-score name: Up/Down the letter, Left/Right the place")));
  t += Tr("A button held when a game, a wait or a window begins counts once pressed again.\n");
  t += "\n";
  t += Tr("Files of this copy:\n");
  const std::size_t fileColumn = LabelColumn({Tr("levels, sounds, pictures"), Tr("high scores"), Tr("level sets"),
                                          Tr("settings"), Tr("high scores, your levels"), Tr("your levels")},
                                         28);
  t += Entry(Tr("levels, sounds, pictures"), fileColumn, PathThen(l.data));
  if (!l.installed) {
    t += Entry(Tr("high scores"), fileColumn, PathThen(l.data + "/HiScores.DAT", Tr("(a set's: HiScores-NAME.DAT)")));
    t += Entry(Tr("level sets"), fileColumn, PathThen(l.data + "/Sets"));
    t += Entry(Tr("settings"), fileColumn, PathThen(l.data + "/Settings.txt"));
    t += Tr("(run in place: everything stays beside the program)\n");
    return t;
  }
  if (l.userData.empty()) {
    t += Entry(Tr("high scores, your levels"), fileColumn, Words(Tr("none: ") + l.userProblem));
  } else {
    t += Entry(Tr("high scores"), fileColumn, PathThen(l.userData + "/HiScores.DAT", Tr("(a set's: HiScores-NAME.DAT)")));
    t += Entry(Tr("level sets"), fileColumn, PathThen(l.userData + "/Sets"));
    t += Entry(Tr("your levels"), fileColumn,
               PathThen(l.userData + "/Levels", Tr("(played in place of the shipped level of the same name; "
                                                    "delete your copy to play the shipped one again)")));
  }
  if (!l.config.empty()) t += Entry(Tr("settings"), fileColumn, PathThen(l.config + "/Settings.txt"));
  t += Tr("Folders are made on the first save; XDG_DATA_HOME and XDG_CONFIG_HOME\n"
          "move them.\n");
  return t;
}

std::string EditorHelp(const std::string& name, const Layout& l) {
  std::string t = UsageText(Program::Editor, name);
  t += "\n";
  t += Tr("Keys: Tab moves the focus round the list, the edit area and the palette.\n"
      "In the edit area the arrows move the cell cursor, Space paints, Delete\n"
      "empties; Shift+arrows (elsewhere the arrows) move the ball start by 2\n"
      "pixels. 1-9 and A-F choose the brick by its code. Ctrl+Up and Ctrl+Down\n"
      "(Ctrl+Home, Ctrl+End) select the level above or below (first, last),\n"
      "Ctrl+L loads, Ctrl+S saves, Ctrl+U turns the start direction, Ctrl+Z\n"
      "undoes, Ctrl+Y or Ctrl+Shift+Z redoes, Ctrl+P plays the level being\n"
      "edited in the game, Ctrl+K checks whether it can be cleared, Esc ends\n"
      "the editor.\n");
  t += Tr("Sets: Ctrl+O opens another set, Ctrl+Shift+N makes a new one; Ctrl+N\n"
      "adds a new level, Ctrl+D duplicates the selected one, Ctrl+Delete\n"
      "deletes it, Ctrl+PageUp and Ctrl+PageDown move it up or down, Ctrl+E\n"
      "exports the set to your documents folder.\n");
  t += "\n";
  t += Tr("Files of this copy:\n");
  const std::size_t fileColumn =
      LabelColumn({Tr("shipped levels"), Tr("level sets"), Tr("your levels")}, 18);
  if (!l.installed) {
    // Run in place, the shipped levels are the ones Save changes: said beside their folder.
    t += Entry(Tr("shipped levels"), fileColumn,
               PathThen(l.data + "/Levels", Tr("(run in place: Save writes into that folder)")));
    t += Entry(Tr("level sets"), fileColumn, PathThen(l.data + "/Sets"));
    return t;
  }
  t += Entry(Tr("shipped levels"), fileColumn, PathThen(l.data + "/Levels"));
  if (!l.userData.empty()) t += Entry(Tr("level sets"), fileColumn, PathThen(l.userData + "/Sets"));
  if (l.userData.empty())
    t += Entry(Tr("your levels"), fileColumn, Words(Tr("none: ") + l.userProblem));
  else
    t += Entry(Tr("your levels"), fileColumn,
               PathThen(l.userData + "/Levels", Tr("(Save writes only here; the game plays your copy in place of "
                                                    "the shipped level of the same name; delete it to return to "
                                                    "the shipped one)")));
  return t;
}

// Why a --data folder cannot serve, or empty when it can be listed.
std::string DataFolderProblem(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return Reason(errno);
  ::closedir(d);
  return {};
}

}  // namespace

std::string HelpText(Program program, const std::string& name, const Layout& layout, const GameKeyNames& keys) {
  return program == Program::Game ? GameHelp(name, layout, keys) : EditorHelp(name, layout);
}

int AnswerCommandLine(Program program, const Options& opt, const Layout& layout, const GameKeyNames& keys) {
  const std::string name = ProgramName();
  switch (opt.action) {
    case Options::Action::Error:
      std::fprintf(stderr, "%s: %s\n%s", name.c_str(), opt.error.c_str(), UsageText(program, name).c_str());
      return 2;
    case Options::Action::Version:
      std::printf("%s", VersionText(name).c_str());
      return 0;
    case Options::Action::Help:
      std::printf("%s", HelpText(program, name, layout, keys).c_str());
      return 0;
    case Options::Action::Run: break;
  }
  if (!opt.dataFolder.empty()) {
    const std::string why = DataFolderProblem(opt.dataFolder);
    if (!why.empty()) {
      std::fprintf(stderr, "%s: --data: %s\n", name.c_str(),
                   Fill(Tr("cannot read the folder '%1': %2"), {opt.dataFolder, why}).c_str());
      return 2;
    }
  }
  return -1;
}

}  // namespace files
