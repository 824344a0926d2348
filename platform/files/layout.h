// Where a program finds its data and where it writes. Two ways to run:
// in place (a build folder, or a copy of it: everything beside the program,
// read and written there) and installed (the data folder the install chose,
// share/glinto/ beside bin/ by default: data read-only there, the player's
// files under the XDG folders of the user).
// The way is chosen by where the data is found, never by permissions.
#pragma once
#include <functional>
#include <string>

namespace files {

// Reads an environment variable; null when unset. Tests pass their own.
using Environment = std::function<const char*(const char*)>;
Environment ProcessEnvironment();

struct Layout {
  bool installed = false;
  std::string programFolder;  // where the program file is
  std::string data;           // Levels, Wavs, Pictures (and Fonts, run in place)
  // Where the player's files go: HiScores.DAT and Levels/ of edited levels.
  // Run in place this is `data`. Empty when there is no such folder, and
  // then userProblem says why (HOME not set, ...).
  std::string userData;
  std::string config;  // remembered settings; same rules as userData
  std::string userProblem;
};

// Where the install put the data, as this build was configured: relative
// to the program's folder ("../share/glinto"), or absolute.
extern const char* const kInstalledData;

// programFolder: the folder of the running program; dataOverride: --data
// (empty when not given); installedData: as kInstalledData.
Layout FindLayout(const std::string& programFolder, const std::string& dataOverride, const Environment& env,
                  const std::string& installedData = kInstalledData);

// A base folder of the XDG rules: the variable when it holds an absolute
// path, otherwise $HOME followed by fallback ("/.local/share"). Empty, with
// `why` set, when neither gives an absolute path.
std::string XdgFolder(const Environment& env, const char* variable, const char* fallback, std::string& why);

// Makes the folder and any missing parents (new ones private to the user,
// as the XDG rules ask). False, with the system's words in `why`, when a
// part cannot be made.
bool MakeFolders(const std::string& path, std::string& why);

// The system's words for an errno value, lower case ("permission denied").
std::string Reason(int err);

}  // namespace files
