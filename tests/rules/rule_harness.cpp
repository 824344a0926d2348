/*
 * Drives a game through a case on the headless test host and turns what the rules leave after each
 * tick into text that can be compared. Play builds a temporary folder holding the case's level
 * files and a link to the pictures, and starts the game from the case's state as the Start command
 * would. Then, for each tick, it holds the case's keys and runs the game's passes until that tick
 * is fully played, taking a Snapshot of the playfield, the back buffer and the heard effects.
 * PlayHeadless makes the same sequence of snapshots from a recording, with no window. ToFields,
 * DiffLine and ApplyLine turn snapshots into name=value trace lines and back, and WriteCaseFile
 * and ReadCaseFile hold a case and its trace as text.
 */
#include "tests/rules/rule_harness.h"

#include "game/replay/verify.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/replay/tape.h"
#include "game/replay/verify.h"
#include "game/scores/hiscores_window.h"
#include "game/shell/game.h"
#include "game/shell/shell.h"
#include "platform/headless/test_host.h"

namespace rulecases {

namespace fs = std::filesystem;
using glinto::Game;
using glinto::GameState;

namespace {

// Play sets both the host's clock and its start time to this value, so every run of a case begins
// at the same tick count.
constexpr std::uint32_t kClockStart = 100000;
// SpriteOf uses this for every code above lvl::kGem, so the snapshot's drawn cells name the sprite
// the back buffer shows for such codes.
constexpr std::uint8_t kSpriteOfOddCodes = lvl::kIndestructible;  // what DrawBrick shows for codes past the gem

// The player at the high-score table, once a game: three initials when a
// name is asked for, then OK. Everything else is the plain headless host.
class CaseHost : public ui::TestHost {
 public:
  // Play sets this once the game exists and clears it before returning; while it is null,
  // WaitEvent only passes through to the plain host.
  Game* game = nullptr;
  // Keeps the answer at the high-score table to one per CaseHost, and so to one per played case.
  bool answered = false;

