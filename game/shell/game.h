// The running game program: its state, its windows and the machine under it.
#pragma once
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/assets.h"
#include "game/state/game_state.h"
#include "game/shell/main_window.h"
#include "game/play/play.h"
#include "game/replay/tape.h"
#include "game/sets/level_set.h"
#include "game/sets/proofs.h"
#include "platform/files/layout.h"
#include "platform/forms/ui.h"
#include "platform/host.h"

namespace glinto {

inline constexpr const char* kTitle = "Glinto";

class Game {
 public:
  // `folder` is the program's folder; everything is found relative to it
  // and written there (run in place).
  Game(ui::Host& host, std::string folder);
  // Data, the player's files and settings where the layout puts them.
  Game(ui::Host& host, files::Layout layout);
  ~Game();

  ui::Host& host;
  const files::Layout layout;
  const std::string folder;  // the read-only data: Levels, Wavs, Pictures
  ui::Ui ui;
  GameState s;
  // The input sample the running tick acts on.
  TickInput input;
  // The keys of the game's commands (Settings.txt may move them).
  GameKeys keys;
  Assets assets;
  MainWindow main;
  // What the collision pass feels: the solid pixels of the brick sheet.
  rules::CollisionMask mask;
  // The window's side of the game being played: a tick taken whose frame is
  // not drawn yet (it is, once all the tick led to is over), the device the
  // start line names, and while a recording is watched, when a wait for a
  // key has been shown long enough.
  bool tickOpen = false;
  std::uint32_t ticksPlayed = 0;
  bool startPad = false;
  std::uint32_t waitShownUntil = 0;
  // The window's clock less the game's (a recording watched runs on its own).
  std::uint32_t clockOffset = 0;
  // The recording's next move, until the window's clock reaches it.
  std::optional<replay::Move> pending;
  // The sprite of each cell the back buffer holds now.
  std::array<std::uint8_t, lvl::kCellCount> backBufferCells{};

  // Secondary windows, made on first use and kept until the program ends.
  std::unique_ptr<ui::Form> frmHiScores, frmLevel, frmAbout, frmSets;

  // The level set played: the shipped one unless the player chose another.
  sets::LevelSet set;
  // --set NAME or an imported file: chosen at start-up over the remembered one.
  std::string requestedSet;
  // Said in a message box once the window is up (an import that failed).
  std::string startMessage;
  // The message line when the game has nothing to say: empty, or while a
  // recording is watched, the viewer's keys.
  std::string quietLine;
  // Proves the sets' levels in the background; none in tests that give none.
  sets::ProofRunner* proofs = nullptr;

  std::string Path(const std::string& relative) const { return folder + "/" + relative; }
  // A file of the player's own (HiScores.DAT, Levels/LEV07.DAT); empty when
  // the player has no folder for it.
  std::string UserPath(const std::string& relative) const {
    return layout.userData.empty() ? std::string() : layout.userData + "/" + relative;
  }
  // Makes the player's folder (and `sub` inside it) before a first write.
  // On failure says once on stderr where and why, and fills `why`.
  bool MakeUserFolder(const std::string& sub, std::string& why);

  // --practice: this level file is played as a practice game, and the
  // program ends with that game.
  std::string practiceFile;
  // What the practice game shows of its level: its number in its set (0:
  // from the file's name) and its title, as the editor's Play passes them.
  int practiceNumber = 0;
  std::string practiceTitle;
  // -1: ask at start-up; 0: a window; 1: full screen (--windowed, --fullscreen).
  int fullScreenChoice = -1;

  // Whether each tick composes the frame on the playfield. A game nobody
  // watches (a test playing thousands) turns it off: the rules never read
  // a picture, so play goes on the same.
  bool drawFrames = true;

  // Records every game when set (the real program; tests that want it).
  std::unique_ptr<replay::Recorder> recorder;
  // Plays a recording in place of the keys and the clock (--replay,
  // --verify-replay); the player's files are then never written.
  replay::Player* player = nullptr;
  // Why the recording watched stopped before its game's end (RanOut,
  // OutOfStep); Step while it has not.
  replay::Move::Kind watchStop = replay::Move::Kind::Step;
  std::string watchWhy;

  // One line per game tick with the clock and the steering keys it saw, for
  // the timing benchmarks; only when GLINTO_TICK_LOG names a file.
  std::FILE* tickLog = nullptr;

 private:
  bool toldUserFolder_ = false;
};

// Shows a number in a label as plain decimal text.
void ShowNumber(ui::Label& label, long value);
// The best score of the speed's group is the score to beat, in the label too.
void ShowBestOfSpeed(Game& g);

}  // namespace glinto
