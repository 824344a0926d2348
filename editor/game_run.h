// Play: the game program started on a temporary copy of the edit area, in
// its own process and window. The editor polls it and stays usable meanwhile.
//
// A small keeper process (a fork of the editor) starts the game and waits
// for it. It holds the read end of a pipe that only the editor writes to:
// when the editor ends, however it ends, the pipe closes, and the keeper
// ends the game. Whichever way the game ends, the keeper removes its level
// file. The game is also told to end if its keeper is killed.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "rules/level_file.h"

namespace ed {

class GameRun {
 public:
  GameRun() = default;
  // Ends a game still running (see Stop).
  ~GameRun() { Stop(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Writes `level` to a new file in the user's temporary folder and starts
  // `game` (an absolute path, run directly: no shell, no search of PATH) with
  // `options`, then "--practice" and that file. False, with the reason, when
  // it could not.
  bool Start(const std::string& game, const lvl::LevelRecord& level, std::string& problem,
             const std::vector<std::string>& options = {});
  // Whether the game still runs; once it has ended, its file is removed and
  // ExitStatus and Errors tell how it went.
  bool Running();
  // Ends a running game (asked to close, killed if it has not within a few
  // seconds) and waits until it has gone and its file with it.
  void Stop();
  // The keeper's process id while the game runs, else -1.
  pid_t KeeperPid() const { return pid_; }
  // The exit status (-1: ended by a signal).
  int ExitStatus() const { return status_; }
  // What the game wrote on stderr, last line first worth showing.
  const std::string& Errors() const { return errors_; }
  std::string LastErrorLine() const;
  const std::string& LevelFile() const { return file_; }

 private:
  void Drain();
  void Finish();
  pid_t pid_ = -1;  // the keeper
  int errFd_ = -1;
  int lifeFd_ = -1;  // the editor's end of the keeper's pipe
  int status_ = 0;
  std::string errors_;
  std::string file_;
};

// The user's temporary folder: $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

}  // namespace ed