  // Runs before every wait of the game's event loop. The first time the high-score window is the
  // top form, the keys are queued before the host's own wait delivers them.
  bool WaitEvent(ui::Event& ev, std::uint32_t until) override {
    if (game && !answered && game->frmHiScores && game->ui.TopForm() == game->frmHiScores.get()) {
      const auto& form = static_cast<const glinto::HiScoresWindow&>(*game->frmHiScores);
      const std::uint32_t at = Ticks();
      // The name box is visible only when a name is asked for. The initials and their Enter go in
      // at the current tick, and the second Enter, one tick later, is the OK in either case.
      if (form.tName.visible) {
        TypeText("ABC", at);
        PressKey(ui::Key::Enter, at);
        ReleaseKey(ui::Key::Enter, at);
      }
      PressKey(ui::Key::Enter, at + 1);
      ReleaseKey(ui::Key::Enter, at + 1);
      answered = true;
    }
    return TestHost::WaitEvent(ev, until);
  }
};

// Owns a unique temporary folder for one played case and deletes it, with everything in it, when
// it goes out of scope.
class Folder {
 public:
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "glinto-rules-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so the template has to be a writable buffer;
    // on failure the constructor throws rather than play without a folder.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path = tmpl;
  }
  ~Folder() {
    // The error_code form of remove_all keeps the destructor from throwing when the folder cannot
    // be removed.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// A code of lvl::kGem or below is its own sprite index; for example, kGem + 1 becomes
// kSpriteOfOddCodes.
std::uint8_t SpriteOf(std::uint8_t code) { return code > lvl::kGem ? kSpriteOfOddCodes : code; }

// Compares the 32 by 16 pixel block of cell (col, row) in the back buffer, one pixel row at a
// time, with sprite `sprite` of the brick sheet. The sheet stacks one 16-pixel tall sprite per
// band at its left edge, so sprite 3 starts at pixel row 48.
bool BlockShows(const px::Surface& back, int col, int row, const px::Surface& bricks, std::uint8_t sprite) {
  const auto& a = back.Pixels();
  const auto& b = bricks.Pixels();
  for (int y = 0; y < 16; ++y) {
    const std::size_t at = std::size_t((16 * row + y) * back.Width() + 32 * col);
    const std::size_t from = std::size_t((16 * sprite + y) * bricks.Width());
    if (std::memcmp(&a[at], &b[from], 32 * sizeof a[0]) != 0) return false;
  }
  return true;
}

// First tries the sprite the cell's code should show, since that is the usual match, then every
// sprite from 0 to kGem; the result is kNoSprite when the block matches none of them.
std::uint8_t DrawnSprite(const Game& g, int col, int row, std::uint8_t code) {
  const px::Surface& bricks = g.assets.bricks;
  if (BlockShows(g.main.iTemp, col, row, bricks, SpriteOf(code))) return SpriteOf(code);
  for (std::uint8_t k = 0; k <= lvl::kGem; ++k)
    if (BlockShows(g.main.iTemp, col, row, bricks, k)) return k;
  return kNoSprite;
}

const char kHex[] = "0123456789abcdef";

// Two lowercase digits per byte, high nibble first, so the byte 0x3A becomes "3a".
std::string Hex(const std::uint8_t* p, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kHex[p[i] >> 4];
    out += kHex[p[i] & 15];
  }
  return out;
}

// Reverses Hex. The text must hold exactly two digits per byte, and only the lowercase digits of
// kHex are accepted.
bool FromHex(const std::string& text, std::uint8_t* p, std::size_t n) {
  if (text.size() != 2 * n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char* hi = std::strchr(kHex, text[2 * i]);
    const char* lo = std::strchr(kHex, text[2 * i + 1]);
    // strchr also finds the string's terminating nul, so a '\0' in the text gives a non-null
    // pointer; checking *hi and *lo rejects that case.
    if (!hi || !lo || !*hi || !*lo) return false;
    p[i] = std::uint8_t((hi - kHex) * 16 + (lo - kHex));
  }
  return true;
}

// Truncates any existing file; the stream state after the write catches both a failed open and a
// short write.
void WriteBytes(const std::string& path, const std::uint8_t* p, std::size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(p), std::streamsize(n));
  if (!f) throw std::runtime_error("cannot write " + path);
}

// The game's own Start command, from the case's state in place of a new
// game's.
void StartGame(Game& g, const Case& c) {
  // Sets every starting value from the case first, then begins the recorder, and starts the level
  // last, so the recorder's Begin sees the finished starting state.
  GameState& s = g.s;
  glinto::MainWindow& w = g.main;
  s.SpeedDelay = c.speedDelay;
  const int best = glinto::FirstEntryOfSpeed(c.speedDelay);
  // A positive high score becomes the first entry of the speed's group, so the table agrees with
  // the HiScore shown; a zero leaves the table untouched.
  if (c.hiScore > 0) s.HiScoreTable[best] = glinto::HiScoreEntry{"HIB", 1, c.hiScore};
  s.game.p.HiScore = c.hiScore;
  w.iCommands.visible = false;
  w.iScreen.drawWidth = 2;
  // Practice is stored as -1 and a normal game as 0; a practice game shows '-' in place of its
  // lives and high score.
  s.game.p.PracticeMode = c.practice ? -1 : 0;
  s.game.p.Level = c.level;
  s.game.p.Lives = c.lives;
  s.game.p.ExtraLives = c.extraLives;
  s.game.p.Score = c.score;
  if (c.practice) {
    w.tLives.caption = "-";
    w.tHiScore.caption = "-";
  } else {
    glinto::ShowNumber(w.tLives, s.game.p.Lives);
    glinto::ShowNumber(w.tHiScore, s.game.p.HiScore);
  }
  glinto::ShowNumber(w.tScore, s.game.p.Score);
  // Play's tick loop keeps running only while Mode is 2, and PlayHeadless writes 2 for a running
  // game.
  s.Mode = 2;
  s.game.p.RulesVersion = c.rules;
  s.game.p.Resume = 0;
  g.recorder->Begin(g);
  glinto::StartLevel(g, s.game.p.Level);
}

// Maps the case's KeyBits onto held keys: Up serves as pause, R as restart and Q as quit. Every
// key is set on each tick, so any key missing from `keys` is released.
void Hold(ui::TestHost& host, std::uint8_t keys) {
  host.SetHeld(ui::Key::Left, (keys & kLeft) != 0);
  host.SetHeld(ui::Key::Right, (keys & kRight) != 0);
  host.SetHeld(ui::Key::Up, (keys & kPause) != 0);
  host.SetHeld(ui::Key::R, (keys & kRestart) != 0);
  host.SetHeld(ui::Key::Q, (keys & kQuit) != 0);
}

// Reads a whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadWhole(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

// Copies the rules core's state field by field, leaving mode and sounds at their defaults for the
// callers to fill. Cells are stored row by row at index col + kColumns * row, and drawn comes from
// the playfield's own record, passed through SpriteOf.
Snapshot TakeSnapshot(const rules::Playfield& p) {
  Snapshot out;
  out.ballX = p.BallX;
  out.ballY = p.BallY;
  out.ballDY = p.BallDY;
  out.ballStepX = p.BallStepX;
  out.pushDX = p.PushDX;
  out.pushTicks = p.PushTicks;
  out.ballColour = p.BallColour;
  out.key = p.Key;
  out.bricksLeft = p.BricksLeft;
  out.finalBricksLeft = p.FinalBricksLeft;
  out.score = p.Score;
  out.hiScore = p.HiScore;
  out.lives = p.Lives;
  out.extraLives = p.ExtraLives;
  out.level = p.Level;
  out.practice = p.PracticeMode;
  out.bonus = p.Bonus;
  out.bonusRuns = p.BonusRunning;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col) {
      const std::size_t i = std::size_t(col + lvl::kColumns * row);
      out.grid[i] = p.Grid(col, row);
      out.drawn[i] = SpriteOf(p.Drawn[i]);
    }
  return out;
}

