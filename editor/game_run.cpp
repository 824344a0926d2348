#include "editor/game_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/text/language.h"

extern char** environ;

namespace ed {

using text::Fill;
using text::Tr;

namespace {
// The most of the game's stderr kept: enough for its messages, bounded
// against a game that writes without end.
constexpr std::size_t kMaxErrors = 16 * 1024;

// How long the game has to close when asked before it is killed.
constexpr int kGraceMs = 3000;

void Say(int fd, const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= std::size_t(w);
  }
}

// Ends the keeper as the game ended: its status, or killed for a game that
// was killed (the editor only tells "stopped by a signal" from a status).
[[noreturn]] void EndAs(int st) {
  if (WIFEXITED(st)) ::_exit(WEXITSTATUS(st));
  ::kill(::getpid(), SIGKILL);
  ::_exit(127);
}

// The keeper: the child of fork, so only async-signal-safe calls. The
// signals the editor's host holds blocked stay blocked here: a Ctrl+C meant
// for the editor's terminal does not end the keeper behind its back.
[[noreturn]] void Keep(const char* game, char* const argv[], const char* file, int errFd, int lifeFd) {
  // The two descriptors go to 3 and 4, and every other one the editor had
  // open (its display connection among them) is closed.
  const int err = ::fcntl(errFd, F_DUPFD, 5), life = ::fcntl(lifeFd, F_DUPFD, 5);
  if (err < 0 || life < 0 || ::dup2(life, 3) != 3 || ::dup2(err, 4) != 4) ::_exit(127);
  if (::syscall(SYS_close_range, 5u, ~0u, 0u) != 0)
    for (int fd = 5; fd < 4096; ++fd) ::close(fd);
  const pid_t keeper = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(4, STDERR_FILENO);
    ::close(3);
    ::close(4);
    // The game ends with its keeper, even one that is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != keeper) ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(game, argv, environ);
    Say(STDERR_FILENO, "the game program could not be run\n");
    ::_exit(127);
  }
  ::close(4);
  if (child < 0) {
    ::unlink(file);
    ::_exit(127);
  }
  int st = 0;
  for (;;) {
    const pid_t r = ::waitpid(child, &st, WNOHANG);
    if (r == child || (r < 0 && errno != EINTR)) break;
    // Nothing is ever written to the pipe: readable means the editor let go.
    pollfd p{3, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      ::kill(child, SIGTERM);
      bool ended = false;
      for (int waited = 0; !ended && waited < kGraceMs; waited += 20) {
        ended = ::waitpid(child, &st, WNOHANG) == child;
        if (!ended) ::poll(nullptr, 0, 20);
      }
      if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &st, 0);
      }
      break;
    }
  }
  ::unlink(file);
  EndAs(st);
}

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

bool GameRun::Start(const std::string& game, const lvl::LevelRecord& level, std::string& problem,
                    const std::vector<std::string>& options) {
  if (pid_ > 0) {
    problem = Tr("the game is already running");
    return false;
  }
  if (game.empty() || game[0] != '/' || ::access(game.c_str(), X_OK) != 0) {
    problem = Tr("the game program is not beside the editor");
    return false;
  }
  // mkstemps creates the file exclusively with a name no one else has, so
  // nothing placed in the shared folder beforehand can be written through.
  std::string path = TemporaryFolder() + "/glinto-play-XXXXXX.DAT";
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) {
    problem = Fill(Tr("no temporary file: %1"), {ErrnoText(errno)});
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
    problem = Fill(Tr("no temporary file: %1"), {ErrnoText(e)});
    return false;
  }

  int errPipe[2], lifePipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    problem = Fill(Tr("the game could not be started: %1"), {ErrnoText(errno)});
    ::unlink(path.c_str());
    return false;
  }
  if (::pipe2(lifePipe, O_CLOEXEC) != 0) {
    problem = Fill(Tr("the game could not be started: %1"), {ErrnoText(errno)});
    for (int fd : errPipe) ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  // Everything the keeper needs is made now: after fork, in a process with
  // threads, it may make only async-signal-safe calls.
  std::vector<std::string> args{game};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--practice");
  args.push_back(path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) Keep(game.c_str(), argv.data(), path.c_str(), errPipe[1], lifePipe[0]);
  const int forkErr = errno;
  ::close(errPipe[1]);
  ::close(lifePipe[0]);
  if (pid < 0) {
    ::close(errPipe[0]);
    ::close(lifePipe[1]);
    ::unlink(path.c_str());
    problem = Fill(Tr("the game could not be started: %1"), {ErrnoText(forkErr)});
    return false;
  }
  ::fcntl(errPipe[0], F_SETFL, ::fcntl(errPipe[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  errFd_ = errPipe[0];
  lifeFd_ = lifePipe[1];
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

void GameRun::Stop() {
  if (pid_ <= 0) return;
  // The keeper sees its pipe close, ends the game and removes the file.
  ::close(lifeFd_);
  lifeFd_ = -1;
  int st = 0;
  pid_t r = 0;
  // It takes at most the game's grace time; a keeper that takes longer is
  // left to finish on its own.
  for (int waited = 0; waited < kGraceMs + 2000; waited += 20) {
    r = ::waitpid(pid_, &st, WNOHANG);
    if (r != 0) break;
    ::poll(nullptr, 0, 20);
  }
  status_ = r == pid_ && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  Finish();
}

void GameRun::Finish() {
  Drain();
  if (errFd_ >= 0) {
    ::close(errFd_);
    errFd_ = -1;
  }
  if (lifeFd_ >= 0) {
    ::close(lifeFd_);
    lifeFd_ = -1;
  }
  pid_ = -1;
  // The keeper has removed it, unless it was killed first.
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
