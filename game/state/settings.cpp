#include "game/state/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "game/sets/level_set.h"
#include "game/shell/game.h"
#include "platform/files/command_line.h"
#include "platform/files/file_io.h"
#include "platform/text/language.h"

namespace glinto {

namespace {
constexpr const char* kMutedKey = "music-muted";
constexpr const char* kSetKey = "level-set";
constexpr const char* kMarksKey = "colour-marks";
constexpr std::size_t kMaxSize = 64 * 1024;  // far more than this program ever writes
// A problem with a line, as shown: the line's words within it cut off beyond this.
constexpr std::size_t kShownProblem = 160;

std::string SettingsPath(const files::Layout& l) {
  return l.config.empty() ? std::string() : l.config + "/" + kSettingsFile;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The key of a line this program owns, or empty.
std::string OwnKey(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  const std::string key = line.substr(0, eq);
  return key == kMutedKey || key == kSetKey || key == kMarksKey ? key : std::string();
}

// The command a "key-..." line names; Count when it is no such line.
GameCommand KeyCommand(const std::string& line) {
  const std::size_t eq = line.find('=');
  for (std::size_t c = 0; c < kGameCommands && eq != std::string::npos; ++c)
    if (line.compare(0, eq, KeySettingName(GameCommand(c))) == 0) return GameCommand(c);
  return GameCommand::Count;
}

// Reads the whole file; false with `why` when it cannot be read.
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& why, bool& missing) {
  missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    missing = errno == ENOENT;
    why = files::Reason(errno);
    return false;
  }
  // A pipe or a device would block or never end.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return false;
  }
  char buf[512];
  bool readError = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = true;
    if (n <= 0) break;
    text.append(buf, std::size_t(n));
    if (text.size() > kMaxSize) break;
  }
  const int err = errno;
  ::close(fd);
  if (readError) why = files::Reason(err);
  else if (text.size() > kMaxSize) why = text::Tr("the file is too large");
  else return true;
  return false;
}
}  // namespace

Settings ParseSettings(const std::string& text, std::vector<std::string>& problems) {
  Settings s;
  int number = 0;
  std::vector<KeyLine> keyLines;
  for (const std::string& line : Lines(text)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (const GameCommand c = KeyCommand(line); c != GameCommand::Count) {
      keyLines.push_back({number, c, line.substr(line.find('=') + 1)});
      continue;
    }
    const std::string key = OwnKey(line);
    const std::string value = key.empty() ? std::string() : line.substr(key.size() + 1);
    if (key == kMutedKey && (value == "yes" || value == "no")) {
      s.musicMuted = value == "yes";
      continue;
    }
    if (key == kSetKey && (value.empty() || sets::ValidName(value))) {
      s.levelSet = value;
      continue;
    }
    if (key == kMarksKey && (value == "yes" || value == "no")) {
      s.colourMarks = value == "yes";
      continue;
    }
    problems.push_back(text::Fill(text::Tr("line %1 is not understood"), {std::to_string(number)}));
  }
  s.keys = ResolveKeys(keyLines, problems);
  return s;
}

std::string UpdateSettings(const std::string& old, const Settings& s) {
  const std::string muted = std::string(kMutedKey) + "=" + (s.musicMuted ? "yes" : "no");
  const std::string set = std::string(kSetKey) + "=" + s.levelSet;
  const std::string marks = std::string(kMarksKey) + "=" + (s.colourMarks ? "yes" : "no");
  std::string out;
  bool mutedDone = false, setDone = false, marksDone = false;
  const std::vector<std::string> lines = Lines(old);
  if (lines.empty()) out = "# Glinto remembers these between runs.\n";
  for (const std::string& line : lines) {
    const std::string key = OwnKey(line);
    if (key == kMutedKey) {
      if (!mutedDone) out += muted + "\n";
      mutedDone = true;
    } else if (key == kSetKey) {
      if (!setDone) out += set + "\n";
      setDone = true;
    } else if (key == kMarksKey) {
      if (!marksDone) out += marks + "\n";
      marksDone = true;
    } else {
      out += line + "\n";
    }
  }
  if (!mutedDone) out += muted + "\n";
  if (!setDone) out += set + "\n";
  if (!marksDone) out += marks + "\n";
  return out;
}

Settings ReadSettings(const files::Layout& layout, bool* read) {
  if (read) *read = false;
  const std::string path = SettingsPath(layout);
  if (path.empty()) return {};
  std::string text, why;
  bool missing = false;
  if (!ReadSettingsFile(path, text, why, missing)) {
    if (!missing)
      std::fprintf(stderr, "%s: %s\n", files::ProgramName(),
                   files::Printable(text::Fill(text::Tr("cannot read %1 (%2): using the default settings"), {path, why}))
                       .c_str());
    return {};
  }
  if (read) *read = true;
  std::vector<std::string> problems;
  const Settings s = ParseSettings(text, problems);
  // A line may hold anything, terminal controls too: shown escaped, and a
  // long one cut short.
  for (const std::string& p : problems)
    std::fprintf(stderr, "%s: %s\n", files::ProgramName(),
                 text::Fill(text::Tr("%1: %2; that line is ignored"), {files::Printable(path), files::Printable(p, kShownProblem)})
                     .c_str());
  return s;
}

Settings LoadSettings(Game& g) {
  bool read = false;
  const Settings s = ReadSettings(g.layout, &read);
  if (!read) return s;  // nothing remembered: the host's own state stands
  g.host.SetMusicMuted(s.musicMuted);
  g.main.chkMarks.value = s.colourMarks;
  g.keys = s.keys;
  return s;
}

void SaveSettings(Game& g) {
  static bool told = false;
  const std::string path = SettingsPath(g.layout);
  std::string why;
  bool ok = false;
  if (path.empty()) return;  // no HOME: start-up has said that nothing is kept
  if (!g.layout.installed || files::MakeFolders(g.layout.config, why)) {
    Settings s;
    s.musicMuted = g.host.MusicMuted();
    if (!g.set.shipped) s.levelSet = g.set.name;
    s.colourMarks = g.main.chkMarks.value;
    // What is there now, so that every line this program does not own
    // stays; a file that was not read whole is not rewritten.
    std::string old;
    bool missing = false;
    std::string target = path;
    struct stat lst {};
    const bool link = ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (link) {
      // Followed, so that settings kept elsewhere stay there; but only to a
      // settings file, whose own mode the new one keeps.
      if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
      } else {
        target.clear();
      }
    }
    std::vector<std::string> problems;
    if (target.empty()) {
      why = "it is a link to nothing";
    } else if (!ReadSettingsFile(target, old, why, missing) && !missing) {
      why = "it could not be read whole (" + why + "), so it is left as it is";
    } else if (link && (ParseSettings(old, problems), !problems.empty())) {
      why = "it is a link to " + target + ", which is no settings file, so it is left as it is";
    } else {
      ok = files::ReplaceFile(target, UpdateSettings(old, s), why);
    }
  }
  if (ok || told) return;
  told = true;
  std::fprintf(stderr, "%s: %s\n", files::ProgramName(),
               text::Fill(text::Tr("cannot save the settings in %1: %2"), {path, why}).c_str());
}

}  // namespace glinto
