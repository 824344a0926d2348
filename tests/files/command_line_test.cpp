/*
 * Checks the command line of the game and the editor, and the texts they print. ParseCommandLine
 * turns a program and its arguments into Options, with an action of Run, Help, Version or Error.
 * Several tables of cases check each option, each exact one-line error message, and which options
 * each program accepts. The remaining tests check the usage, version and help texts: that they
 * name every option, the licence, the pad buttons and the keys in force, and that help lines fit
 * in 80 columns without splitting a data path.
 */
#include "platform/files/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using files::Options;
using files::ParseCommandLine;
using files::Program;

// In these cases fullScreen -1 means neither --windowed nor --fullscreen was given, and scale 0
// means no --scale was given.
TEST(CommandLine, GameOptionsAreRead) {
  struct Case {
    std::vector<std::string> args;
    Options::Action action;
    int fullScreen, scale;
    std::string data, practice;
  };
  // Values come both as a following argument and after "=", and a repeated --fullscreen is not an
  // error.
  const Case cases[] = {
      {{}, Options::Action::Run, -1, 0, "", ""},
      {{"--windowed"}, Options::Action::Run, 0, 0, "", ""},
      {{"--fullscreen", "--fullscreen"}, Options::Action::Run, 1, 0, "", ""},
      {{"--scale", "3"}, Options::Action::Run, -1, 3, "", ""},
      {{"--scale=16", "--data=/opt/lv"}, Options::Action::Run, -1, 16, "/opt/lv", ""},
      {{"--practice", "my level.dat", "--windowed"}, Options::Action::Run, 0, 0, "", "my level.dat"},
      // --help wins over everything else that is valid, --version over running.
      {{"--scale", "2", "--help", "--version"}, Options::Action::Help, -1, 2, "", ""},
      {{"-h"}, Options::Action::Help, -1, 0, "", ""},
      {{"--version"}, Options::Action::Version, -1, 0, "", ""},
  };
  for (const Case& c : cases) {
    const Options o = ParseCommandLine(Program::Game, c.args);
    // Only the first argument labels a failing case. The empty case is labelled "(none)" because
    // args[0] does not exist there.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    // The parser's error is printed too, so an unexpected Error shows why.
    EXPECT_EQ(o.action, c.action) << o.error;
    EXPECT_EQ(o.fullScreen, c.fullScreen);
    EXPECT_EQ(o.scale, c.scale);
    EXPECT_EQ(o.dataFolder, c.data);
    EXPECT_EQ(o.practiceFile, c.practice);
  }
}

TEST(CommandLine, TheEditorTakesASetAndAnExport) {
  // --export takes two values, the set and the file, and the later --data is still read.
  const Options o = ParseCommandLine(Program::Editor, {"--export", "castle", "out.glinto", "--data", "d"});
  EXPECT_EQ(o.action, Options::Action::Run);
  EXPECT_EQ(o.exportSet, "castle");
  EXPECT_EQ(o.exportFile, "out.glinto");
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_EQ(ParseCommandLine(Program::Editor, {"--set=castle"}).setName, "castle");
}

