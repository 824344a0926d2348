#include "game/play/game_keys.h"

#include <cctype>

namespace glinto {

namespace {

struct Named {
  ui::Key key;
  const char* name;
};
// The keys a command may take, by the name the player writes; letters and
// digits are added below.
constexpr Named kNamed[] = {
    {ui::Key::Left, "Left"},         {ui::Key::Right, "Right"},   {ui::Key::Up, "Up"},
    {ui::Key::Down, "Down"},         {ui::Key::Enter, "Enter"},   {ui::Key::Enter, "Return"},
    {ui::Key::Space, "Space"},       {ui::Key::Backspace, "Backspace"}, {ui::Key::Tab, "Tab"},
    {ui::Key::Delete, "Delete"},     {ui::Key::Home, "Home"},     {ui::Key::End, "End"},
    {ui::Key::PageUp, "PageUp"},     {ui::Key::PageDown, "PageDown"},
    {ui::Key::Escape, "Esc"},        {ui::Key::Escape, "Escape"}, {ui::Key::F11, "F11"},
};

bool SameWord(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && !b[i];
}

}  // namespace

const char* KeySettingName(GameCommand c) {
  static constexpr const char* kNames[] = {"key-left",     "key-right",   "key-pause",
                                           "key-continue", "key-restart", "key-quit"};
  return kNames[std::size_t(c)];
}

const char* CommandWords(GameCommand c) {
  static constexpr const char* kWords[] = {"steer left", "steer right", "pause",
                                           "continue",   "restart",     "quit"};
  return kWords[std::size_t(c)];
}

std::string KeyName(ui::Key k) {
  if (k >= ui::Key::A && k <= ui::Key::Z) return std::string(1, char('A' + (int(k) - int(ui::Key::A))));
  if (k >= ui::Key::Num0 && k <= ui::Key::Num9) return std::string(1, char('0' + (int(k) - int(ui::Key::Num0))));
  for (const Named& n : kNamed)
    if (n.key == k) return n.name;
  return "?";
}

ui::Key KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const unsigned char c = (unsigned char)std::toupper((unsigned char)name[0]);
    if (c >= 'A' && c <= 'Z') return ui::Key(int(ui::Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return ui::Key(int(ui::Key::Num0) + (c - '0'));
  }
  for (const Named& n : kNamed)
    if (SameWord(name, n.name)) return n.key;
  return ui::Key::None;
}

bool KeyReserved(ui::Key k) { return k == ui::Key::M || k == ui::Key::F11 || k == ui::Key::Escape; }

GameKeys ResolveKeys(const std::vector<KeyLine>& lines, std::vector<std::string>& problems) {
  GameKeys keys;
  const GameKeys defaults;
  // The line each command's key came from; 0 for a default.
  std::array<int, kGameCommands> from{};
  for (const KeyLine& l : lines) {
    const ui::Key k = KeyFromName(l.value);
    const std::string where = "line " + std::to_string(l.line);
    if (k == ui::Key::None) {
      problems.push_back(where + " names no key ('" + l.value + "')");
    } else if (KeyReserved(k)) {
      problems.push_back(where + " gives " + KeyName(k) + " to " + CommandWords(l.command) + ", but " +
                         KeyName(k) + " keeps its own meaning");
    } else {
      keys.key[std::size_t(l.command)] = k;
      from[std::size_t(l.command)] = l.line;
    }
  }
  // Two commands on one key: the later line gives way, until none is left
  // (each round puts one command back on its default, and the defaults differ).
  for (bool again = true; again;) {
    again = false;
    for (std::size_t a = 0; a < kGameCommands && !again; ++a)
      for (std::size_t b = 0; b < kGameCommands && !again; ++b) {
        if (a == b || keys.key[a] != keys.key[b] || from[b] <= from[a]) continue;
        const GameCommand other = GameCommand(a);
        problems.push_back("line " + std::to_string(from[b]) + " gives " + KeyName(keys.key[b]) + " to " +
                           CommandWords(GameCommand(b)) + ", but " +
                           (from[a] == 0 ? std::string("that key is the one to ")
                                         : "line " + std::to_string(from[a]) + " gives it to ") +
                           CommandWords(other));
        keys.key[b] = defaults.key[b];
        from[b] = 0;
        again = true;
      }
  }
  return keys;
}

}  // namespace glinto
