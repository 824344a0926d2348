// The game's command line: its options, and what --help tells besides them
// (the keys, the pad's buttons and where this copy keeps its files).
#pragma once
#include <string>
#include <vector>

#include "platform/files/layout.h"
#include "platform/files/option_table.h"

namespace glinto {

struct GameOptions : files::CommandLine {
  // -1 asks the start-up question, 0 answers it with a window, 1 with full screen.
  int fullScreen = -1;
  int scale = 0;             // 0: the largest whole factor that fits
  std::string dataFolder;    // --data: another read-only data folder
  std::string practiceFile;  // --practice: play this level file, then end
  std::string setName;       // --set: play this level set
  std::string importFile;    // --import: import this shared set, then end
  std::string openFile;      // a shared set named alone: import it and play it
  std::string replayFile;    // --replay: watch this recording, then end
  // --position X,Y: the window's client area there (else in the middle).
  bool positioned = false;
  int positionX = 0, positionY = 0;
  // With --practice, what the game shows of the level: its number in its
  // set (0: from the file's name) and its title.
  int levelNumber = 0;
  std::string levelTitle;
};

const files::OptionTable<GameOptions>& GameOptionTable();

// args are the arguments after the program's name.
GameOptions ReadGameOptions(const std::vector<std::string>& args);

// The usage lines and the options, as --help and a mistake print them.
std::string GameUsage(const std::string& name);

// The names of the game's keys in force (the player may move them).
struct GameKeyNames {
  std::string left = "Left", right = "Right", pause = "Up", go = "Down", restart = "R", quit = "Q";
};

// What --help prints: the usage, the keys and the pad's buttons, and where
// this copy keeps its files, in lines that fit 80 columns without breaking
// a word or a path.
std::string GameHelp(const std::string& name, const files::Layout& layout, const GameKeyNames& keys = {});

// --help and --version (status 0), a mistake or a --data folder that cannot
// be read (one line and the usage on stderr, status 2); -1: start the game.
int AnswerGameCommandLine(const GameOptions& options, const files::Layout& layout, const GameKeyNames& keys);

}  // namespace glinto
