#include "editor/game_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace ed {

namespace {
// The most of the game's stderr kept: enough for its messages, bounded
// against a game that writes without end.
constexpr std::size_t kMaxErrors = 16 * 1024;

std::string ErrnoText(int err) {
  std::string r = std::strerror(err);
  if (!r.empty() && r[0] >= 'A' && r[0] <= 'Z') r[0] = char(r[0] - 'A' + 'a');
  return r;
}
}  // namespace

std::string TemporaryFolder() {
  const char* t = std::getenv("TMPDIR");
  struct stat st {};
  if (t && *t == '/' && ::stat(t, &st) == 0 && S_ISDIR(st.st_mode)) return t;
  return "/tmp";
}

GameRun::~GameRun() {
  if (errFd_ >= 0) ::close(errFd_);
}

bool GameRun::Start(const std::string& game, const lvl::LevelRecord& level, std::string& problem) {
  if (pid_ > 0) {
    problem = "the game is already running";
    return false;
  }
  if (game.empty() || game[0] != '/' || ::access(game.c_str(), X_OK) != 0) {
    problem = "the game program is not beside the editor";
    return false;
  }
  // mkstemps creates the file exclusively with a name no one else has, so
  // nothing placed in the shared folder beforehand can be written through.
  std::string path = TemporaryFolder() + "/glinto-play-XXXXXX.DAT";
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) {
    problem = "no temporary file: " + ErrnoText(errno);
    return false;
  }
  const auto bytes = lvl::Encode(level);
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += std::size_t(n);
  }
  const int writeErr = put < bytes.size() ? (errno ? errno : ENOSPC) : 0;
  if (::close(fd) != 0 || writeErr) {
    const int e = writeErr ? writeErr : errno;
    ::unlink(path.c_str());
    problem = "no temporary file: " + ErrnoText(e);
    return false;
  }

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    problem = "the game could not be started: " + ErrnoText(errno);
    ::unlink(path.c_str());
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::vector<std::string> args{game, "--practice", path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = ::posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (err != 0) {
    ::close(pipeFds[0]);
    ::unlink(path.c_str());
    problem = "the game could not be started: " + ErrnoText(err);
    return false;
  }
  ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  errFd_ = pipeFds[0];
  file_ = path;
  errors_.clear();
  status_ = 0;
  return true;
}

void GameRun::Drain() {
  if (errFd_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(errFd_, buf, sizeof buf);
    if (n > 0) {
      if (errors_.size() < kMaxErrors) errors_.append(buf, std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {  // the game and anything it started have closed it
      ::close(errFd_);
      errFd_ = -1;
    }
    return;
  }
}

bool GameRun::Running() {
  if (pid_ <= 0) return false;
  Drain();
  int st = 0;
  const pid_t r = ::waitpid(pid_, &st, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  else status_ = -1;
  Finish();
  return false;
}

void GameRun::Finish() {
  Drain();
  if (errFd_ >= 0) {
    ::close(errFd_);
    errFd_ = -1;
  }
  pid_ = -1;
  ::unlink(file_.c_str());
}

std::string GameRun::LastErrorLine() const {
  std::size_t end = errors_.size();
  while (end > 0 && (errors_[end - 1] == '\n' || errors_[end - 1] == '\r' || errors_[end - 1] == ' ')) --end;
  const std::size_t start = end == 0 ? std::string::npos : errors_.rfind('\n', end - 1);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return errors_.substr(from, end - from);
}

}  // namespace ed
