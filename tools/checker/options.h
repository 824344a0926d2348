// glinto_check's command line: which levels to play and how hard to try.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/option_table.h"

namespace check {

struct CheckOptions : files::CommandLine {
  std::vector<std::string> levels;  // level files to play until each is cleared
  std::string setFolder;            // --set: prove every level of this set
  std::string verifyReplay;         // --verify-replay: play this recording
  std::string dataFolder;           // --data: the game's data, for --verify-replay
  std::string replays;              // --replays: where the ways found are written
  std::string pictures;             // --pictures: the game's pictures
  int hold = 1;                     // --hold N: the pace
  bool stagePace = false;           // --hold stage: each level's stage's pace
  bool largestPace = false;         // --largest-pace
  double timeLimit = 0;             // --time-limit: seconds per search (0: none)
  std::size_t maxStates = 8'000'000;
  bool timeGiven = false, statesGiven = false;
};

const files::OptionTable<CheckOptions>& CheckOptionTable();

// args are the arguments after the program's name.
CheckOptions ReadCheckOptions(const std::vector<std::string>& args);

// The usage lines and the options, as a mistake prints them.
std::string CheckUsage(const std::string& name);

// --help, --version (status 0) and mistakes (one line and the usage on
// stderr, status 2); -1: go on.
int AnswerCheckCommandLine(const CheckOptions& options);

}  // namespace check