// Starts from the playfield snapshot, then replaces drawn with what the back buffer actually
// shows, matching each block against the sprite that the grid's code calls for.
Snapshot TakeSnapshot(const Game& g) {
  const GameState& s = g.s;
  Snapshot out = TakeSnapshot(s.game.p);
  out.mode = s.Mode;
  // The window's side: its timer and its back buffer's picture.
  out.bonusRuns = g.s.game.p.BonusRunning;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col)
      out.drawn[std::size_t(col + lvl::kColumns * row)] = DrawnSprite(g, col, row, out.grid[std::size_t(col + lvl::kColumns * row)]);
  // Only the test host keeps the effects it played. Each one is numbered by its position among the
  // game's effect files, searched until EffectFile returns null, or gets -1 when its path matches
  // none of them.
  if (const auto* host = dynamic_cast<const ui::TestHost*>(&g.host))
    for (const ui::TestHost::Sound& e : host->effects) {
      int n = 0;
      while (glinto::EffectFile(n) && g.Path(glinto::EffectFile(n)) != e.path) ++n;
      out.sounds.push_back(glinto::EffectFile(n) ? n : -1);
    }
  return out;
}

// DiffLine and ApplyLine compare fields by position, so both sides have to come from ToFields.
// drawn is one hex digit per cell, masked to 4 bits, with '?' for kNoSprite.
Fields ToFields(const Snapshot& s) {
  auto num = [](long v) { return std::to_string(v); };
  std::string drawn;
  for (std::uint8_t d : s.drawn) drawn += d == kNoSprite ? '?' : kHex[d & 15];
  std::string sounds;
  for (int n : s.sounds) sounds += (sounds.empty() ? "" : ",") + std::to_string(n);
  return {{"x", num(s.ballX)},         {"y", num(s.ballY)},
          {"dy", num(s.ballDY)},       {"sx", num(s.ballStepX)},
          {"pdx", num(s.pushDX)},      {"pt", num(s.pushTicks)},
          {"c", num(s.ballColour)},    {"key", num(s.key)},
          {"b", num(s.bricksLeft)},    {"fb", num(s.finalBricksLeft)},
          {"sc", num(s.score)},        {"hi", num(s.hiScore)},
          {"li", num(s.lives)},        {"el", num(s.extraLives)},
          {"lv", num(s.level)},        {"pr", num(s.practice)},
          {"m", num(s.mode)},          {"bw", num(s.bonus)},
          {"bt", num(s.bonusRuns)},    {"g", Hex(s.grid.data(), s.grid.size())},
          {"d", drawn},                {"s", sounds}};
}

// With an empty `before`, every field except the sounds is written, which makes the first trace
// line complete. For example, if only x went from 10 to 12 and effect 3 was heard, the line is
// "x=12 s=3".
std::string DiffLine(const Fields& before, const Fields& now) {
  std::string line;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const auto& [name, value] = now[i];
    // The sounds belong to one tick: never carried over.
    const bool same = name == "s" ? value.empty() : i < before.size() && before[i].second == value;
    if (same) continue;
    line += (line.empty() ? "" : " ") + name + "=" + value;
  }
  return line;
}

