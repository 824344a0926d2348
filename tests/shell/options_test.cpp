/*
 * Tests ReadGameOptions, which turns the program's command-line words into a GameOptions holding
 * one action (Run, Help, Version or Error) and the values read for the window, scale, folders,
 * files, position and practice-level naming. Valid lines are checked field by field, and mistaken
 * ones for an exact one-line error with nothing acted on. GameUsage and GameHelp are checked as
 * text: every option form named, layout paths kept whole within 79 columns, and the pad buttons
 * and keys in force named. The usage forms built from GameOptionTable are checked against that
 * same table in both directions.
 */
#include "game/shell/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using glinto::GameOptions;
using glinto::ReadGameOptions;

// Valid command lines and the fields they leave; the defaults of -1 for fullScreen, 0 for scale
// and empty strings stand for "not given".
TEST(GameOptions, AreRead) {
  struct Case {
    std::vector<std::string> args;
    GameOptions::Action action;
    // fullScreen has three states in these cases: -1 with neither flag, 0 for --windowed, 1 for
    // --fullscreen, and a repeated --fullscreen still reads as 1.
    int fullScreen, scale;
    std::string data, practice;
  };
  // Both "--scale 3" and "--scale=16" forms are read; in the --help case the scale of 2 is still
  // stored, so valid options are read even when the action is Help.
  const Case cases[] = {
      {{}, GameOptions::Action::Run, -1, 0, "", ""},
      {{"--windowed"}, GameOptions::Action::Run, 0, 0, "", ""},
      {{"--fullscreen", "--fullscreen"}, GameOptions::Action::Run, 1, 0, "", ""},
      {{"--scale", "3"}, GameOptions::Action::Run, -1, 3, "", ""},
      {{"--scale=16", "--data=/opt/lv"}, GameOptions::Action::Run, -1, 16, "/opt/lv", ""},
      {{"--practice", "my level.dat", "--windowed"}, GameOptions::Action::Run, 0, 0, "", "my level.dat"},
      // --help wins over everything else that is valid, --version over running.
      {{"--scale", "2", "--help", "--version"}, GameOptions::Action::Help, -1, 2, "", ""},
      {{"-h"}, GameOptions::Action::Help, -1, 0, "", ""},
      {{"--version"}, GameOptions::Action::Version, -1, 0, "", ""},
  };
  for (const Case& c : cases) {
    const GameOptions o = ReadGameOptions(c.args);
    // The trace names only the first word, with "(none)" for an empty command line so the case can
    // still be told apart.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    // Streaming o.error shows why an expected Run or Help became Error.
    EXPECT_EQ(o.action, c.action) << o.error;
    EXPECT_EQ(o.fullScreen, c.fullScreen);
    EXPECT_EQ(o.scale, c.scale);
    EXPECT_EQ(o.dataFolder, c.data);
    EXPECT_EQ(o.practiceFile, c.practice);
  }
}

