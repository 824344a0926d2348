/*
 * Tests how the program decides where to read its data and where to write the player's files. Env
 * turns a map into the lookup function the layout code takes, so each case sets exactly the
 * variables it needs and leaves the real environment alone. XdgFolder cases check the base-folder
 * fallbacks and the reasons returned. FindLayout cases check that an install is taken only when
 * the data folder the build names is found from the program folder (or is given), and that the
 * program otherwise runs in place. MakeFolders cases check creation, the mode of new folders and
 * the reasons given on failure.
 */
#include "platform/files/layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using glinto::testing::TempFolder;

// The returned function owns its copy of the map, so the c_str pointers it hands out stay valid
// while it lives; a name not in the map gives nullptr, as an unset variable would.
files::Environment Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(Layout, XdgFoldersFollowTheRules) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string folder, why;
  };
  // An empty or relative XDG_DATA_HOME falls back to HOME plus the suffix; trailing slashes are
  // dropped, so "/home/ann/" gives "/home/ann/.local/share"; an empty HOME counts as unset, and a
  // relative HOME gives no folder and quotes the value in the reason.
  const Case cases[] = {
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share", ""},
      {{{"HOME", "/home/ann/"}, {"XDG_DATA_HOME", ""}}, "/home/ann/.local/share", ""},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "relative/data"}}, "/home/ann/.local/share", ""},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/srv/data/"}}, "/srv/data", ""},
      {{{"XDG_DATA_HOME", "/srv/data"}}, "/srv/data", ""},  // HOME is needed only as the fallback
      {{}, "", "HOME is not set"},
      {{{"HOME", ""}}, "", "HOME is not set"},
      {{{"HOME", "home"}}, "", "HOME is not an absolute path ('home')"},
  };
  for (const Case& c : cases) {
    std::string why;
    // `why` is new for each case, so an expected empty reason proves nothing was written to it.
    EXPECT_EQ(files::XdgFolder(Env(c.env), "XDG_DATA_HOME", "/.local/share", why), c.folder);
    EXPECT_EQ(why, c.why);
  }
}

TEST(Layout, TheWayToRunFollowsWhereTheDataIs) {
  TempFolder t;
  fs::create_directories(t / "inplace/Levels");
  fs::create_directories(t / "prefix/bin");
  fs::create_directories(t / "prefix/share/glinto/Levels");
  fs::create_directories(t / "lonely");
  const auto env = Env({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}});

  // Taken from the program folder: from prefix/bin, "../share/glinto" reaches prefix/share/glinto.
  const std::string data = "../share/glinto";  // the default install
  // Run in place, data, userData and config all point to the program folder itself.
  const files::Layout inPlace = files::FindLayout(t / "inplace", "", env, data);
  EXPECT_FALSE(inPlace.installed);
  EXPECT_EQ(inPlace.data, t / "inplace");
  EXPECT_EQ(inPlace.userData, t / "inplace");
  EXPECT_EQ(inPlace.config, t / "inplace");

  // The trailing slash on bin still finds the same data folder; XDG_CONFIG_HOME "/cfg" gives
  // config "/cfg/glinto", while userData falls back to HOME.
  const files::Layout installed = files::FindLayout(t / "prefix/bin/", "", env, data);
  EXPECT_TRUE(installed.installed);
  EXPECT_EQ(installed.data, t / "prefix/share/glinto");
  EXPECT_EQ(installed.userData, "/home/ann/.local/share/glinto");
  EXPECT_EQ(installed.config, "/cfg/glinto");

  // Nothing found: run in place, so the missing Levels is reported as always.
  const files::Layout lonely = files::FindLayout(t / "lonely", "", env, data);
  EXPECT_FALSE(lonely.installed);
  EXPECT_EQ(lonely.data, t / "lonely");

  // --data reads elsewhere, and writes still go to the player's folders.
  const files::Layout given = files::FindLayout(t / "inplace", t / "prefix/share/glinto", env, data);
  EXPECT_TRUE(given.installed);
  EXPECT_EQ(given.data, t / "prefix/share/glinto");
  EXPECT_EQ(given.userData, "/home/ann/.local/share/glinto");

  // With no environment the layout still counts as installed; the player's folders stay empty and
  // userProblem holds the reason.
  const files::Layout homeless = files::FindLayout(t / "prefix/bin", "", Env({}), data);
  EXPECT_TRUE(homeless.installed);
  EXPECT_EQ(homeless.userData, "");
  EXPECT_EQ(homeless.config, "");
  EXPECT_EQ(homeless.userProblem, "HOME is not set");
}

// An install may put the programs and the data elsewhere (a packager's
// games/ and share/games/, or an absolute data folder): the program looks
// where its build was told the data goes, and only there.
TEST(Layout, InstalledDataIsWhereTheInstallPutIt) {
  TempFolder t;
  fs::create_directories(t / "usr/games");
  fs::create_directories(t / "usr/share/games/glinto/Levels");
  fs::create_directories(t / "opt/glinto-data/Levels");
  const auto env = Env({{"HOME", "/home/ann"}});

  // Only the data folder the build names is tried: "../share/games/glinto" from usr/games, or an
  // absolute path used as it is.
  const files::Layout games = files::FindLayout(t / "usr/games", "", env, "../share/games/glinto");
  EXPECT_TRUE(games.installed);
  EXPECT_EQ(games.data, t / "usr/share/games/glinto");

  const files::Layout absolute = files::FindLayout(t / "usr/games", "", env, t / "opt/glinto-data");
  EXPECT_TRUE(absolute.installed);
  EXPECT_EQ(absolute.data, t / "opt/glinto-data");

  // The default place holds nothing here: run in place, not a guess.
  const files::Layout elsewhere = files::FindLayout(t / "usr/games", "", env, "../share/glinto");
  EXPECT_FALSE(elsewhere.installed);
  EXPECT_EQ(elsewhere.data, t / "usr/games");
}

TEST(Layout, FoldersAreMadeWholeOrNotAtAll) {
  TempFolder t;
  std::string why;
  // Every missing level is made, the middle one with owner-only permissions, and a second call on
  // the existing path also succeeds.
  ASSERT_TRUE(files::MakeFolders(t / "a/b/c", why)) << why;
  EXPECT_TRUE(fs::is_directory(t / "a/b/c"));
  EXPECT_EQ(fs::status(t / "a/b").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(files::MakeFolders(t / "a/b/c", why));  // already there

  { std::ofstream(t / "file") << "x"; }
  // A regular file in the path stops creation with the reason "not a directory".
  EXPECT_FALSE(files::MakeFolders(t / "file/sub", why));
  EXPECT_EQ(why, "not a directory");

  if (::geteuid() != 0) {  // root writes anywhere
    // Mode 0555 takes write away from everyone, so making ro/x fails with "permission denied";
    // mode 0755 is put back afterwards.
    fs::create_directories(t / "ro");
    ::chmod((t / "ro").c_str(), 0555);
    EXPECT_FALSE(files::MakeFolders(t / "ro/x/y", why));
    EXPECT_EQ(why, "permission denied");
    ::chmod((t / "ro").c_str(), 0755);
  }
}

}  // namespace
