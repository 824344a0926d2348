/*
 * Decides where a program reads its data and where it writes the player's files. FindLayout makes
 * the program's folder absolute and runs in place when a Levels folder stands beside the program
 * or the installed data folder is missing; otherwise it takes the installed folder and per-user
 * folders under the XDG base folders. XdgFolder resolves one base folder from the environment,
 * falling back to HOME. MakeFolders creates a path one component at a time. Reason turns errno
 * values into the lower-case text that the messages here carry.
 */
#include "platform/files/layout.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/text/language.h"

namespace files {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// On failure the path is returned as given; on success lexically_normal drops "." and "..", so
// "/opt/g/bin/../share/glinto" becomes "/opt/g/share/glinto".
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// A lone "/" is kept so that the root stays a path: "/home/u//" becomes "/home/u", and "/" stays
// "/".
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

const char* const kInstalledData = GLINTO_DATA_FROM_BIN;

Environment ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string Reason(int err) {
  std::string s = std::strerror(err);
  if (!s.empty()) s[0] = char(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

std::string XdgFolder(const Environment& env, const char* variable, const char* fallback, std::string& why) {
  // An empty or relative value is invalid by the rules and is ignored.
  if (const char* v = env(variable); v && v[0] == '/') return WithoutTrailingSlash(v);
  const char* home = env("HOME");
  if (!home || !*home) {
    why = "HOME is not set";
    return {};
  }
  if (home[0] != '/') {
    why = std::string("HOME is not an absolute path ('") + home + "')";
    return {};
  }
  std::string h = WithoutTrailingSlash(home);
  // A HOME of "/" would otherwise give "//.config"; clearing it yields "/.config".
  if (h == "/") h.clear();
  return h + fallback;
}

Layout FindLayout(const std::string& programFolder, const std::string& dataOverride, const Environment& env,
                  const std::string& installedData) {
  Layout l;
  l.programFolder = WithoutTrailingSlash(Absolute(programFolder));
  // A relative install path is joined to the program's folder: "/usr/bin" with "../share/glinto"
  // gives "/usr/share/glinto" after Absolute.
  const std::string shared =
      Absolute(!installedData.empty() && installedData[0] == '/' ? installedData : l.programFolder + "/" + installedData);
  // A --data folder counts as installed, so it is read only and the player's files go to the XDG
  // folders.
  if (!dataOverride.empty()) {
    l.installed = true;
    l.data = WithoutTrailingSlash(Absolute(dataOverride));
  } else if (IsFolder(l.programFolder + "/Levels") || !IsFolder(shared)) {
    // Beside the program, or nowhere: run in place (a missing Levels is
    // then reported as it always was).
    l.data = l.programFolder;
  } else {
    l.installed = true;
    l.data = shared;
  }
  if (!l.installed) {
    l.userData = l.data;
    l.config = l.data;
    return l;
  }
  // Both lookups share one `why`, so the last failure's reason is the one kept; a failed lookup
  // leaves its field empty.
  std::string why;
  const std::string dataHome = XdgFolder(env, "XDG_DATA_HOME", "/.local/share", why);
  const std::string configHome = XdgFolder(env, "XDG_CONFIG_HOME", "/.config", why);
  if (!dataHome.empty()) l.userData = dataHome + "/glinto";
  if (!configHome.empty()) l.config = configHome + "/glinto";
  l.userProblem = why;
  return l;
}

bool MakeFolders(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = text::Tr("no folder");
    return false;
  }
  std::string built;
  std::size_t pos = 0;
  // For "/a/b" the prefixes tried are "" (skipped), "/a" and "/a/b"; `<=` lets the last component,
  // which has no slash after it, be reached.
  while (pos <= path.size()) {
    const std::size_t slash = path.find('/', pos);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    built = path.substr(0, end);
    pos = end + 1;
    if (built.empty() || IsFolder(built)) continue;
    // EEXIST is tolerated because a folder may appear between the check and mkdir, but the same
    // error comes when a file holds the name, hence the check below.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      why = Reason(errno);
      return false;
    }
    if (!IsFolder(built)) {
      why = Reason(ENOTDIR);
      return false;
    }
  }
  return true;
}

}  // namespace files