// Each case must give Action::Error with exactly this message; among them, --help does not hide an
// unknown option or a misplaced --title, and "--scale 016" is refused though "--level-number 07"
// is accepted elsewhere.
TEST(GameOptions, MistakesAreOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // An empty word counts as an unexpected argument rather than an option, and a second file to
  // play is refused after the first.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"a.glinto", "b.glinto"}, "unexpected argument 'b.glinto'"},
      {{""}, "unexpected argument ''"},
      {{"a.glinto", "--import", "b.glinto"}, "a file to play and --import cannot be used together"},
      {{"a.glinto", "--set", "castle"}, "a file to play and --set cannot be used together"},
      {{"--set="}, "--set needs the name of a level set"},
      {{"--import"}, "option '--import' needs a value"},
      {{"--import="}, "--import needs a file"},
      {{"--replay", ""}, "--replay needs a recording"},
      {{"--export", "a", "a.glinto"}, "unknown option '--export'"},
      {{"--force"}, "unknown option '--force'"},
      {{"--help", "--nope"}, "unknown option '--nope'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--scale"}, "option '--scale' needs a value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {{"--scale", "17"}, "--scale needs a whole number from 1 to 16, not '17'"},
      {{"--scale=2x"}, "--scale needs a whole number from 1 to 16, not '2x'"},
      {{"--scale", "-1"}, "--scale needs a whole number from 1 to 16, not '-1'"},
      {{"--scale", "016"}, "--scale needs a whole number from 1 to 16, not '016'"},
      {{"--windowed=yes"}, "option '--windowed' takes no value"},
      {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot be used together"},
      {{"--practice="}, "--practice needs a level file"},
      {{"--data", ""}, "--data needs a folder"},
      {{"--position", "10"}, "--position needs X,Y in whole numbers of pixels, not '10'"},
      {{"--position=1,2,3"}, "--position needs X,Y in whole numbers of pixels, not '1,2,3'"},
      {{"--position=-,5"}, "--position needs X,Y in whole numbers of pixels, not '-,5'"},
      {{"--position", "1, 2"}, "--position needs X,Y in whole numbers of pixels, not '1, 2'"},
      {{"--position", "123456,0"}, "--position needs X,Y in whole numbers of pixels, not '123456,0'"},
      {{"--position", "+3,4"}, "--position needs X,Y in whole numbers of pixels, not '+3,4'"},
      {{"--practice", "a", "--level-number", "0"}, "--level-number needs a whole number from 1 to 99, not '0'"},
      {{"--practice", "a", "--level-number", "100"}, "--level-number needs a whole number from 1 to 99, not '100'"},
      {{"--practice", "a", "--level-number=3a"}, "--level-number needs a whole number from 1 to 99, not '3a'"},
      {{"--practice", "a", "--title", "  "}, "--title needs a level's title: one line of at most 40 characters"},
      {{"--practice", "a", "--title", "two\nlines"}, "--title needs a level's title: one line of at most 40 characters"},
      {{"--practice", "a", "--title", std::string(161, 'x')},
       "--title needs a level's title: one line of at most 40 characters"},
      // They name the level of a practice game, and there is no other.
      {{"--level-number", "3"}, "--title and --level-number go with --practice"},
      {{"--set", "castle", "--title", "Moat"}, "--title and --level-number go with --practice"},
      {{"--help", "--title", "Moat"}, "--title and --level-number go with --practice"},
  };
  // Every case here has at least one word, so c.args[0] below is always valid.
  for (const Case& c : cases) {
    const GameOptions o = ReadGameOptions(c.args);
    EXPECT_EQ(o.action, GameOptions::Action::Error) << c.args[0];
    EXPECT_EQ(o.error, c.error);
    // An error must fit on one line, so no newline may appear anywhere in it.
    EXPECT_EQ(o.error.find('\n'), std::string::npos);
    // Nothing of a mistaken command line is acted on.
    EXPECT_EQ(o.scale, 0) << c.error;
    // Scale staying 0 and practiceFile staying empty show that values read before the mistake are
    // dropped.
    EXPECT_EQ(o.practiceFile, "") << c.error;
  }
}

// A set chosen by name, an import file given with '=' and kept with its spaces, a lone file path,
// and a replay combined with --scale.
TEST(GameOptions, LevelSetsByNameFileOrImport) {
  GameOptions o = ReadGameOptions({"--set", "castle", "--windowed"});
  EXPECT_EQ(o.action, GameOptions::Action::Run) << o.error;
  EXPECT_EQ(o.setName, "castle");
  o = ReadGameOptions({"--import=/tmp/My Castle.glinto"});
  EXPECT_EQ(o.importFile, "/tmp/My Castle.glinto");
  // As a file manager starts it: the file alone.
  o = ReadGameOptions({"/home/me/Downloads/castle.glinto"});
  EXPECT_EQ(o.action, GameOptions::Action::Run) << o.error;
  EXPECT_EQ(o.openFile, "/home/me/Downloads/castle.glinto");
  o = ReadGameOptions({"--replay", "Replays/one.glr", "--scale", "2"});
  EXPECT_EQ(o.replayFile, "Replays/one.glr");
}

// A launch as the editor makes it: a negative X of -1280 is accepted, "07" reads as level 7, and a
// title with a non-ASCII letter is kept as given.
TEST(GameOptions, PlayFromTheEditorPlacesAndNamesTheLevel) {
  const GameOptions o = ReadGameOptions({"--scale", "1", "--position", "-1280,5", "--level-number", "07", "--title",
                                         "Über the moat", "--practice", "/tmp/x.DAT"});
  EXPECT_EQ(o.action, GameOptions::Action::Run) << o.error;
  EXPECT_TRUE(o.positioned);
  EXPECT_EQ(o.positionX, -1280);
  EXPECT_EQ(o.positionY, 5);
  EXPECT_EQ(o.levelNumber, 7);
  EXPECT_EQ(o.levelTitle, "Über the moat");
  // positioned is what tells "no --position" apart from a position of 0,0.
  EXPECT_FALSE(ReadGameOptions({"--windowed"}).positioned);
}

// Each option must appear in the usage text in the written form, with its value word, such as
// "--scale N".
TEST(GameOptions, UsageNamesEveryOption) {
  const std::string game = glinto::GameUsage("glinto");
  for (const char* opt : {"--windowed", "--fullscreen", "--scale N", "--data DIR", "--practice FILE", "--set NAME",
                          "--import FILE", "FILE.glinto", "--position X,Y", "--level-number N", "--title TEXT",
                          "--replay FILE", "-h, --help", "--version"})
    EXPECT_NE(game.find(opt), std::string::npos) << opt;
  // rfind with a start of 0 can only match at the very beginning, so this checks that the text
  // begins with the usage line.
  EXPECT_EQ(game.rfind("Usage: glinto [--windowed | --fullscreen]", 0), 0u) << game;
}

