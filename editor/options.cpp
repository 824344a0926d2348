/*
 * Declares the editor's options as one table. Each entry holds the option, its argument
 * placeholder, a short help line marked for translation, roff text for the manual page, and a
 * parser that fills EditorOptions and returns a message, empty on success. The shared files::
 * readers walk this table and the usage lines, and Agree then checks the combination as a whole.
 * AnswerEditorCommandLine decides whether the program answers and ends, or starts the editor.
 * EditorHelp adds the keys and this copy's folders to the usage.
 */
#include "editor/options.h"

#include "platform/text/language.h"

namespace ed {

using files::OptionValues;
using text::Fill;
using text::Tr;

namespace {

// The upper bound both for parsing --scale and for its message.
constexpr int kMaxScale = 16;

using Entry = files::Option<EditorOptions>;

const Entry kOptions[] = {
    {{"--scale", "N", N_("show the window N times enlarged (1 to 16; default: the largest that fits the screen)"),
      R"(Show the window
.I N
times enlarged (1 to 16); the default is the largest whole factor that fits
the screen, and a larger
.I N
is reduced to that, with a line on standard error.)"},
     [](EditorOptions& o, const OptionValues& v) -> std::string {
       // A value that fails names the limit and what was given, e.g. "--scale 20" gives "--scale
       // needs a whole number from 1 to 16, not '20'".
       if (!files::ParseWholeNumber(v[0], kMaxScale, o.scale))
         return Fill(Tr("--scale needs a whole number from 1 to %1, not '%2'"), {std::to_string(kMaxScale), v[0]});
       return {};
     }},
    {{"--data", "DIR", N_("list and read the shipped levels from DIR (saving still goes into your own folder)"),
      R"(List and read the shipped levels from
.IR DIR /Levels;
Save still writes into the player's own folder.
A folder that does not exist or cannot be read is a usage error (exit
status 2), reported before any window opens.)"},
     [](EditorOptions& o, const OptionValues& v) -> std::string {
       // Only emptiness is refused here; whether the folder can be read is checked later by
       // AnswerFolderOption.
       if (v[0].empty()) return Tr("--data needs a folder");
       o.dataFolder = v[0];
       return {};
     }},
    {{"--set", "NAME", N_("edit the level set NAME (Glinto: the shipped levels)"),
      R"(Edit the level set
.I NAME
.RB ( Glinto :
the shipped levels).)"},
     [](EditorOptions& o, const OptionValues& v) -> std::string {
       if (v[0].empty()) return Tr("--set needs the name of a level set");
       o.setName = v[0];
       return {};
     }},
    {{"--export", "NAME FILE",
      N_("write the level set NAME as the shared file FILE (NAME.glinto), after checking its levels, and end"),
      R"(Write the level set
.I NAME
as the shared file
.I FILE
(read by
.BR "glinto \-\-import" ),
print its path and exit.
Every level not yet proven is checked first; levels not proven completable
are named on standard error, and the file is written all the same.
An existing
.I FILE
is left as it is, and the command fails, unless
.B \-\-force
is given.)"},
     [](EditorOptions& o, const OptionValues& v) -> std::string {
       // Both the set name and the file must be non-empty; the file's existence is checked only at
       // export time.
       if (v[0].empty() || v[1].empty()) return Tr("--export needs the name of a level set and a file");
       o.exportSet = v[0];
       o.exportFile = v[1];
       return {};
     }},
    {{"--force", nullptr, N_("with --export: replace FILE when it is there already"), R"(With
.BR \-\-export :
replace
.I FILE
when it is there already.)"},
     [](EditorOptions& o, const OptionValues&) {
       // Takes no argument (its placeholder is null), so the values are ignored.
       o.force = true;
       return std::string();
     }},
};

// The three ways to call the editor, as the usage lines show them.
constexpr const char* kUsage[] = {
    "[--scale] [--data] [--set]",
    "[--data] --export [--force]",
    "-h | --help | --version",
};

// Runs once every option has been read, so the order on the line does not matter: "--export A f
// --set B" is refused as surely as the reverse, and "--force" without "--export" is refused.
std::string Agree(const EditorOptions& o) {
  if (!o.exportSet.empty() && !o.setName.empty()) return Tr("--export and --set cannot be used together");
  if (o.force && o.exportSet.empty()) return Tr("--force goes with --export");
  return {};
}

constexpr files::OptionTable<EditorOptions> kTable{kOptions, kUsage, Agree};

}  // namespace

const files::OptionTable<EditorOptions>& EditorOptionTable() { return kTable; }

EditorOptions ReadEditorOptions(const std::vector<std::string>& args) { return files::ReadOptions(kTable, args); }

std::string EditorUsage(const std::string& name) { return files::UsageAndOptions(kTable, name); }

std::string EditorHelp(const std::string& name, const files::Layout& l) {
  using files::HelpEntry;
  using files::PathThen;
  std::string t = EditorUsage(name);
  t += "\n";
  // Translated as one block, with its own line breaks kept within 80 columns.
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
  // The column is set from all three labels, so entries line up whichever of them are printed.
  const std::size_t fileColumn = files::LabelColumn({Tr("shipped levels"), Tr("level sets"), Tr("your levels")}, 18);
  // Run in place there is no separate folder of the player's, so two entries are shown and there
  // is no "your levels" line.
  if (!l.installed) {
    // Run in place, the shipped levels are the ones Save changes: said beside their folder.
    t += HelpEntry(Tr("shipped levels"), fileColumn,
                   PathThen(l.data + "/Levels", Tr("(run in place: Save writes into that folder)")));
    t += HelpEntry(Tr("level sets"), fileColumn, PathThen(l.data + "/Sets"));
    return t;
  }
  t += HelpEntry(Tr("shipped levels"), fileColumn, PathThen(l.data + "/Levels"));
  // Installed without a user data folder, there is no sets line, and "your levels" shows the
  // problem in its place.
  if (!l.userData.empty()) t += HelpEntry(Tr("level sets"), fileColumn, PathThen(l.userData + "/Sets"));
  if (l.userData.empty())
    t += HelpEntry(Tr("your levels"), fileColumn, files::HelpWords(Tr("none: ") + l.userProblem));
  else
    t += HelpEntry(Tr("your levels"), fileColumn,
                   PathThen(l.userData + "/Levels", Tr("(Save writes only here; the game plays your copy in place of "
                                                        "the shipped level of the same name; delete it to return to "
                                                        "the shipped one)")));
  return t;
}

int AnswerEditorCommandLine(const EditorOptions& o, const files::Layout& layout) {
  const std::string name = files::ProgramName();
  // The help text is passed as a function rather than built up front; a status of 0 or more means
  // the command line has been answered.
  if (const int status = files::AnswerCommandLine(o, EditorUsage(name), [&] { return EditorHelp(name, layout); });
      status >= 0)
    return status;
  // Without --data the editor starts (-1); with it, the folder check decides between a usage error
  // and starting.
  return o.dataFolder.empty() ? -1 : files::AnswerFolderOption("--data", o.dataFolder);
}

}  // namespace ed
