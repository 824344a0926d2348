/*
 * Tests the editor's command-line reader and its help text. ReadEditorOptions takes the arguments
 * as a vector of strings and returns EditorOptions, whose action is Run, Help or Error; an Error
 * carries a one-line message. EditorHelp builds the help text for a given program name and file
 * layout. The usage forms built from EditorOptionTable are checked against the table's own option
 * names.
 */
#include "editor/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ed::EditorOptions;
using ed::ReadEditorOptions;

TEST(EditorOptions, TakesDataScaleASetAndAnExport) {
  // Options may come in any order: --export takes the next two words as the set and the file, and
  // --force goes with it.
  EditorOptions o = ReadEditorOptions({"--export", "castle", "out.glinto", "--data", "d", "--force"});
  EXPECT_EQ(o.action, EditorOptions::Action::Run) << o.error;
  EXPECT_EQ(o.exportSet, "castle");
  EXPECT_EQ(o.exportFile, "out.glinto");
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_TRUE(o.force);
  // In the --export=castle form the set sits inside the option word and only the file follows;
  // without --force, force stays false.
  o = ReadEditorOptions({"--export=castle", "out.glinto"});
  EXPECT_EQ(o.exportSet + " " + o.exportFile, "castle out.glinto") << o.error;
  EXPECT_FALSE(o.force);
  EXPECT_EQ(ReadEditorOptions({"--set=castle"}).setName, "castle");
  o = ReadEditorOptions({"--data", "/d", "--scale", "2"});
  EXPECT_EQ(o.action, EditorOptions::Action::Run) << o.error;
  EXPECT_EQ(o.dataFolder, "/d");
  EXPECT_EQ(o.scale, 2);
  // -h gives Help even with a valid --scale after it.
  EXPECT_EQ(ReadEditorOptions({"-h", "--scale", "3"}).action, EditorOptions::Action::Help);
}

TEST(EditorOptions, MistakesAreOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--export"}, "option '--export' needs a value"},
      {{"--export", "castle"}, "--export needs the name of a level set and a file"},
      {{"--export", "castle", ""}, "--export needs the name of a level set and a file"},
      {{"--export=", "out.glinto"}, "--export needs the name of a level set and a file"},
      {{"--export", "a", "a.glinto", "--set", "b"}, "--export and --set cannot be used together"},
      {{"--force"}, "--force goes with --export"},
      {{"--force=yes", "--export", "a", "b"}, "option '--force' takes no value"},
      {{"a.glinto"}, "unexpected argument 'a.glinto'"},
      // The editor has no start-up question and starts no practice game.
      {{"--practice", "x"}, "unknown option '--practice'"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--position", "1,2"}, "unknown option '--position'"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {{"--data="}, "--data needs a folder"},
      {{"--set", ""}, "--set needs the name of a level set"},
  };
  for (const Case& c : cases) {
    const EditorOptions o = ReadEditorOptions(c.args);
    // c.args[0] names the failing case; each case must give Error with exactly its own message,
    // not just any error.
    EXPECT_EQ(o.action, EditorOptions::Action::Error) << c.args[0];
    EXPECT_EQ(o.error, c.error);
  }
}

TEST(EditorOptions, HelpHasTheEditorsOptionsOnly) {
  const files::Layout l{false, "/g", "/g", "/g", "/g", ""};
  const std::string help = ed::EditorHelp("glinto-editor", l);
  // rfind from position 0 matches only when the help begins with this usage line.
  EXPECT_EQ(help.rfind("Usage: glinto-editor [--scale N] [--data DIR] [--set NAME]\n", 0), 0u) << help;
  for (const char* opt : {"--export NAME FILE", "--force", "-h, --help", "--version", "/g/Levels"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
  for (const char* opt : {"--practice", "Gamepad", "HiScores.DAT"}) EXPECT_EQ(help.find(opt), std::string::npos) << opt;
}

// The usage forms name only options of the table, and each option in one.
TEST(EditorOptions, UsageFormsAndTableAgree) {
  std::vector<std::string> unknown;
  std::string forms;
  // Each form is padded with spaces so a search can match whole words; Usage puts into unknown any
  // name a form uses that the table lacks.
  for (const std::string& form : files::Usage(ed::EditorOptionTable(), &unknown)) forms += " " + form + " ";
  EXPECT_TRUE(unknown.empty()) << unknown.front();
  // An option that takes a value must appear followed by a space, so "--scale " matches " --scale
  // N ".
  for (const files::OptionWords* w : files::AllWords(ed::EditorOptionTable()))
    EXPECT_NE(forms.find(std::string(w->name) + (w->value ? " " : "")), std::string::npos) << w->name;
}

}  // namespace
