// The one setting kept between runs: whether the music is muted (M). A
// small text file, "Settings.txt": beside the program when run in place,
// in the player's settings folder when installed.
#pragma once
#include <string>

namespace glinto {

class Game;

struct Settings {
  bool musicMuted = false;
  bool operator==(const Settings&) const = default;
};

inline constexpr const char* kSettingsFile = "Settings.txt";

// Parses the file's text. False for text this program did not write (the
// caller then keeps the defaults); `why` names the first bad line.
bool ParseSettings(const std::string& text, Settings& out, std::string& why);
std::string FormatSettings(const Settings& s);

// Applies the remembered settings at start-up. A missing file gives the
// defaults quietly; an unreadable or damaged one says so once on stderr.
void LoadSettings(Game& g);
// Writes the current settings (atomically); a failure is said once on stderr
// and the game plays on.
void SaveSettings(Game& g);

}  // namespace glinto
