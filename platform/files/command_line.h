// The command line of both programs. Plain parsing, no window: the programs
// answer --help, --version and mistakes before anything is shown.
#pragma once
#include <string>
#include <vector>

namespace files {

enum class Program { Game, Editor };

struct Options {
  enum class Action { Run, Help, Version, Error } action = Action::Run;
  // Game: -1 asks the start-up question, 0 answers it with a window, 1 with full screen.
  int fullScreen = -1;
  int scale = 0;             // 0: the largest whole factor that fits
  std::string dataFolder;    // --data: another read-only data folder
  std::string practiceFile;  // --practice: play this level file, then end
  std::string error;         // one line, for Action::Error
};

constexpr int kMaxScale = 16;

// args are the arguments after the program name.
Options ParseCommandLine(Program program, const std::vector<std::string>& args);

// The usage line and the options, as --help and a mistake print them.
std::string UsageText(Program program, const std::string& name);

const char* Version();

// What --version prints: the name and version, then who holds the copyright
// and under which licence, and where its text is.
std::string VersionText(const std::string& name);

}  // namespace files
