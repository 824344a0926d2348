// The game installed: data read from a read-only folder, the player's files
// (high scores, edited levels, settings) in folders of their own, made only
// when first written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/scores/hiscores_window.h"
#include "game/state/settings.h"
#include "game/shell/shell.h"
#include "tests/support/game_fixture.h"

namespace glinto {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Each instance owns a fresh temporary folder standing for one install, a test host that records
// what the game shows, and the game under test; the constructor makes share/Levels so the data
// folder exists before Start.
struct Installed {
  TempFolder t;
  ui::TestHost host;
  std::unique_ptr<Game> game;

  Installed() { fs::create_directories(t / "share/Levels"); }
  // Builds an installed layout with bin as program folder and share as data folder; with a home
  // the player's data and config folders point under home, without one they stay empty and
  // userProblem carries the reason later saves report. Nothing under home is created here.
  files::Layout Layout(bool withHome = true) const {
    files::Layout l;
    l.installed = true;
    l.programFolder = t / "bin";
    l.data = t / "share";
    if (withHome) {
      l.userData = t / "home/.local/share/glinto";
      l.config = t / "home/.config/glinto";
    } else {
      l.userProblem = "HOME is not set";
    }
    return l;
  }
  // Writes a record whose only set cell, 0,0, holds the given brick code, into folder `where`
  // (made if needed) under the file name the level module gives number n, so a test can tell which
  // copy was loaded by reading that one cell.
  void Level(const std::string& where, int n, std::uint8_t code) {
    lvl::LevelRecord r;
    r.SetCell(0, 0, code);
    r.start = {120, 74, 1};
    const auto bytes = lvl::Encode(r);
    fs::create_directories(t / where);
    std::ofstream(t / (where + "/" + lvl::LevelFileName(n)), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Replaces any earlier game with a new one over the same host and layout, so a second call
  // models a new run reading what the first wrote. InitGame returning false becomes an exception,
  // so a test stops at once instead of going on with a half-started game.
  Game& Start(bool withHome = true) {
    game = std::make_unique<Game>(host, Layout(withHome));
    game->fullScreenChoice = 0;
    if (!InitGame(*game)) throw std::runtime_error("start-up ended the program");
    return *game;
  }
};

// Starting and loading a level must not create home; the first high-score save makes only the
// player's data folder and the table in it, nothing in share and no config folder.
TEST(InstalledGame, NothingIsWrittenBeforeTheFirstSave) {
  Installed in;
  in.Level("share/Levels", 1, lvl::kWhite);
  Game& g = in.Start();
  lvl::LevelRecord rec;
  EXPECT_TRUE(LoadLevel(g, 1, rec));
  EXPECT_FALSE(fs::exists(in.t / "home"));
  EXPECT_TRUE(in.host.messages.empty());  // the question was answered by --windowed

  // Slot 7 gets a known entry so the second run can check that exact entry came back from the
  // saved file.
  g.s.HiScoreTable[7] = HiScoreEntry{"ANN", 3, 1234};
  std::string why;
  ASSERT_TRUE(SaveHiScores(g, why)) << why;
  EXPECT_TRUE(fs::is_regular_file(in.t / "home/.local/share/glinto/HiScores.DAT"));
  EXPECT_FALSE(fs::exists(in.t / "share/HiScores.DAT"));
  EXPECT_FALSE(fs::exists(in.t / "home/.config"));

  // The second fixture has its own temporary folder; moving home into it gives it the first run's
  // player files beside a new share, so the name can only come from the saved table.
  Installed again;  // a second run reads the player's table
  fs::rename(in.t / "home", again.t / "home");
  again.Level("share/Levels", 1, lvl::kWhite);
  EXPECT_EQ(again.Start().s.HiScoreTable[7].name, "ANN");
}

TEST(InstalledGame, ThePlayersLevelTakesThePlaceOfTheShippedOne) {
  Installed in;
  in.Level("share/Levels", 1, lvl::kWhite);
  in.Level("share/Levels", 2, lvl::kWhite);
  // The player's copy of level 1 holds kGem while the shipped one holds kWhite, so the cell read
  // shows which file was used; level 2 exists only as shipped.
  in.Level("home/.local/share/glinto/Levels", 1, lvl::kGem);
  Game& g = in.Start();
  lvl::LevelRecord rec;
  ASSERT_TRUE(LoadLevel(g, 1, rec));
  EXPECT_EQ(rec.Cell(0, 0), lvl::kGem);
  ASSERT_TRUE(LoadLevel(g, 2, rec));
  EXPECT_EQ(rec.Cell(0, 0), lvl::kWhite);

  // A damaged copy is reported; the shipped level is not played instead.
  std::ofstream(in.t / "home/.local/share/glinto/Levels/LEV02.DAT") << "short";
  // Loading fails although the shipped level 2 is still readable, and the caption names the
  // damaged file.
  EXPECT_FALSE(LoadLevel(g, 2, rec));
  EXPECT_EQ(g.main.tMessage.caption, "Level file damaged: LEV02.DAT");
}

TEST(InstalledGame, WithoutAHomeTheGamePlaysAndTheTableSaysItWasNotSaved) {
  Installed in;
  in.Level("share/Levels", 1, lvl::kWhite);
  // Without a home, saving returns false with the layout's userProblem as the reason, and the mute
  // toggle still reaches the host.
  Game& g = in.Start(false);
  std::string why;
  EXPECT_FALSE(SaveHiScores(g, why));
  EXPECT_EQ(why, "HOME is not set");
  ToggleMusicMute(g);  // said on stderr; the game goes on
  EXPECT_TRUE(in.host.musicMuted);
}

// A name is still taken when the table cannot be kept, but the form says
// first that the score lasts only for this run, and why.
TEST(InstalledGame, WithoutAWritableFolderTheFormSaysTheScoreIsNotKept) {
  // What is put in the way before start: nothing, a plain file, a folder, or a folder whose owner
  // write bit is removed.
  enum class Make { Nothing, File, Folder, LockedFolder };
  struct Case {
    const char* name;
    bool home;
    Make make;
    const char* where;  // what is made in the way, under the test's folder
    const char* why;    // empty: the table can be kept
  };
  // For example, the second case makes home and then a file named .local, so the data folder below
  // it cannot be made and the reason is "not a directory"; the last case has nothing in the way
  // and an empty reason, so the form shows the plain heading.
  const Case cases[] = {
      {"no home", false, Make::Nothing, "", "HOME is not set"},
      {"a file in place of the data folder", true, Make::File, "home/.local", "not a directory"},
      {"a folder in place of the table", true, Make::Folder, "home/.local/share/glinto/HiScores.DAT", "is a directory"},
      {"a folder that refuses", true, Make::LockedFolder, "home/.local/share", "permission denied"},
      {"nothing made yet", true, Make::Nothing, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.make == Make::LockedFolder && ::geteuid() == 0) continue;  // root writes into any folder
    Installed in;
    in.Level("share/Levels", 1, lvl::kWhite);
    const fs::path where = in.t / c.where;
    // For File only the parent is made as a folder, so the file itself can be written at `where`;
    // Folder and LockedFolder make `where` itself.
    if (c.make != Make::Nothing) fs::create_directories(c.make == Make::File ? where.parent_path() : where);
    if (c.make == Make::File) std::ofstream(where) << "x";
    // With owner write removed from home/.local/share, the glinto folder cannot be made inside it.
    if (c.make == Make::LockedFolder) fs::permissions(where, fs::perms::owner_write, fs::perm_options::remove);
    Game& g = in.Start(c.home);
    // A score and level are set before the form is shown; in every case the name field is expected
    // to be visible.
    g.s.game.p.Score = 500;
    g.s.game.p.Level = 3;
    HiScoresWindow& w = HiScoresForm(g);
    w.Show();
    EXPECT_TRUE(w.tName.visible) << "the name is still taken";
    // With the reason "permission denied" the first line reads "This score lasts only until Glinto
    // ends: permission denied"; with an empty reason it is "Hall of Fame".
    const std::string first = *c.why ? std::string("This score lasts only until Glinto ends: ") + c.why : "Hall of Fame";
    EXPECT_EQ(w.Label1.caption, first + "\nType 3 initials and press Enter");
    // In the cases with nothing made, showing the form must not have created the player's data
    // folder.
    EXPECT_FALSE(fs::exists(in.t / "home/.local/share/glinto") && c.make == Make::Nothing) << "asking made a folder";
    // Owner write is given back so the folder ends each case as writable as it was made.
    if (c.make == Make::LockedFolder) fs::permissions(where, fs::perms::owner_write, fs::perm_options::add);
  }
}

// Each toggle writes Settings.txt under config at once; each later Start, after the host's flag is
// set the other way, checks that start-up applied the saved state: muted after the first toggle,
// unmuted after the second.
TEST(InstalledGame, TheMuteIsRemembered) {
  Installed in;
  in.Level("share/Levels", 1, lvl::kWhite);
  ToggleMusicMute(in.Start());
  EXPECT_TRUE(fs::is_regular_file(in.t / "home/.config/glinto/Settings.txt"));
  in.game.reset();
  in.host.musicMuted = false;
  in.Start();
  EXPECT_TRUE(in.host.musicMuted);
  ToggleMusicMute(*in.game);
  in.host.musicMuted = true;
  in.Start();
  EXPECT_FALSE(in.host.musicMuted);

  // A damaged file never stops the game: the defaults.
  std::ofstream(in.t / "home/.config/glinto/Settings.txt") << "music-muted=perhaps\n";
  in.host.musicMuted = false;
  EXPECT_NO_THROW(in.Start());
  EXPECT_FALSE(in.host.musicMuted);
}

// A settings file that was not read whole, or a link to a file that is no
// settings file, is left as it is; a link to a settings file is followed and
// its target keeps its own mode.
TEST(InstalledGame, SettingsNotReadWholeOrLinkedElsewhereAreNotRewritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& settings, const fs::path& other)> make;
    bool followed;  // the link's target takes the new line
  };
  const Case cases[] = {
      {"over 64 KiB",
       [](const fs::path& p, const fs::path&) {
         // 70000 '#' characters put the file past 64 KiB, so it is not read whole and must stay
         // byte for byte as it was after the toggle.
         std::ofstream(p) << std::string(70000, '#') << "\nkey-quit=X\n";
       },
       false},
      {"a pipe", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
      {"a link to a private file",
       [](const fs::path& p, const fs::path& other) {
         std::ofstream(other) << "secret\n";
         // The target is readable and writable by its owner only; the check at the end of each
         // case expects that mode to survive.
         fs::permissions(other, fs::perms::owner_read | fs::perms::owner_write);
         fs::create_symlink(other, p);
       },
       false},
      {"a link to a private settings file",
       [](const fs::path& p, const fs::path& other) {
         // This target holds settings lines, so the link is followed: after the toggle it must
         // hold music-muted=yes and still keep key-quit=X.
         std::ofstream(other) << "key-quit=X\nmusic-muted=no\n";
         fs::permissions(other, fs::perms::owner_read | fs::perms::owner_write);
         fs::create_symlink(other, p);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installed in;
    in.Level("share/Levels", 1, lvl::kWhite);
    const fs::path settings = in.t / "home/.config/glinto/Settings.txt", other = in.t / "elsewhere.txt";
    fs::create_directories(settings.parent_path());
    c.make(settings, other);
    // Reads a whole regular file and gives an empty string for anything else, such as the pipe or
    // a missing path, so the pipe is never opened.
    auto bytes = [](const fs::path& p) {
      std::string out;
      if (fs::is_regular_file(p)) {
        std::ifstream f(p, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      }
      return out;
    };
    const std::string before = bytes(settings), otherBefore = bytes(other);
    // symlink_status does not follow links, so the type recorded is that of the link or pipe
    // itself, and the check after the toggle proves it was not replaced by a regular file.
    const fs::file_type type = fs::symlink_status(settings).type();
    ToggleMusicMute(in.Start());
    EXPECT_EQ(fs::symlink_status(settings).type(), type);
    if (c.followed) {
      EXPECT_NE(bytes(other).find("music-muted=yes"), std::string::npos);
      EXPECT_NE(bytes(other).find("key-quit=X"), std::string::npos);
    } else {
      EXPECT_EQ(bytes(settings), before);
      EXPECT_EQ(bytes(other), otherBefore);
    }
    if (fs::exists(other)) {
      EXPECT_EQ(fs::status(other).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // Only Settings.txt may remain in the config folder, so no temporary or backup file is left
    // beside it.
    for (const auto& e : fs::directory_iterator(settings.parent_path()))
      EXPECT_EQ(e.path().filename(), "Settings.txt") << "a file was left beside it";
  }
}

// problems counts the lines that were dropped; a dropped line leaves the other lines in effect.
TEST(Settings, EachLineItCannotUseIsLeftOutAlone) {
  struct Case {
    std::string text;
    std::size_t problems;
    bool muted;
  };
  // The first two cases feed UpdateSettings output for each mute state back to the parser, which
  // must read the same state with no problems; "\r\n" endings are accepted, while "music-muted=1",
  // a bare key, binary bytes, an unknown "volume" and "level-set=../x" each count one problem.
  const Case cases[] = {
      {UpdateSettings("", {true, "", false, {}}), 0, true}, {UpdateSettings("", {false, "", false, {}}), 0, false},
      {"", 0, false},                            {"music-muted=yes\r\n", 0, true},
      {"music-muted=1\n", 1, false},             {"volume=3\nmusic-muted=yes\n", 1, true},
      {std::string("\0\1", 2), 1, false},        {"music-muted\n", 1, false},
      {"level-set=../x\nmusic-muted=yes\n", 1, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const Settings s = ParseSettings(c.text, problems);
    EXPECT_EQ(problems.size(), c.problems) << c.text;
    EXPECT_EQ(s.musicMuted, c.muted) << c.text;
  }
}

}  // namespace
}  // namespace glinto