// Every mistake must give Action::Error and exactly this message.
TEST(CommandLine, MistakesAreOneLineErrors) {
  struct Case {
    Program program;
    std::vector<std::string> args;
    std::string error;
  };
  // These include mistakes that --help does not rescue, values out of range at both ends, and
  // options that belong to the other program.
  const Case cases[] = {
      {Program::Game, {"--bogus"}, "unknown option '--bogus'"},
      {Program::Game, {"-x"}, "unknown option '-x'"},
      {Program::Game, {"a.glinto", "b.glinto"}, "unexpected argument 'b.glinto'"},
      {Program::Game, {"a.glinto", "--import", "b.glinto"}, "a file to play and --import cannot be used together"},
      {Program::Game, {"a.glinto", "--set", "castle"}, "a file to play and --set cannot be used together"},
      {Program::Game, {"--set="}, "--set needs the name of a level set"},
      {Program::Game, {"--import"}, "option '--import' needs a value"},
      {Program::Editor, {"--export", "castle"}, "--export needs the name of a level set and a file"},
      {Program::Editor, {"--export", "castle", ""}, "--export needs the name of a level set and a file"},
      {Program::Editor, {"--export", "a", "a.glinto", "--set", "b"}, "--export and --set cannot be used together"},
      {Program::Game, {"--export", "a", "a.glinto"}, "unknown option '--export'"},
      {Program::Editor, {"a.glinto"}, "unexpected argument 'a.glinto'"},
      {Program::Game, {"--help", "--nope"}, "unknown option '--nope'"},
      {Program::Game, {"--scale"}, "option '--scale' needs a value"},
      {Program::Game, {"--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {Program::Game, {"--scale", "17"}, "--scale needs a whole number from 1 to 16, not '17'"},
      {Program::Game, {"--scale=2x"}, "--scale needs a whole number from 1 to 16, not '2x'"},
      {Program::Game, {"--scale", "-1"}, "--scale needs a whole number from 1 to 16, not '-1'"},
      {Program::Game, {"--windowed=yes"}, "option '--windowed' takes no value"},
      {Program::Game, {"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot be used together"},
      {Program::Game, {"--practice="}, "--practice needs a level file"},
      {Program::Game, {"--data", ""}, "--data needs a folder"},
      // The editor has no start-up question and starts no practice game.
      {Program::Editor, {"--practice", "x"}, "unknown option '--practice'"},
      {Program::Editor, {"--fullscreen"}, "unknown option '--fullscreen'"},
      {Program::Editor, {"--position", "1,2"}, "unknown option '--position'"},
      {Program::Game, {"--position", "10"}, "--position needs X,Y in whole numbers of pixels, not '10'"},
      {Program::Game, {"--position=1,2,3"}, "--position needs X,Y in whole numbers of pixels, not '1,2,3'"},
      {Program::Game, {"--position=-,5"}, "--position needs X,Y in whole numbers of pixels, not '-,5'"},
      {Program::Game, {"--position", "1, 2"}, "--position needs X,Y in whole numbers of pixels, not '1, 2'"},
      {Program::Game, {"--position", "123456,0"}, "--position needs X,Y in whole numbers of pixels, not '123456,0'"},
      {Program::Game, {"--position", "+3,4"}, "--position needs X,Y in whole numbers of pixels, not '+3,4'"},
      {Program::Game, {"--practice", "a", "--level-number", "0"},
       "--level-number needs a whole number from 1 to 99, not '0'"},
      {Program::Game, {"--practice", "a", "--level-number", "100"},
       "--level-number needs a whole number from 1 to 99, not '100'"},
      {Program::Game, {"--practice", "a", "--level-number=3a"},
       "--level-number needs a whole number from 1 to 99, not '3a'"},
      {Program::Game, {"--practice", "a", "--title", "  "}, "--title needs a level's title: one line of at most 40 characters"},
      {Program::Game, {"--practice", "a", "--title", "two\nlines"},
       "--title needs a level's title: one line of at most 40 characters"},
      {Program::Game, {"--practice", "a", "--title", std::string(161, 'x')},
       "--title needs a level's title: one line of at most 40 characters"},
      // They name the level of a practice game, and there is no other.
      {Program::Game, {"--level-number", "3"}, "--title and --level-number go with --practice"},
      {Program::Game, {"--set", "castle", "--title", "Moat"}, "--title and --level-number go with --practice"},
  };
  for (const Case& c : cases) {
    const Options o = ParseCommandLine(c.program, c.args);
    // Every case here has at least one argument, so args[0] is there to label a failure.
    EXPECT_EQ(o.action, Options::Action::Error) << c.args[0];
    EXPECT_EQ(o.error, c.error);
    // A newline anywhere would break the one-line rule, even when the text otherwise matches.
    EXPECT_EQ(o.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, LevelSetsByNameFileOrImport) {
  // A set can be chosen by name, by --import, or by a bare path, which becomes openFile.
  Options o = ParseCommandLine(Program::Game, {"--set", "castle", "--windowed"});
  EXPECT_EQ(o.action, Options::Action::Run) << o.error;
  EXPECT_EQ(o.setName, "castle");
  o = ParseCommandLine(Program::Game, {"--import=/tmp/My Castle.glinto"});
  EXPECT_EQ(o.importFile, "/tmp/My Castle.glinto");
  // As a file manager starts it: the file alone.
  o = ParseCommandLine(Program::Game, {"/home/me/Downloads/castle.glinto"});
  EXPECT_EQ(o.action, Options::Action::Run) << o.error;
  EXPECT_EQ(o.openFile, "/home/me/Downloads/castle.glinto");
}

TEST(CommandLine, PlayFromTheEditorPlacesAndNamesTheLevel) {
  // The X position may be negative, "07" reads as 7, and a title with a non-ASCII letter is kept
  // as written.
  const Options o = ParseCommandLine(Program::Game, {"--scale", "1", "--position", "-1280,5", "--level-number", "07",
                                                     "--title", "Über the moat", "--practice", "/tmp/x.DAT"});
  EXPECT_EQ(o.action, Options::Action::Run) << o.error;
  EXPECT_TRUE(o.positioned);
  EXPECT_EQ(o.positionX, -1280);
  EXPECT_EQ(o.positionY, 5);
  EXPECT_EQ(o.levelNumber, 7);
  EXPECT_EQ(o.levelTitle, "Über the moat");
  // Without --position, positioned stays false.
  EXPECT_FALSE(ParseCommandLine(Program::Game, {"--windowed"}).positioned);
}

TEST(CommandLine, EditorTakesDataAndScale) {
  // The editor accepts both --data and --scale, with values as separate arguments.
  const Options o = ParseCommandLine(Program::Editor, {"--data", "/d", "--scale", "2"});
  EXPECT_EQ(o.action, Options::Action::Run) << o.error;
  EXPECT_EQ(o.dataFolder, "/d");
  EXPECT_EQ(o.scale, 2);
}

TEST(CommandLine, UsageNamesEveryOptionOfItsProgram) {
  // The game's usage must show each option with its placeholder, for example "--scale N".
  const std::string game = files::UsageText(Program::Game, "glinto");
  for (const char* opt : {"--windowed", "--fullscreen", "--scale N", "--data DIR", "--practice FILE", "--set NAME",
                          "--import FILE", "FILE.glinto", "--position X,Y", "--level-number N", "--title TEXT",
                          "--help", "--version"})
    EXPECT_NE(game.find(opt), std::string::npos) << opt;
  const std::string editor = files::UsageText(Program::Editor, "glinto-editor");
  // The editor's usage has no practice option and names the program it was given.
  EXPECT_EQ(editor.find("--practice"), std::string::npos);
  EXPECT_NE(editor.find("Usage: glinto-editor"), std::string::npos);
}

// The first line is what scripts read; the rest names the licence and
// where its full text is.
TEST(CommandLine, VersionNamesTheLicence) {
  const std::string v = files::VersionText("glinto-editor");
  // The first line is exactly the program name, a space and Version(), with nothing more.
  EXPECT_EQ(v.substr(0, v.find('\n')), std::string("glinto-editor ") + files::Version());
  for (const char* part : {"GNU General Public License, version 3 or later", "/usr/share/common-licenses/GPL-3",
                           "https://www.gnu.org/licenses/gpl-3.0.html"})
    EXPECT_NE(v.find(part), std::string::npos) << part;
  // The text ends with a newline.
  EXPECT_EQ(v.back(), '\n');
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline drops the final newline without making an empty last line, so "a\nb\n" gives two
  // lines.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each path of the layout stands whole on one line, and no line is wider
// than a terminal of 80 columns unless a path alone makes it so.
TEST(CommandLine, HelpKeepsPathsWholeWithin80Columns) {
  struct Case {
    const char* what;
    files::Layout layout;
  };
  // Long paths and a path with spaces test that the help does not break a path to fit the width.
  const std::string deep = "/home/a-player-with-a-long-name/.local/share/some/deeper/folder/glinto";
  const std::string spaced = "/media/usb stick/games/glinto data";
  const Case cases[] = {
      {"run in place, short", {false, "/opt/g", "/opt/g", "/opt/g", "/opt/g", ""}},
      {"installed, long", {true, "/usr/bin", "/usr/share/glinto", deep, deep + "/config", ""}},
      {"installed, longer than a line",
       {true, "/usr/bin", "/usr/share/glinto" + std::string(70, 'x'), deep + std::string(20, 'y'), "/c", ""}},
      {"data with spaces", {true, "/usr/bin", spaced, spaced + "/user", "", ""}},
      {"no user folder", {true, "/usr/bin", "/usr/share/glinto", "", "", "HOME is not set"}},
  };
  // Each layout is checked in both programs' help.
  for (const Case& c : cases)
    for (const Program program : {Program::Game, Program::Editor}) {
      const std::string help = files::HelpText(program, "glinto", c.layout);
      // The data path is always checked, and the user path only when it is set.
      std::vector<std::string> paths = {c.layout.data};
      if (!c.layout.userData.empty()) paths.push_back(c.layout.userData);
      for (const std::string& path : paths) {
        bool whole = false;
        // A path is whole if some single line contains all of it.
        for (const std::string& line : Lines(help)) whole = whole || line.find(path) != std::string::npos;
        EXPECT_TRUE(whole) << c.what << ": " << path << " is broken in\n" << help;
      }
      for (const std::string& line : Lines(help)) {
        bool onlyPath = false;
        for (const std::string& path : paths)
          onlyPath = onlyPath || line.find_first_not_of(' ') == line.find(path);
        // 79 characters leave the 80th column of a terminal free.
        EXPECT_TRUE(line.size() <= 79 || onlyPath) << c.what << ": too wide: " << line;
      }
    }
}

TEST(CommandLine, GameHelpNamesThePadButtons) {
  const files::Layout l{false, "/g", "/g", "/g", "/g", ""};
  const std::string game = files::HelpText(Program::Game, "glinto", l);
  // The button names are matched with two leading spaces, as the start of a help entry.
  for (const char* button : {"  A ", "  B ", "  X ", "  Y ", "  Shoulder buttons ", "  Start ", "  Back ",
                             "  D-pad, left stick "})
    EXPECT_NE(game.find(button), std::string::npos) << button;
  EXPECT_NE(game.find("-h, --help"), std::string::npos);
  // The editor's help has no gamepad section.
  EXPECT_EQ(files::HelpText(Program::Editor, "glinto-editor", l).find("Gamepad"), std::string::npos);
}

// The game's keys are named as they are in force; the lines still fit.
TEST(CommandLine, GameHelpNamesTheKeysInForce) {
  const files::Layout l{false, "/g", "/g", "/g", "/g", ""};
  // Newlines become spaces so that a phrase wrapped across two lines still matches.
  const auto flat = [](std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
  };
  // With no key names given, the help names the default keys.
  const std::string plain = flat(files::HelpText(Program::Game, "glinto", l));
  EXPECT_NE(plain.find("S switches the colour marks"), std::string::npos);
  for (const char* words : {"Left/Right steer", "Down starts a level", "Up pauses", "R restarts", "Q quits"})
    EXPECT_NE(plain.find(words), std::string::npos) << words;
  const std::string moved =
      files::HelpText(Program::Game, "glinto", l, {"A", "D", "PageUp", "PageDown", "Backspace", "Home"});
  for (const char* words : {"A/D steer", "PageDown starts a level", "PageUp pauses", "Backspace restarts",
                            "Home quits", "continue (PageDown)", "pause (PageUp)", "quit the game (Home)"})
    EXPECT_NE(flat(moved).find(words), std::string::npos) << words << " in\n" << moved;
  // Longer key names must still leave every line within 79 characters.
  for (const std::string& line : Lines(moved)) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
