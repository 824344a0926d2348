// The settings kept between runs: whether the music is muted (M), the
// level set chosen and whether the colour marks are shown (S); and the keys
// of the game's commands, which only the player writes. A small text file, "Settings.txt": beside the program
// when run in place, in the player's settings folder when installed. Lines
// this program does not own (a later version's, the player's comments) are
// kept as they are whenever it rewrites the file.
#pragma once
#include <string>
#include <vector>

#include "game/play/game_keys.h"
#include "platform/files/layout.h"

namespace glinto {

class Game;

struct Settings {
  bool musicMuted = false;
  std::string levelSet;  // empty: the shipped set
  bool colourMarks = false;
  GameKeys keys;  // read only: the player's key lines are kept as written
  bool operator==(const Settings&) const = default;
};

inline constexpr const char* kSettingsFile = "Settings.txt";

// Parses the file's text. A line it cannot use is named in `problems`
// ("line 3 is not understood") and only that line is left out.
Settings ParseSettings(const std::string& text, std::vector<std::string>& problems);
// The file's new text: `old` with this program's lines set to `s` (added
// where missing), every other line kept in its place.
std::string UpdateSettings(const std::string& old, const Settings& s);

// Reads the settings file of this layout (defaults when there is none) and
// says on stderr what cannot be read or used, each once. `read`: whether a
// file was read.
Settings ReadSettings(const files::Layout& layout, bool* read = nullptr);

// Reads the remembered settings at start-up and applies the mute, the
// colour marks and the keys; the caller chooses the set. A missing file gives the defaults quietly; an
// unreadable one, or each line that cannot be used, is said on stderr.
Settings LoadSettings(Game& g);
// Writes the current settings (atomically); a failure is said once on stderr
// and the game plays on.
void SaveSettings(Game& g);

}  // namespace glinto