// Clears the sounds first, since they belong to one tick, then overwrites each named field; every
// other field keeps the previous tick's value. A token without '=' or with an unknown name makes
// the line unreadable, and fields the line already set stay changed.
bool ApplyLine(Fields& fields, const std::string& line) {
  for (auto& f : fields)
    if (f.first == "s") f.second.clear();
  std::istringstream in(line);
  std::string token;
  while (in >> token) {
    const std::size_t eq = token.find('=');
    if (eq == std::string::npos) return false;
    const std::string name = token.substr(0, eq);
    bool found = false;
    for (auto& f : fields)
      if (f.first == name) {
        f.second = token.substr(eq + 1);
        found = true;
      }
    if (!found) return false;
  }
  return true;
}

// Each call makes its own folder, host and game, so cases share no state; the folder and the game
// are gone when the call returns.
Played Play(const Case& c, const std::string& pictures) {
  Folder folder;
  fs::create_directories(folder.path + "/Levels");
  for (const auto& [number, rec] : c.levels) {
    const auto bytes = lvl::Encode(rec);
    WriteBytes(folder.path + "/Levels/" + lvl::LevelFileName(number), bytes.data(), bytes.size());
  }
  std::error_code ec;
  fs::create_directory_symlink(fs::absolute(pictures), folder.path + "/Pictures", ec);

  CaseHost host;
  host.budgetMs = 0x7FFFFFFF;
  host.now = kClockStart;
  host.startedAt = kClockStart;
  auto game = std::make_unique<Game>(host, folder.path);
  Game& g = *game;
  // Each of sprites 0 through kGem needs its own 16-pixel band in the sheet, which DrawnSprite
  // reads.
  if (g.assets.bricks.Height() < 16 * (lvl::kGem + 1))
    throw std::runtime_error("no brick pictures in " + pictures + ": build the art first");
  // Nobody watches: the collision pass reads the back buffer, never the frame.
  g.drawFrames = false;
  host.game = &g;
  // A fresh recorder for StartGame to begin; its recording is read back once the ticks are over.
  g.recorder = std::make_unique<glinto::replay::Recorder>();
  // Down stays held: every wait for it ends at once.
  host.SetHeld(ui::Key::Down, true);

  Played out;
  GameState& s = g.s;
  StartGame(g, c);
  s.game.LastTick = host.Ticks();
  // The back buffer is brought up to date before every snapshot, because DrawnSprite reads its
  // pixels.
  glinto::SyncBackBuffer(g);
  out.records.push_back(TakeSnapshot(g));
  // Effects heard during the start belong to record 0; clearing them here keeps each later record
  // to its own tick's sounds.
  host.effects.clear();
  // Stops at the end of the keys or as soon as the game leaves mode 2, so a case can end before
  // its keys run out.
  for (std::size_t t = 0; t < c.keys.size() && s.Mode == 2; ++t) {
    Hold(host, c.keys[t]);
    // As the main loop: its passes until the next tick has been played and
    // all it led to is over.
    const std::uint32_t before = g.ticksPlayed;
    while (s.Mode == 2) {
      // In the waiting phase the game's own wait runs, and the held Down key ends it at once.
      if (s.game.phase == rules::Phase::Waiting) glinto::GameWait(g);
      const std::uint32_t due = glinto::GamePass(g);
      if (s.Mode != 2) break;
      // A tick counts as done only when ticksPlayed has moved, no tick is still open and the game
      // is back to playing, so the waits and steps that follow a tick land in its record.
      if (g.ticksPlayed != before && !g.tickOpen && s.game.phase == rules::Phase::Playing) break;
      // The host's time moves to the due time that GamePass returned, but only outside the waiting
      // phase.
      if (s.game.phase != rules::Phase::Waiting) g.ui.PumpUntil(due);
    }
    glinto::SyncBackBuffer(g);
    out.records.push_back(TakeSnapshot(g));
    host.effects.clear();
  }
  // A recorder still active means the case stopped the game, and Finish closes the recording;
  // otherwise the game closed it itself and saved it as a file.
  if (g.recorder->Active()) {
    out.recording = glinto::replay::Encode(g.recorder->Finish(g, true));
  } else {
    // The game ended by itself and kept its recording where the player's go.
    std::error_code none;
    // Any error ends the scan quietly. With several files of the replay extension, the last one
    // listed wins; with none, the recording stays empty.
    for (fs::directory_iterator it(folder.path + "/Replays", none), end; !none && it != end; it.increment(none))
      if (it->path().extension() == glinto::replay::kExtension) out.recording = ReadWhole(it->path().string());
  }
  // Clears the host's pointer so it holds nothing into the game once the game is destroyed on
  // return.
  host.game = nullptr;
  return out;
}

