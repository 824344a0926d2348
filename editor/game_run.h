// Play: the game program started on a temporary copy of the edit area, in
// its own process and window. The editor polls it and stays usable meanwhile.
#pragma once
#include <sys/types.h>

#include <string>

#include "game/levels/level_file.h"

namespace ed {

class GameRun {
 public:
  GameRun() = default;
  // A game still running keeps its level file; the editor does not wait.
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Writes `level` to a new file in the user's temporary folder and starts
  // `game` (an absolute path, run directly: no shell, no search of PATH) with
  // "--practice" and that file. False, with the reason, when it could not.
  bool Start(const std::string& game, const lvl::LevelRecord& level, std::string& problem);
  // Whether the game still runs; once it has ended, its file is removed and
  // ExitStatus and Errors tell how it went.
  bool Running();
  // The exit status (-1: ended by a signal).
  int ExitStatus() const { return status_; }
  // What the game wrote on stderr, last line first worth showing.
  const std::string& Errors() const { return errors_; }
  std::string LastErrorLine() const;
  const std::string& LevelFile() const { return file_; }

 private:
  void Drain();
  void Finish();
  pid_t pid_ = -1;
  int errFd_ = -1;
  int status_ = 0;
  std::string errors_;
  std::string file_;
};

// The user's temporary folder: $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

}  // namespace ed