// Splits text on '\n' with getline; a trailing newline adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each path of the layout stands whole on one line, and no line is wider
// than a terminal of 80 columns unless a path alone makes it so.
TEST(GameOptions, HelpKeepsPathsWholeWithin80Columns) {
  // Only the layout's data and userData paths are read by the checks below; the other fields just
  // fill the layout.
  struct Case {
    const char* what;
    files::Layout layout;
  };
  // Long paths force wrapping, and the path with spaces must not be broken at its own spaces.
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
  for (const Case& c : cases) {
    const std::string help = glinto::GameHelp("glinto", c.layout);
    // userData is checked only when the layout has one; the "no user folder" case leaves it empty.
    std::vector<std::string> paths = {c.layout.data};
    if (!c.layout.userData.empty()) paths.push_back(c.layout.userData);
    for (const std::string& path : paths) {
      bool whole = false;
      // A path counts as whole only if one single line holds all of it.
      for (const std::string& line : Lines(help)) whole = whole || line.find(path) != std::string::npos;
      EXPECT_TRUE(whole) << c.what << ": " << path << " is broken in\n" << help;
    }
    for (const std::string& line : Lines(help)) {
      bool onlyPath = false;
      // A line is excused from the width limit only when a path starts at its first non-space
      // character, as with a path set alone on an indented line.
      for (const std::string& path : paths) onlyPath = onlyPath || line.find_first_not_of(' ') == line.find(path);
      // 79 characters leaves a line within an 80-column terminal.
      EXPECT_TRUE(line.size() <= 79 || onlyPath) << c.what << ": too wide: " << line;
    }
  }
}

// Each button name is looked for with two leading spaces and one trailing space, as it would start
// a row of the help table.
TEST(GameOptions, HelpNamesThePadButtons) {
  const files::Layout l{false, "/g", "/g", "/g", "/g", ""};
  const std::string game = glinto::GameHelp("glinto", l);
  for (const char* button : {"  A ", "  B ", "  X ", "  Y ", "  Shoulder buttons ", "  Start ", "  Back ",
                             "  D-pad, left stick "})
    EXPECT_NE(game.find(button), std::string::npos) << button;
  // The high-score file is named under the layout's folder, here "/g".
  EXPECT_NE(game.find("/g/HiScores.DAT"), std::string::npos);
}

// The game's keys are named as they are in force; the lines still fit.
TEST(GameOptions, HelpNamesTheKeysInForce) {
  const files::Layout l{false, "/g", "/g", "/g", "/g", ""};
  // Newlines become spaces so that a phrase wrapped across two lines still matches.
  const auto flat = [](std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
  };
  const std::string plain = flat(glinto::GameHelp("glinto", l));
  EXPECT_NE(plain.find("S switches the colour marks"), std::string::npos);
  for (const char* words : {"Left/Right steer", "Down starts a level", "Up pauses", "R restarts", "Q quits"})
    EXPECT_NE(plain.find(words), std::string::npos) << words;
  // The key list passed in sets the words shown: going by the checks, A and D steer, PageUp
  // pauses, PageDown starts, Backspace restarts and Home quits.
  const std::string moved = glinto::GameHelp("glinto", l, {"A", "D", "PageUp", "PageDown", "Backspace", "Home"});
  for (const char* words : {"A/D steer", "PageDown starts a level", "PageUp pauses", "Backspace restarts",
                            "Home quits", "continue (PageDown)", "pause (PageUp)", "quit the game (Home)"})
    EXPECT_NE(flat(moved).find(words), std::string::npos) << words << " in\n" << moved;
  // Longer key names must still leave every line within 79 characters.
  for (const std::string& line : Lines(moved)) EXPECT_LE(line.size(), 79u) << line;
}

// The usage forms name only options of the table, and each option in one.
TEST(GameOptions, UsageFormsAndTableAgree) {
  // Usage fills `unknown` with any option a form names that the table lacks; it must stay empty.
  std::vector<std::string> unknown;
  std::string forms;
  for (const std::string& form : files::Usage(glinto::GameOptionTable(), &unknown)) forms += " " + form + " ";
  EXPECT_TRUE(unknown.empty()) << unknown.front();
  // Each table option must appear in some form, followed by a space when it takes a value; padding
  // each form with spaces lets the last word of a form match too.
  for (const files::OptionWords* w : files::AllWords(glinto::GameOptionTable()))
    EXPECT_NE(forms.find(std::string(w->name) + (w->value ? " " : "")), std::string::npos) << w->name;
}

}  // namespace