// Decodes the recording, throwing when it cannot be read, and has the rules play it with the
// standard collision mask. Sounds arrive as events during a tick and collect in `heard`, and
// `take` moves them into the snapshot made when the tick is done. The first record comes from
// `started`, matching Play's record 0.
std::vector<Snapshot> PlayHeadless(const std::vector<std::uint8_t>& recording) {
  glinto::replay::Recording rec;
  if (!glinto::replay::Decode(recording, rec).ok()) throw std::runtime_error("the case's recording cannot be read");
  std::vector<Snapshot> out;
  std::vector<int> heard;
  glinto::ReplayWatch watch;
  watch.startAsRecorded = true;
  watch.events = [&heard](const rules::Playfield&, const rules::Events& ev) {
    for (const rules::Event& e : ev)
      if (e.what == rules::What::Sound) heard.push_back(e.value);
  };
  const auto take = [&](const rules::Playfield& p, bool running) {
    Snapshot snap = TakeSnapshot(p);
    // With no window here, a running game is mode 2, as in Play, and anything else is mode 1.
    snap.mode = running ? 2 : 1;
    snap.sounds = std::move(heard);
    // Clearing the moved-from vector puts it back into a known empty state before the next tick's
    // events arrive.
    heard.clear();
    out.push_back(std::move(snap));
  };
  watch.started = [&take](const rules::Playfield& p) { take(p, true); };
  watch.tickDone = take;
  glinto::PlayRecordingHeadless(rec, rules::CollisionMask::Standard(), watch);
  return out;
}

// ---- case files -------------------------------------------------------------------

namespace {

// The first line of every case file; ReadCaseFile rejects text whose first line differs.
constexpr const char* kMagic = "glinto rule case 1";
// One letter for each KeyBit, in the order KeysText writes them; ParseKeys reads them back with
// the same table.
constexpr std::pair<std::uint8_t, char> kKeyLetters[] = {
    {kLeft, 'L'}, {kRight, 'R'}, {kPause, 'P'}, {kRestart, 'X'}, {kQuit, 'Q'}};

// Run-length encodes the keys of each tick, so that equal ticks become one token of letters and a
// count, with '-' for no keys. For example, three ticks of Left followed by two idle ticks give
// "L3 -2".
std::string KeysText(const std::vector<std::uint8_t>& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t run = 1;
    while (i + run < keys.size() && keys[i + run] == keys[i]) ++run;
    std::string letters;
    for (const auto& [bit, letter] : kKeyLetters)
      if (keys[i] & bit) letters += letter;
    out += (out.empty() ? "" : " ") + (letters.empty() ? "-" : letters) + std::to_string(run);
    i += run;
  }
  return out;
}

// Each token is letters followed by a count, and '-' adds no key: "-5" is five idle ticks and
// "LR2" is two ticks holding Left and Right. An unknown letter, a missing count or a count outside
// 1 to 1000000 makes the whole text unreadable. The parsed ticks are appended to `keys`.
bool ParseKeys(const std::string& text, std::vector<std::uint8_t>& keys) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    std::uint8_t bits = 0;
    std::size_t i = 0;
    for (; i < token.size() && !std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
      if (token[i] == '-') continue;
      bool known = false;
      for (const auto& [bit, letter] : kKeyLetters)
        if (token[i] == letter) bits |= bit, known = true;
      if (!known) return false;
    }
    if (i == token.size()) return false;
    // strtol stops at the first character that is not a digit, so anything after the count is
    // ignored.
    const long run = std::strtol(token.c_str() + i, nullptr, 10);
    if (run <= 0 || run > 1000000) return false;
    keys.insert(keys.end(), std::size_t(run), bits);
  }
  return true;
}

