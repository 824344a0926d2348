/*
 * Keeps the single remembered setting, whether the music is muted, in a small text file.
 * ParseSettings and FormatSettings convert between the text and a Settings value. LoadSettings
 * reads the file at start-up and hands the value to the host, while SaveSettings writes the host's
 * current value to a temporary file and renames it over the old one. Both do nothing when the
 * layout has no config folder.
 */
#include "game/shell/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "game/shell/game.h"
#include "platform/files/command_line.h"

namespace glinto {

namespace {
// The one key FormatSettings writes and ParseSettings accepts.
constexpr const char* kMutedKey = "music-muted";
// Reading stops once the text passes this, and the file is then refused as too large.
constexpr std::size_t kMaxSize = 4096;  // far more than this program ever writes

std::string SettingsPath(const Game& g) {
  return g.layout.config.empty() ? std::string() : g.layout.config + "/" + kSettingsFile;
}
}  // namespace

// Builds into a local Settings and copies it into out only when every line is understood, so out
// stays untouched on failure. Line numbers count blank and comment lines too. An empty text gives
// the defaults and true.
bool ParseSettings(const std::string& text, Settings& out, std::string& why) {
  Settings s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Drops a CR so that a file saved with CRLF line ends still parses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
    // The key must match exactly: "music-muted = yes" fails because of the spaces. When the key
    // appears twice, the last line wins.
    if (eq != std::string::npos && key == kMutedKey && (value == "yes" || value == "no")) {
      s.musicMuted = value == "yes";
      continue;
    }
    // A line from a later version is as unknown as a damaged one: keep the
    // defaults rather than half of the file.
    why = "line " + std::to_string(number) + " is not understood";
    return false;
  }
  out = s;
  return true;
}

std::string FormatSettings(const Settings& s) {
  return std::string("# Glinto remembers these between runs.\n") + kMutedKey + "=" + (s.musicMuted ? "yes" : "no") +
         "\n";
}

void LoadSettings(Game& g) {
  const std::string path = SettingsPath(g);
  if (path.empty()) return;
  // O_NONBLOCK keeps open from waiting when the path is a FIFO with no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is the normal first run, so only other errors are reported.
    if (errno != ENOENT)
      std::fprintf(stderr, "%s: cannot read %s (%s): using the default settings\n", files::ProgramName(), path.c_str(),
                   files::Reason(errno).c_str());
    return;
  }
  std::string text;
  char buf[512];
  bool readError = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is retried rather than taken as an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = true;
    if (n <= 0) break;
    text.append(buf, std::size_t(n));
    // A 5000-byte file stops after nine 512-byte reads, at 4608 bytes, which is more than 4096 and
    // so refused.
    if (text.size() > kMaxSize) break;
  }
  // Saved before close can change errno; it is only used when a read failed.
  const int err = errno;
  ::close(fd);
  Settings s;
  std::string why;
  if (readError) why = files::Reason(err);
  else if (text.size() > kMaxSize) why = "the file is too large";
  else if (ParseSettings(text, s, why)) {
    g.host.SetMusicMuted(s.musicMuted);
    return;
  }
  std::fprintf(stderr, "%s: %s is damaged (%s): using the default settings\n", files::ProgramName(), path.c_str(), why.c_str());
}

void SaveSettings(Game& g) {
  static bool told = false;
  const std::string path = SettingsPath(g);
  std::string why;
  bool ok = false;
  if (path.empty()) return;  // no HOME: start-up has said that nothing is kept
  // Run in place, the folder is the program's own and is not made. When installed, the config
  // folder is created first, and a failure leaves why set for the message below.
  if (!g.layout.installed || files::MakeFolders(g.layout.config, why)) {
    Settings s;
    s.musicMuted = g.host.MusicMuted();
    const std::string text = FormatSettings(s);
    // The process id keeps two running copies from sharing a temporary file. rename then replaces
    // the settings in one step.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // A short write counts as a failure.
      ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
      int err = errno;
      // errno is taken from close only when the write had succeeded, so the first failure's reason
      // is the one kept.
      if (::close(fd) != 0 && ok) ok = false, err = errno;
      if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
      if (!ok) {
        ::unlink(temp.c_str());
        // When no errno was recorded, as after a short write that set none, the failure is
        // reported as EIO.
        why = files::Reason(err == 0 ? EIO : err);
      }
    } else {
      why = files::Reason(errno);
    }
  }
  // told makes the failure message appear at most once per run.
  if (ok || told) return;
  told = true;
  std::fprintf(stderr, "%s: cannot save the settings in %s: %s\n", files::ProgramName(), path.c_str(), why.c_str());
}

}  // namespace glinto
