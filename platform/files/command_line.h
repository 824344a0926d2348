// The command line of both programs. Plain parsing, no window: the programs
// answer --help, --version and mistakes before anything is shown.
#pragma once
#include <string>
#include <vector>

#include "platform/files/layout.h"

namespace files {

enum class Program { Game, Editor };

struct Options {
  enum class Action { Run, Help, Version, Error } action = Action::Run;
  // Game: -1 asks the start-up question, 0 answers it with a window, 1 with full screen.
  int fullScreen = -1;
  int scale = 0;             // 0: the largest whole factor that fits
  std::string dataFolder;    // --data: another read-only data folder
  std::string practiceFile;  // --practice: play this level file, then end
  std::string setName;       // --set: play this level set
  std::string importFile;    // --import: import this shared set, then end
  std::string exportSet, exportFile;  // the editor's --export NAME FILE
  bool force = false;        // --force: --export replaces a FILE that exists
  std::string openFile;      // a shared set named alone: import it and play it
  std::string replayFile;    // --replay: watch this recording, then end
  // --position X,Y: the window's client area there (else in the middle).
  bool positioned = false;
  int positionX = 0, positionY = 0;
  // With --practice, what the game shows of the level: its number in its
  // set (0: from the file's name) and its title.
  int levelNumber = 0;
  std::string levelTitle;
  std::string error;         // one line, for Action::Error
};

constexpr int kMaxScale = 16;
constexpr int kMaxLevelNumber = 99;  // LEV01.DAT to LEV99.DAT

// args are the arguments after the program name.
Options ParseCommandLine(Program program, const std::vector<std::string>& args);

// The usage line and the options, as --help and a mistake print them.
std::string UsageText(Program program, const std::string& name);

const char* Version();

// What --version prints: the name and version, then who holds the copyright
// and under which licence, and where its text is.
std::string VersionText(const std::string& name);

// The name the program was started as (argv[0]'s base name: `glinto`
// installed, `Glinto` in place). Every line on stderr begins with it.
const char* ProgramName();

// The names of the game's keys in force (the player may move them).
struct GameKeyNames {
  std::string left = "Left", right = "Right", pause = "Up", go = "Down", restart = "R", quit = "Q";
};

// What --help prints: the usage, the keys (and the game's pad buttons) and
// where this copy keeps its files, in lines that fit 80 columns without
// breaking a word or a path.
std::string HelpText(Program program, const std::string& name, const Layout& layout,
                     const GameKeyNames& keys = {});

// What both programs answer before any window: --help and --version (status
// 0), a mistake on the command line or a --data folder that cannot be read
// (one line and the usage on stderr, status 2). -1: start the program.
int AnswerCommandLine(Program program, const Options& options, const Layout& layout,
                      const GameKeyNames& keys = {});

// argv as ParseCommandLine takes it.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace files
