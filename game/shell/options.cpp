/*
 * Turns the command line into GameOptions through a table: each entry pairs an option's name, its
 * argument's name, a one-line help marked for translation and its manual text with a lambda that
 * checks the values and stores them, returning an empty string when accepted or a translated
 * message. kTable joins these entries with the usage lines and Agree, which checks the options
 * against one another, and ReadGameOptions, GameUsage and GameOptionTable all hand that one table
 * to the files library. GameHelp builds the --help text from the usage, the keys in force, the
 * pad's buttons and this copy's folders. AnswerGameCommandLine answers --help, --version or a
 * mistake first, and only then checks a --data folder.
 */
#include "game/shell/options.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/language.h"

namespace glinto {

using files::OptionValues;
using text::Fill;
using text::Tr;
using text::TrC;

namespace {

// The upper bound handed to ParseWholeNumber for --scale, also quoted in its error message.
constexpr int kMaxScale = 16;
// Also quoted in the --level-number error message, so the two cannot disagree.
constexpr int kMaxLevelNumber = 99;          // LEV01.DAT to LEV99.DAT
// Counted in bytes, not characters: 40 characters of at most four UTF-8 bytes each come to 160.
constexpr std::size_t kMaxTitleBytes = 160;  // a level's 40 characters in UTF-8

// A coordinate: an optional minus and at most five digits.
bool ParseCoordinate(const std::string& text, int& out) {
  // rfind('-', 0) == 0 tests only for a leading minus, which is dropped before the digit check:
  // "-42" leaves "42", while "--5" leaves "-5" and fails below.
  const std::string digits = text.substr(text.rfind('-', 0) == 0 ? 1 : 0);
  // Refuses "" and a lone "-", and at most five digits keep the value within 99999, so atoi cannot
  // overflow an int.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // atoi reads the whole text, minus included, so "-42" gives -42.
  out = std::atoi(text.c_str());
  return true;
}

// fullScreen starts at -1, and the first of --windowed or --fullscreen sets it. Repeating the same
// option is accepted, while the other one is refused: "--windowed --windowed" passes, "--windowed
// --fullscreen" fails.
std::string Window(GameOptions& o, int want) {
  if (o.fullScreen >= 0 && o.fullScreen != want) return Tr("--windowed and --fullscreen cannot be used together");
  o.fullScreen = want;
  return {};
}

// A value that must not be empty, into `field`.
std::string Named(std::string& field, const std::string& value, const char* missing) {
  // An empty argument is refused with the translated message and leaves the field as it was.
  if (value.empty()) return Tr(missing);
  field = value;
  return {};
}

using Entry = files::Option<GameOptions>;

// Each entry is {name, argument name or nullptr, short help, manual text in man-page markup} and
// its setter. A setter sees its arguments in v, one here for each option that takes one.
const Entry kOptions[] = {
    {{"--windowed", nullptr, N_("play in a window without asking"), "Play in a window without asking."},
     [](GameOptions& o, const OptionValues&) { return Window(o, 0); }},
    {{"--fullscreen", nullptr, N_("play full screen without asking"), "Play full screen without asking."},
     [](GameOptions& o, const OptionValues&) { return Window(o, 1); }},
    {{"--scale", "N",
      N_("show the 640 x 480 picture N times enlarged (1 to 16; default: the largest that fits the screen)"),
      R"(Show the 640\(mu480 picture
.I N
times enlarged in its window (1 to 16).
The default is the largest whole factor that fits the screen; a larger
.I N
is reduced to that, and a line on standard error says so.)"},
     [](GameOptions& o, const OptionValues& v) -> std::string {
       // The message echoes the text as given, so the player sees what was refused.
       if (!files::ParseWholeNumber(v[0], kMaxScale, o.scale))
         return Fill(Tr("--scale needs a whole number from 1 to %1, not '%2'"), {std::to_string(kMaxScale), v[0]});
       return {};
     }},
    {{"--data", "DIR", N_("read levels, sounds and pictures from DIR (still writing only into your own folders)"),
      R"(Read the levels, sounds and pictures from
.I DIR
instead of the shipped folder.
What the game writes still goes into the player's own folders.
A folder that does not exist or cannot be read is a usage error (exit
status 2), reported before any window opens.)"},
     [](GameOptions& o, const OptionValues& v) { return Named(o.dataFolder, v[0], N_("--data needs a folder")); }},
    {{"--practice", "FILE",
      N_("play a practice game on the level file FILE at once, without the start-up question and the menu; the "
         "program ends with that game"),
      R"(Play a practice game on the level file
.I FILE
at once, without the start-up question and the menu; the program ends when
that game ends (Q).
A file that is not a level (missing, unreadable, shorter than 86 bytes, or
holding a cell code that is no brick) is refused with one line on standard
error and exit status 1, before any window opens.)"},
     [](GameOptions& o, const OptionValues& v) {
       return Named(o.practiceFile, v[0], N_("--practice needs a level file"));
     }},
    {{"--level-number", "N", nullptr, R"(With
.BR \-\-practice :
show the level as number
.I N
(1 to 99) of its set, in the side panel and the window's title, instead of
the number in the file's name (LEV07.DAT) or 1.)"},
     [](GameOptions& o, const OptionValues& v) -> std::string {
       // Agree takes a levelNumber above 0 as given, because 0 is the default that means the
       // number comes from the file's name.
       if (!files::ParseWholeNumber(v[0], kMaxLevelNumber, o.levelNumber))
         return Fill(Tr("--level-number needs a whole number from 1 to %1, not '%2'"),
                     {std::to_string(kMaxLevelNumber), v[0]});
       return {};
     }},
    {{"--title", "TEXT",
      N_("with --practice: show the level as number N (1 to 99) of its set, and its title TEXT in the window's title"),
      R"(With
.BR \-\-practice :
name the level
.I TEXT
(one line of at most 40 characters) in the window's title, as in
.RB \(lq "Glinto \- 03: The moat" \(rq.
The level editor passes both when it plays a level of a set.)"},
     [](GameOptions& o, const OptionValues& v) -> std::string {
       // The title is checked byte by byte.
       const std::string& t = v[0];
       // The cast to unsigned char lets the bytes of UTF-8 letters through: the two bytes of "é"
       // read as 195 and 169, which would be negative, and so below 32, as a signed char. Tabs,
       // newlines and DEL are refused.
       const bool control = std::any_of(t.begin(), t.end(), [](char c) { return (unsigned char)c < 32 || c == 127; });
       // find_first_not_of(' ') finds nothing both for an empty title and for one made only of
       // spaces, so both are refused.
       if (t.find_first_not_of(' ') == std::string::npos || control || t.size() > kMaxTitleBytes)
         return Tr("--title needs a level's title: one line of at most 40 characters");
       o.levelTitle = t;
       return {};
     }},
    {{"--position", "X,Y",
      N_("put the window's top-left corner at X,Y on the desktop (a window manager may place it elsewhere)"),
      R"(Put the window's top-left corner (inside its frame) at
.IR X , Y
on the desktop instead of the middle of the screen.
The level editor uses it to put the game beside its own window.
On Wayland programs cannot place their windows, and the desktop chooses.)"},
     [](GameOptions& o, const OptionValues& v) -> std::string {
       // The text is split at its first comma. "10,-20" gives X 10 and Y -20, while "10,20,30"
       // fails because "20,30" is not digits, and text with no comma fails at once.
       const std::string& p = v[0];
       const std::size_t comma = p.find(',');
       if (comma == std::string::npos || !ParseCoordinate(p.substr(0, comma), o.positionX) ||
           !ParseCoordinate(p.substr(comma + 1), o.positionY))
         return Fill(Tr("--position needs X,Y in whole numbers of pixels, not '%1'"), {p});
       // Set only once both coordinates have parsed, so the default of the middle of the screen
       // holds on any failure.
       o.positioned = true;
       return {};
     }},
    {{"--set", "NAME", N_("play the level set NAME (remembered for the next runs)"),
      R"(Play the level set
.IR NAME ,
a folder of the player's
.I Sets
folder (see FILES), or
.B Glinto
for the shipped levels.
The choice is remembered for the next runs.
No such set, or a damaged one, ends the program with one line on standard
error and exit status 2.)"},
     [](GameOptions& o, const OptionValues& v) {
       return Named(o.setName, v[0], N_("--set needs the name of a level set"));
     }},
    {{"--import", "FILE", N_("import the shared level set FILE (NAME.glinto), print the folder it went to, and end"),
      R"(Import the shared level set
.I FILE
(a
.I NAME.glinto
zip archive of
.I set.txt
and the level files) into the
.I Sets
folder, print the folder it made and exit with status 0; or print one line
saying why the file was refused (naming the entry and the reason) and exit
with status 1, having written nothing.
The folder is named after the file; when a different set has that name the
import takes
.IR NAME\-2 ,
.IR NAME\-3 ", ...;"
the same file imported again makes nothing new.)"},
     [](GameOptions& o, const OptionValues& v) { return Named(o.importFile, v[0], N_("--import needs a file")); }},
    {{"FILE.glinto", nullptr, N_("import the shared level set FILE and play it"),
      R"(Import the shared level set
.I FILE
as
.B \-\-import
does and start the game with it chosen (what a file manager does on a
double click).
A file that is refused is reported in a message box and the game starts with
the set played before.)"},
     [](GameOptions& o, const OptionValues& v) {
       // A bare shared-set file is taken as it stands; the empty string tells the table that the
       // value was accepted.
       o.openFile = v[0];
       return std::string();
     }},
    {{"--replay", "FILE",
      N_("watch the recorded game FILE (Replays/ keeps them): Space pauses, Right held plays 4x faster, Q or Esc "
         "ends; prints \"score N, level L, T ticks\" at its end"),
      R"(Watch the recorded game
.I FILE
in the game's window, at the speed it was played, from the level bytes it
carries (it says first when they differ from the set's files now).
Space pauses and continues, Right held plays four times faster, Q or Esc
ends.
At its end the line
.I "score N, level L, T ticks"
is printed and the program exits with status 0.
Every game is recorded into
.I Replays/
(the last 20, and those behind high-score entries); a damaged or unknown
file is refused with one line on standard error.)"},
     [](GameOptions& o, const OptionValues& v) {
       return Named(o.replayFile, v[0], N_("--replay needs a recording"));
     }},
};

// The forms the command line takes.
constexpr const char* kUsage[] = {
    "[--windowed | --fullscreen] [--scale] [--data] [--position] [--practice [--level-number] [--title]]",
    "[options] [--set | FILE.glinto]",
    "--import FILE.glinto",
    "[--scale] --replay FILE.glr",
    "-h | --help | --version",
};

// What the options say together.
std::string Agree(const GameOptions& o) {
  // They name the level of a practice game, and there is no other.
  if ((o.levelNumber > 0 || !o.levelTitle.empty()) && o.practiceFile.empty())
    return Tr("--title and --level-number go with --practice");
  // A set file named alone is both imported and chosen, so it conflicts with --import, which ends
  // after importing, and with --set, which chooses another set.
  if (!o.openFile.empty() && !o.importFile.empty()) return Tr("a file to play and --import cannot be used together");
  if (!o.openFile.empty() && !o.setName.empty()) return Tr("a file to play and --set cannot be used together");
  return {};
}

// The single table that reading the options, the usage and --help all go through, so an option
// added to kOptions shows up in all three.
constexpr files::OptionTable<GameOptions> kTable{kOptions, kUsage, Agree};

// A key's name as the player reads it: the arrows in the language in force,
// letters and other names as the settings file writes them.
std::string Key(const std::string& name) {
  // NC_ only marks the English arrow names for translation in the "key" context. The loop compares
  // against the English name, as the settings file writes it, and returns the translation: "Left"
  // comes back translated, while "R" comes back unchanged.
  static constexpr const char* kArrows[] = {NC_("key", "Left"), NC_("key", "Right"), NC_("key", "Up"),
                                            NC_("key", "Down")};
  for (const char* arrow : kArrows)
    if (name == arrow) return TrC("key", arrow);
  return name;
}

}  // namespace

const files::OptionTable<GameOptions>& GameOptionTable() { return kTable; }

GameOptions ReadGameOptions(const std::vector<std::string>& args) { return files::ReadOptions(kTable, args); }

std::string GameUsage(const std::string& name) { return files::UsageAndOptions(kTable, name); }

std::string GameHelp(const std::string& name, const files::Layout& l, const GameKeyNames& k) {
  using files::HelpEntry;
  using files::HelpWords;
  using files::PathThen;
  // The sections come in a fixed order: usage, menu keys, game keys, the pad's buttons, then the
  // files.
  std::string t = GameUsage(name);
  t += "\n";
  t += Tr("Keys in the menu: Enter starts a game, Space changes the speed, P practises\n"
          "a level, H shows the high scores, L chooses the level set, C switches the\n"
          "coloured ball, S switches the colour marks (remembered), M mutes the music\n"
          "(remembered), Esc ends the program, F11 switches between window and full\n"
          "screen.\n");
  // The game's keys may be moved in the settings file: these are the ones in
  // force, the arrows named in the language in force.
  const GameKeyNames n{Key(k.left), Key(k.right), Key(k.pause), Key(k.go), Key(k.restart), Key(k.quit)};
  // The placeholders run left, right, go, pause, restart, quit, with go before pause, which is not
  // the order of GameKeyNames. Translations must keep the numbers, not their order.
  t += files::WrapHelp(Fill(Tr("During a game: %1/%2 steer, %3 starts a level and continues, %4 pauses, %5 restarts "
                               "the level at the cost of a life, %6 quits the game."),
                            {n.left, n.right, n.go, n.pause, n.restart, n.quit}));
  t += "\n";
  t += Tr("Gamepad buttons:\n");
  // One column for all the pad's entries, worked out from the same labels passed to HelpEntry
  // below. A new button must be added both here and there, or its description will not line up.
  const std::size_t padColumn = files::LabelColumn(
      {"A", "B", "X", "Y", Tr("Shoulder buttons"), "Start", "Back", Tr("D-pad, left stick")}, 21);
  t += HelpEntry("A", padColumn,
                 HelpWords(Fill(Tr("menu: Start (Enter); game: continue (%1); practice chooser and high scores: OK; "
                                   "high-score name: done; About box: close"),
                                {n.go})));
  t += HelpEntry("B", padColumn, HelpWords(Tr("practice chooser: Cancel; high scores and About box: close")));
  t += HelpEntry("X", padColumn, HelpWords(Tr("menu: speed (Space)")));
  t += HelpEntry("Y", padColumn, HelpWords(Fill(Tr("menu: Practice (P); game: restart for a life (%1)"), {n.restart})));
  t += HelpEntry(Tr("Shoulder buttons"), padColumn, HelpWords(Tr("menu: Hi-Scores (H)")));
  t += HelpEntry("Start", padColumn, HelpWords(Fill(Tr("game: pause (%1)"), {n.pause})));
  t += HelpEntry("Back", padColumn, HelpWords(Fill(Tr("menu: Level set (L); game: quit the game (%1)"), {n.quit})));
  t += HelpEntry(Tr("D-pad, left stick"), padColumn,
                 HelpWords(Tr("game: Left/Right steer; practice chooser: Left/Right the level; "
                              "high-score name: Up/Down the letter, Left/Right the place")));
  // Ends with its own newline, as every Tr text added here does, so the next section starts on a
  // new line.
  t += Tr("A button held when a game, a wait or a window begins counts once pressed again.\n");
  t += "\n";
  t += Tr("Files of this copy:\n");
  // The same rule as for the pad: these labels must match those of the file entries below.
  const std::size_t fileColumn =
      files::LabelColumn({Tr("levels, sounds, pictures"), Tr("high scores"), Tr("level sets"), Tr("settings"),
                          Tr("high scores, your levels"), Tr("your levels")},
                         28);
  t += HelpEntry(Tr("levels, sounds, pictures"), fileColumn, PathThen(l.data));
  // Run in place, everything lives under the data folder. The early return also skips the line
  // about XDG_DATA_HOME and XDG_CONFIG_HOME, which does not apply there.
  if (!l.installed) {
    t += HelpEntry(Tr("high scores"), fileColumn, PathThen(l.data + "/HiScores.DAT", Tr("(a set's: HiScores-NAME.DAT)")));
    t += HelpEntry(Tr("level sets"), fileColumn, PathThen(l.data + "/Sets"));
    t += HelpEntry(Tr("settings"), fileColumn, PathThen(l.data + "/Settings.txt"));
    t += Tr("(run in place: everything stays beside the program)\n");
    return t;
  }
  // When installed without a usable data folder, one line gives the reason in place of the three
  // paths.
  if (l.userData.empty()) {
    t += HelpEntry(Tr("high scores, your levels"), fileColumn, HelpWords(Tr("none: ") + l.userProblem));
  } else {
    t += HelpEntry(Tr("high scores"), fileColumn,
                   PathThen(l.userData + "/HiScores.DAT", Tr("(a set's: HiScores-NAME.DAT)")));
    t += HelpEntry(Tr("level sets"), fileColumn, PathThen(l.userData + "/Sets"));
    t += HelpEntry(Tr("your levels"), fileColumn,
                   PathThen(l.userData + "/Levels", Tr("(played in place of the shipped level of the same name; "
                                                        "delete your copy to play the shipped one again)")));
  }
  // Printed only when a config folder is known; settings.cpp saves nothing in the same case.
  if (!l.config.empty()) t += HelpEntry(Tr("settings"), fileColumn, PathThen(l.config + "/Settings.txt"));
  t += Tr("Folders are made on the first save; XDG_DATA_HOME and XDG_CONFIG_HOME\n"
          "move them.\n");
  return t;
}

int AnswerGameCommandLine(const GameOptions& o, const files::Layout& layout, const GameKeyNames& keys) {
  const std::string name = files::ProgramName();
  // The help text is built in a lambda, so the files are only described when --help asks for them.
  // A status of 0 or more means the command line has been answered and the program ends.
  if (const int status = files::AnswerCommandLine(o, GameUsage(name), [&] { return GameHelp(name, layout, keys); });
      status >= 0)
    return status;
  // The --data folder is checked only when given. -1 passes the decision on to start the game.
  return o.dataFolder.empty() ? -1 : files::AnswerFolderOption("--data", o.dataFolder);
}

}  // namespace glinto
