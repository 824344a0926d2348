/*
 * Translates between the game's commands, their keys and the names a player writes or sees.
 * KeyName and KeyFromName work from the same table, plus letters and digits worked out from the
 * key's place in the enum. ResolveKeys uses them to turn numbered key lines into a GameKeys. It
 * records one problem for each name that is no key, each reserved key and each clash between two
 * commands, and leaves the default key wherever a line is refused.
 */
#include "game/play/game_keys.h"

#include <cctype>

#include "platform/text/language.h"

namespace glinto {

namespace {

// Several names may share a key (Enter and Return, Esc and Escape); KeyFromName accepts either,
// while KeyName returns the first one in the table, so Enter and Esc.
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

// Equal only when both words end together, ignoring case: "esc" matches "Esc", but "Es" does not,
// since b still has a 'c' left when a ends.
bool SameWord(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && !b[i];
}

}  // namespace

// Indexed by the command's number, so the entries follow the order of GameCommand.
const char* KeySettingName(GameCommand c) {
  static constexpr const char* kNames[] = {"key-left",     "key-right",   "key-pause",
                                           "key-continue", "key-restart", "key-quit"};
  return kNames[std::size_t(c)];
}

// N_ only marks the words for translation; Tr translates them at each call, in the language in
// force.
const char* CommandWords(GameCommand c) {
  static constexpr const char* kWords[] = {N_("steer left"), N_("steer right"), N_("pause"),
                                           N_("continue"),   N_("restart"),     N_("quit")};
  return text::Tr(kWords[std::size_t(c)]);
}

// A letter or digit is its offset from Key::A or Key::Num0, so Key::C gives "C". A key outside the
// table gives "?".
std::string KeyName(ui::Key k) {
  if (k >= ui::Key::A && k <= ui::Key::Z) return std::string(1, char('A' + (int(k) - int(ui::Key::A))));
  if (k >= ui::Key::Num0 && k <= ui::Key::Num9) return std::string(1, char('0' + (int(k) - int(ui::Key::Num0))));
  for (const Named& n : kNamed)
    if (n.key == k) return n.name;
  return "?";
}

// Only the arrow keys have translated names; every other key shows as KeyName writes it.
std::string ShownKeyName(ui::Key k) {
  switch (k) {
    case ui::Key::Left: return text::TrC("key", "Left");
    case ui::Key::Right: return text::TrC("key", "Right");
    case ui::Key::Up: return text::TrC("key", "Up");
    case ui::Key::Down: return text::TrC("key", "Down");
    default: return KeyName(k);
  }
}

// A single character is upper-cased first, so "q" gives Key::Q. Longer names go through SameWord,
// and no match, including an empty name, gives Key::None.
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

// Keys that keep their own meaning and cannot be given to a command.
bool KeyReserved(ui::Key k) { return k == ui::Key::M || k == ui::Key::F11 || k == ui::Key::Escape; }

// When two lines set the same command, the later one wins, since each line overwrites the earlier
// key and line number.
GameKeys ResolveKeys(const std::vector<KeyLine>& lines, std::vector<std::string>& problems) {
  GameKeys keys;
  const GameKeys defaults;
  // The line each command's key came from; 0 for a default.
  std::array<int, kGameCommands> from{};
  for (const KeyLine& l : lines) {
    const ui::Key k = KeyFromName(l.value);
    const std::string line = std::to_string(l.line);
    if (k == ui::Key::None) {
      problems.push_back(text::Fill(text::Tr("line %1 names no key ('%2')"), {line, l.value}));
    } else if (KeyReserved(k)) {
      problems.push_back(text::Fill(text::Tr("line %1 gives %2 to %3, but %2 keeps its own meaning"),
                                    {line, KeyName(k), CommandWords(l.command)}));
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
        const std::string line = std::to_string(from[b]), key = KeyName(keys.key[b]),
                          command = CommandWords(GameCommand(b));
        problems.push_back(
            from[a] == 0
                ? text::Fill(text::Tr("line %1 gives %2 to %3, but that key is the one to %4"),
                             {line, key, command, CommandWords(other)})
                : text::Fill(text::Tr("line %1 gives %2 to %3, but line %4 gives it to %5"),
                             {line, key, command, std::to_string(from[a]), CommandWords(other)}));
        // With its line set to 0, b can never again be the later side of a clash; a default that
        // clashes in turn is caught on the next round.
        keys.key[b] = defaults.key[b];
        from[b] = 0;
        again = true;
      }
  }
  return keys;
}

}  // namespace glinto
