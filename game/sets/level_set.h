// Level sets: a folder holding set.txt (a title, an author, a licence, a
// description and the levels' titles) and the level files LEV01.DAT ..
// LEVnn.DAT, numbered without gaps. The shipped levels are the set named
// "Glinto"; the player's sets live in the Sets folder. The scan of sets, the
// --set option and the import of a shared file judge a set by these rules.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sets {

inline constexpr int kMaxLevels = 99;
inline constexpr std::size_t kMaxTitle = 40;  // characters, as are the others
inline constexpr std::size_t kMaxAuthor = 60;
inline constexpr std::size_t kMaxLicense = 60;
inline constexpr std::size_t kMaxDescription = 500;
inline constexpr std::size_t kMaxLevelTitle = 40;
inline constexpr std::size_t kMaxName = 40;
// set.txt is read whole; no valid one comes near this.
inline constexpr std::size_t kMaxSetTextBytes = 64 * 1024;
inline constexpr const char* kShippedName = "Glinto";
inline constexpr const char* kSetFile = "set.txt";
inline constexpr const char* kSetsFolder = "Sets";

struct SetText {
  std::string title, author, license, description;
  std::array<std::string, kMaxLevels + 1> levelTitles{};  // [1..99]
  // Keys this program does not know, kept for a rewrite of the file.
  std::vector<std::pair<std::string, std::string>> other;
};

// Parses set.txt. False, with the line and what is wrong in `why`, for a
// file that is not valid: a NUL, control or bidirectional control
// character, text that is not UTF-8, a line without '=', a known key given
// twice, a value too long, or no Title.
bool ParseSetText(const std::string& bytes, SetText& out, std::string& why);

// The text of a set.txt holding `text` (the build writes the shipped set's).
std::string FormatSetText(const SetText& text, int levels);

// The values a player of `language` ("de", "pt_BR"; "" for English) reads:
// each of Title, Author, License, Description and LevelNN taken from its
// translation Key[language] where set.txt gives one, else Key[de] for
// "de_AT", else the value itself. The translations stay in `other`, so a
// rewrite of the file keeps them.
SetText Translated(const SetText& text, const std::string& language);

// ASCII letters, digits, '-' and '_', 1..40 of them, not starting with '-'.
bool ValidName(const std::string& name);

// The level number of "LEV07.DAT" (1..99), else 0.
int LevelNumberOf(const std::string& fileName);

// Why these bytes are no level file (fewer than 86 bytes, a cell code above
// 15); empty when they are one. `exact` asks for exactly 86 bytes.
std::string LevelBytesProblem(const std::uint8_t* data, std::size_t size, bool exact);

// Number of characters of UTF-8 text.
std::size_t Characters(const std::string& utf8);

struct LevelSet {
  std::string name;    // the folder's name
  std::string folder;  // where its files are
  bool shipped = false;
  SetText text;
  int levels = 0;
  // Why it cannot be played; empty when it can.
  std::string problem;
  // The folder holds no set.txt: most likely no set at all.
  bool noSetFile = false;

  bool Playable() const { return problem.empty() && levels > 0; }
  std::string Title() const { return text.title.empty() ? name : text.title; }
  // What the player reads: set.txt's values in the language in force.
  SetText Shown() const;
  std::string ShownTitle() const;
  std::string ShownLevelTitle(int level) const;
  std::string LevelTitle(int level) const {
    return level >= 1 && level <= kMaxLevels ? text.levelTitles[std::size_t(level)] : std::string();
  }
};

// Reads and judges the set in `folder`.
LevelSet ReadSet(const std::string& folder, const std::string& name);

// The shipped set in `levelsFolder`: always rules::kLevelCount levels (a
// missing file is reported when it is played, as it always was); its set.txt
// gives the titles, and a missing one leaves them out.
LevelSet ShippedSet(const std::string& levelsFolder);

// Every folder of `setsFolder` as a set, sorted by name; folders starting
// with '.' (an import under way) are left out.
std::vector<LevelSet> ScanSets(const std::string& setsFolder);

// A hidden folder ".partial-<pid>-XXXXXX" where a set is put together
// before it takes its place. It stays locked (flock) while this object
// lives: the lock, not the process id that a new process may have taken,
// tells a folder in use from one a crash left behind.
class WorkFolder {
 public:
  WorkFolder() = default;
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder();  // lets go of the lock; the folder stays as it is
  // Makes and locks a new work folder in `parent`; false with `why`.
  bool Make(const std::string& parent, std::string& why);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int lock_ = -1;
};

// Removes the work folders (".partial-*") that nobody holds locked: those
// of imports and saves that a crash or a kill cut short.
void RemoveLeftovers(const std::string& setsFolder);

}  // namespace sets
