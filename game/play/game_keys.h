// The keys of the game's commands during play, which the player may move
// (Settings.txt). The gamepad's buttons stay where they are.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace glinto {

enum class GameCommand { SteerLeft, SteerRight, Pause, Continue, Restart, Quit, Count };
inline constexpr std::size_t kGameCommands = std::size_t(GameCommand::Count);

struct GameKeys {
  std::array<ui::Key, kGameCommands> key{ui::Key::Left, ui::Key::Right, ui::Key::Up,
                                         ui::Key::Down, ui::Key::R,     ui::Key::Q};
  ui::Key operator[](GameCommand c) const { return key[std::size_t(c)]; }
  bool operator==(const GameKeys&) const = default;
};

// The setting that names a command's key ("key-left") and what the player
// reads for the command ("steer left").
const char* KeySettingName(GameCommand c);
const char* CommandWords(GameCommand c);

// A key as the player writes and reads it: "A", "7", "Left", "PageUp".
std::string KeyName(ui::Key k);
// A key as the player reads it in the language in force: the arrows
// translated ("Unten"), the others as KeyName writes them.
std::string ShownKeyName(ui::Key k);
// The key a name stands for, in any case ("a", "LEFT", "Return"); None when
// there is no such key.
ui::Key KeyFromName(const std::string& name);
// M, F11 and Esc keep their own meaning in every mode.
bool KeyReserved(ui::Key k);

// One "key-...=NAME" line of the settings file.
struct KeyLine {
  int line;  // its number in the file
  GameCommand command;
  std::string value;
};
// The keys in force: the named ones where they can be used, the defaults
// elsewhere. A name that is no key, a reserved key, or a key that another
// command already has, is named in `problems` ("line 4 ...") and that line
// is left out; of two lines naming one key, the later one gives way.
GameKeys ResolveKeys(const std::vector<KeyLine>& lines, std::vector<std::string>& problems);

}  // namespace glinto