// Lets each failure set its reason and return false in a single statement.
bool Fail(std::string& why, std::string what) {
  why = std::move(what);
  return false;
}

}  // namespace

// rules= is written only for a version other than the first, matching ReadCaseFile's default. Each
// record becomes one DiffLine against the record before it, and the first is compared with empty
// Fields so that it lists every field.
std::string WriteCaseFile(const Case& c, const std::vector<Snapshot>& records) {
  std::ostringstream f;
  f << kMagic << "\n";
  f << "name " << c.name << "\n";
  f << "start level=" << c.level << " lives=" << c.lives << " extra=" << c.extraLives << " speed=" << c.speedDelay
    << " score=" << c.score << " hi=" << c.hiScore << " practice=" << (c.practice ? 1 : 0);
  if (c.rules != rules::kRulesVersion1) f << " rules=" << int(c.rules);
  f << "\n";
  for (const auto& [number, rec] : c.levels) {
    const auto bytes = lvl::Encode(rec);
    f << "level " << number << " " << Hex(bytes.data(), bytes.size()) << "\n";
  }
  f << "keys " << KeysText(c.keys) << "\n";
  f << "trace\n";
  Fields before;
  for (const Snapshot& r : records) {
    Fields now = ToFields(r);
    f << DiffLine(before, now) << "\n";
    before = std::move(now);
  }
  return f.str();
}

// The header lines before "trace" can come in any order and can repeat: level and keys lines
// accumulate, while later name and start lines overwrite earlier ones. An empty header line counts
// as unknown. Every line after "trace" is kept as it is, empty ones included.
bool ReadCaseFile(const std::string& text, Case& c, std::vector<std::string>& trace, std::string& why) {
  std::istringstream f(text);
  std::string line;
  if (!std::getline(f, line) || line != kMagic) return Fail(why, "not a rule case");
  bool inTrace = false;
  while (std::getline(f, line)) {
    if (inTrace) {
      trace.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "name") {
      words >> c.name;
    } else if (what == "start") {
      long level, lives, extra, speed, score, hi, practice;
      // sscanf needs the seven fields in exactly this order; the optional rules= is searched for
      // separately afterwards.
      if (std::sscanf(line.c_str(), "start level=%ld lives=%ld extra=%ld speed=%ld score=%ld hi=%ld practice=%ld",
                      &level, &lives, &extra, &speed, &score, &hi, &practice) != 7)
        return Fail(why, "unreadable start: " + line);
      c.level = std::int16_t(level);
      c.lives = std::int16_t(lives);
      c.extraLives = std::int16_t(extra);
      c.speedDelay = std::int16_t(speed);
      c.score = std::int32_t(score);
      c.hiScore = std::int32_t(hi);
      c.practice = practice != 0;
      long version = rules::kRulesVersion1;
      if (const std::size_t at = line.find(" rules="); at != std::string::npos &&
          std::sscanf(line.c_str() + at, " rules=%ld", &version) != 1)
        return Fail(why, "unreadable rules: " + line);
      // A start line without rules= keeps version 1; a version outside the first to the newest is
      // rejected.
      if (version < rules::kRulesVersion1 || version > rules::kRulesNewest) return Fail(why, "unknown rules: " + line);
      c.rules = std::uint8_t(version);
    } else if (what == "level") {
      int number = 0;
      std::string hex;
      words >> number >> hex;
      // The hex has to encode exactly lvl::kFileSize bytes, or FromHex rejects the line.
      std::array<std::uint8_t, lvl::kFileSize> bytes{};
      if (!FromHex(hex, bytes.data(), bytes.size())) return Fail(why, "unreadable level: " + line);
      c.levels.emplace_back(number, lvl::Decode(bytes));
    } else if (what == "keys") {
      // substr(4) drops the word "keys", and ParseKeys appends to whatever c.keys already holds.
      if (!ParseKeys(line.substr(4), c.keys)) return Fail(why, "unreadable keys");
    } else if (what == "trace") {
      inTrace = true;
    } else {
      return Fail(why, "unknown line: " + line);
    }
  }
  // A file without a trace line counts as incomplete, even when every header line was read.
  if (!inTrace) return Fail(why, "no trace");
  return true;
}

}  // namespace rulecases
