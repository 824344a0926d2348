/*
 * Tests the high-score table: where a new score goes within its speed group, the code-page
 * conversion of names, the table's byte layout, and loading and saving its file. Each game test
 * uses a GameFixture with its own folder, whose Start loads the table from HiScores.DAT there. The
 * saving tests check that a refused or failed save leaves the file, any link target and the folder
 * as they were. They force failures with a mounted tmpfs, a lowered file-size limit and
 * permissions. Tests that need root, or that root would defeat, skip themselves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "game/scores/cp1252.h"
#include "game/scores/hiscores.h"
#include "tests/scores/scores_support.h"
#include "tests/support/game_fixture.h"

namespace glinto::testing {
namespace {

namespace fs = std::filesystem;

// ---- InsertHiScore ------------------------------------------------------------

TEST(InsertHiScore, PlacesTheScoreInItsSpeedsGroupOnly) {
  // One insertion: the speed, the three scores in its group before, the score inserted, the
  // position InsertHiScore must return (0 for none) and the order of the group afterwards.
  struct Case {
    const char* what;
    int speed;
    std::int32_t group[3];  // scores of the speed's three entries before
    std::int32_t score;
    int pos;
    const char* after;  // the group afterwards: 'N' the new entry, 'a'..'c' the old ones
  };
  // For example, with {900, 500, 500} and a score of 600, the new entry goes second at position 8
  // and the last 500 drops out, giving "aNb".
  const Case cases[] = {
      {"free table takes the first entry", 13, {0, 0, 0}, 100, 7, "Nab"},
      {"0 never enters, not even a free table", 13, {0, 0, 0}, 0, 0, "abc"},
      {"equal to the last does not qualify", 13, {900, 500, 500}, 500, 0, "abc"},
      {"goes below equal scores, above lower ones", 13, {900, 500, 500}, 600, 8, "aNb"},
      {"beats all", 13, {900, 500, 500}, 1000, 7, "Nab"},
      {"beats only the last", 13, {900, 500, 400}, 450, 9, "abN"},
      {"Super speed group", 5, {900, 500, 500}, 1000, 1, "Nab"},
      {"Fast speed group", 9, {900, 500, 500}, 600, 5, "aNb"},
      {"Slow speed group", 17, {900, 500, 400}, 450, 12, "abN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    Game& g = f.Make();
    HiScoreTable& t = g.s.HiScoreTable;
    // Every other group holds scores far above, which must not move.
    for (int n = 1; n <= 12; ++n) t[n] = {"o" + std::to_string(n), std::int16_t(n), 100000 + n};
    // Judging by the positions these cases expect, the group starts at entry 7 for speed 13, 1 for
    // speed 5, 4 for speed 9 and 10 for speed 17.
    const int a = FirstEntryOfSpeed(c.speed);
    const HiScoreEntry old[3] = {{"a", 1, c.group[0]}, {"b", 2, c.group[1]}, {"c", 3, c.group[2]}};
    for (int i = 0; i < 3; ++i) t[a + i] = old[i];
    const HiScoreTable before = t;
    g.s.SpeedDelay = std::int16_t(c.speed);
    // The new entry must carry this level and an empty name.
    g.s.game.p.Level = 9;

    EXPECT_EQ(InsertHiScore(g, c.score), c.pos);
    for (int i = 0; i < 3; ++i) {
      const char k = c.after[i];
      const HiScoreEntry want = k == 'N' ? HiScoreEntry{"", 9, c.score} : old[k - 'a'];
      EXPECT_EQ(t[a + i], want) << "entry " << a + i;
    }
    for (int n = 1; n <= 12; ++n)
      if (n < a || n > a + 2) {
        EXPECT_EQ(t[n], before[n]) << "entry " << n;
      }
  }
}

// ---- The code page ------------------------------------------------------------

TEST(Cp1252, EveryByteSurvivesTheTripThroughText) {
  std::string all;
  // All 256 bytes, including those the code page leaves without a character, must come back
  // unchanged from UTF-8.
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);

  struct Case {
    std::uint8_t byte;
    const char* utf8;
  };
  // 0x81 and 0x9D map to the C1 control code points of the same value, while 0x80, 0x8A and 0x9F
  // map to other characters.
  const Case cases[] = {{0x41, "A"},          {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8A, "\u0160"},
                        {0x9D, "\u009D"},     {0x9F, "\u0178"}, {0xA0, "\u00A0"}, {0xE9, "\u00E9"},
                        {0xFF, "\u00FF"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, char(c.byte))), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(1, char(c.byte))) << int(c.byte);
  }
  // Characters outside the code page, and C1 controls it maps elsewhere.
  EXPECT_EQ(Utf8ToCp1252("\u0436\u0080\u4E2D"), "???");
  // Cp1252Holds answers for a single code point, so the name check can reject a character before
  // it is typed.
  EXPECT_FALSE(Cp1252Holds(U'\u0436'));
  EXPECT_TRUE(Cp1252Holds(U'\u20AC'));
}

// ---- Encoding and decoding ----------------------------------------------------

TEST(HiScoresFile, EncodesTheLayoutAndDecodesItBack) {
  // Entries 1, 2 and 7 are filled, so entries 3 to 6 and 8 to 12 must come out as 4 and then 5
  // free entries.
  HiScoreTable t;
  t[1] = {"Ann", 7, 1230};
  t[2] = {"\u00E9\u20AC", -1, -2};
  t[7] = {"Bo", 45, 123456};
  // Names are stored as code-page bytes, which is why the second entry's name is written as the
  // two bytes "\xE9\x80".
  const Bytes want = EntryBytes("Ann", 7, 1230) + EntryBytes("\xE9\x80", -1, -2) + FreeEntries(4) +
                     EntryBytes("Bo", 45, 123456) + FreeEntries(5);
  EXPECT_EQ(EncodeHiScores(t), want);
  EXPECT_EQ(DecodeHiScores(want), t);
  // An all-free table is 96 zero bytes, so a free entry takes 8 bytes and a named entry 8 plus its
  // name.
  EXPECT_EQ(EncodeHiScores(HiScoreTable{}), Bytes(96, 0));
  // A name the code page cannot hold keeps its length, with '?' for what is missing.
  t[1].name = "\u0436a";
  EXPECT_EQ(DecodeHiScores(EncodeHiScores(t))[1].name, "?a");
}

// Decoding keeps every entry read in full and drops a cut entry along with everything after it;
// bytes past twelve entries are ignored.
TEST(HiScoresFile, DamagedBytesGiveTheEntriesReadCompletely) {
  const Bytes ann = EntryBytes("Ann", 7, 1230);
  Bytes twelve;
  HiScoreTable full;
  for (int n = 1; n <= 12; ++n) {
    // Names of n % 4 letters make entries of 8 to 11 bytes, so the cuts below land in every part
    // of an entry.
    const std::string name(std::size_t(n % 4), char('a' + n));
    twelve = twelve + EntryBytes(name, std::int16_t(n), 10 * n);
    full[n] = {name, std::int16_t(n), 10 * n};
  }
  HiScoreTable annOnly;
  annOnly[1] = {"Ann", 7, 1230};

  struct Case {
    const char* what;
    Bytes bytes;
    HiScoreTable want;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"one byte", {3}, {}},
      {"cut inside the score", Bytes(ann.begin(), ann.end() - 1), {}},
      {"second entry cut inside its name", ann + Bytes{5, 0, 'B', 'o'}, annOnly},
      {"name length 65535", Bytes{0xFF, 0xFF, 'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"name length 65535 after a good entry", ann + Bytes{0xFF, 0xFF} + Bytes(300, 7), annOnly},
      {"trailing garbage after twelve entries", twelve + Bytes(50, 0xEE), full},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHiScores(c.bytes), c.want) << c.what;

  // Every cut of a whole file keeps exactly the entries before the cut.
  std::size_t end = 0;
  int complete = 0;
  // `end` is where entry complete + 1 would begin, and the loop moves it past each entry that fits
  // in `cut` bytes. Entry 1 has a one-letter name and takes 9 bytes, so cuts 0 to 8 expect no
  // entries and cut 9 expects entry 1.
  for (std::size_t cut = 0; cut <= twelve.size(); ++cut) {
    while (complete < 12 && end + 8 + std::size_t((complete + 1) % 4) <= cut) {
      end += 8 + std::size_t((complete + 1) % 4);
      ++complete;
    }
    const HiScoreTable got = DecodeHiScores(Bytes(twelve.begin(), twelve.begin() + std::ptrdiff_t(cut)));
    for (int n = 1; n <= 12; ++n)
      ASSERT_EQ(got[n], n <= complete ? full[n] : HiScoreEntry{}) << "cut " << cut << ", entry " << n;
  }
}

// ---- Loading ------------------------------------------------------------------

TEST(LoadHiScores, FirstRunCreatesAnEmptyFileAndShowsFreeEntries) {
  // With no file present, Start creates an empty HiScores.DAT and leaves every entry free.
  GameFixture f;
  Game& g = f.Start();
  EXPECT_EQ(g.s.HiScoreTable, HiScoreTable{});
  ASSERT_TRUE(fs::is_regular_file(f.folder / "HiScores.DAT"));
  EXPECT_EQ(fs::file_size(f.folder / "HiScores.DAT"), 0u);
}

TEST(LoadHiScores, ReadsTheFileAndSurvivesWhatIsNotOne) {
  {
    GameFixture f;
    // Six free entries put the written entry at position 7. The three trailing bytes are too few
    // for an entry and are dropped, and the game's HiScore shows this entry's score.
    WriteBytes(f.folder / "HiScores.DAT", FreeEntries(6) + EntryBytes("\xE9\x80", 3, 4321) + Bytes{1, 2, 3});
    Game& g = f.Start();
    EXPECT_EQ(g.s.HiScoreTable[7], (HiScoreEntry{"\u00E9\u20AC", 3, 4321}));
    EXPECT_EQ(g.s.game.p.HiScore, 4321);
  }
  {
    GameFixture f;
    // A folder in the table's place reads as no table and is left where it is.
    fs::create_directory(f.folder / "HiScores.DAT");
    Game& g = f.Start();
    EXPECT_EQ(g.s.HiScoreTable, HiScoreTable{});
    EXPECT_TRUE(fs::is_directory(f.folder / "HiScores.DAT"));
  }
  {
    GameFixture f;
    // A named pipe with no writer stands in the table's place; loading must still give a free
    // table.
    ASSERT_EQ(::mkfifo((f.folder / "HiScores.DAT").c_str(), 0600), 0);
    Game& g = f.Start();  // returns: nobody writes into the pipe
    EXPECT_EQ(g.s.HiScoreTable, HiScoreTable{});
  }
}

TEST(LoadHiScores, RemovesTheTemporaryFilesOfSavesThatDied) {
  GameFixture f;
  // A child that exits at once leaves, once it is reaped, a pid that no process holds, so a
  // temporary file named with it belongs to a save that died.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its pid now names no process
  const std::string dead = "HiScores.DAT.tmp-" + std::to_string(child) + "-0";
  const std::string alive = "HiScores.DAT.tmp-1-3";  // init lives on
  // A name with no pid after "tmp-" must be kept as well.
  for (const std::string& n : {dead, alive, std::string("HiScores.DAT.tmp-notes")}) WriteBytes(f.folder / n, Bytes{1});
  f.Start();
  EXPECT_FALSE(fs::exists(f.folder / dead));
  EXPECT_TRUE(fs::exists(f.folder / alive));
  EXPECT_TRUE(fs::exists(f.folder / "HiScores.DAT.tmp-notes"));
}

// ---- Saving -------------------------------------------------------------------

TEST(SaveHiScores, ReplacesTheFileWithExactlyTheTable) {
  GameFixture f;
  Game& g = f.Start();
  const std::string path = f.folder / "HiScores.DAT";
  // An old table with longer names and bytes behind it.
  const Bytes old = EntryBytes("LongName", 1, 999) + FreeEntries(11) + Bytes(40, 0xAB);
  WriteBytes(path, old);
  // Owner read and write only; the replaced file must keep exactly these permissions.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  LoadHiScores(g);
  // The folder's names are taken after loading, so the check below can show that the save left no
  // temporary file.
  const auto before = FolderNames(f.folder.path());

  // Renaming entry 1 keeps its level and score, and entry 10 is filled from free.
  g.s.HiScoreTable[1].name = "Al";
  g.s.HiScoreTable[10] = {"\u00E9", 2, 50};
  std::string why;
  ASSERT_TRUE(SaveHiScores(g, why)) << why;
  // The longer old name and the 40 trailing bytes are gone: the file holds just the twelve
  // entries.
  const Bytes want = EntryBytes("Al", 1, 999) + FreeEntries(8) + EntryBytes("\xE9", 2, 50) + FreeEntries(2);
  EXPECT_EQ(ReadBytes(path), want);
  EXPECT_EQ(FolderNames(f.folder.path()), before) << "no temporary file is left";
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const HiScoreTable saved = g.s.HiScoreTable;
  LoadHiScores(g);
  EXPECT_EQ(g.s.HiScoreTable, saved);
}

// Saving through a symbolic link writes into the link's target, keeps the link, and leaves nothing
// but the target in the target's folder.
TEST(SaveHiScores, ThroughALinkTheTableGoesWhereItPoints) {
  GameFixture f;
  Game& g = f.Start();
  fs::create_directory(f.folder / "shared");
  fs::remove(f.folder / "HiScores.DAT");
  fs::create_symlink(f.folder / "shared/table.dat", f.folder / "HiScores.DAT");
  WriteBytes(f.folder / "shared/table.dat", FreeEntries(12));
  g.s.HiScoreTable[4] = {"Cy", 5, 77};
  ASSERT_TRUE(SaveHiScores(g));
  EXPECT_TRUE(fs::is_symlink(f.folder / "HiScores.DAT"));
  EXPECT_EQ(ReadBytes(f.folder / "shared/table.dat"), FreeEntries(3) + EntryBytes("Cy", 5, 77) + FreeEntries(8));
  EXPECT_EQ(FolderNames(f.folder / "shared"), std::vector<std::string>{"table.dat"});
}

// A link to something that is no table (a text file, a device, nothing) is
// never replaced by one: the save is refused and the target kept as it was.
TEST(SaveHiScores, ThroughALinkNothingButATableIsReplaced) {
  struct Case {
    const char* what;
    std::string target;  // empty: the path of a file the case writes
    Bytes bytes;         // what that file holds
  };
  const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
  // Twelve free entries and one byte more: a table with something after it must also count as no
  // table.
  Bytes longer = FreeEntries(12);
  longer.push_back('x');
  const Case cases[] = {
      {"a text file", "", Bytes(text.begin(), text.end())},
      {"a table with something after it", "", longer},
      {"a device", "/dev/null", {}},
      {"nothing", "/nonexistent/glinto-table", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    Game& g = f.Start();
    const fs::path target = c.target.empty() ? fs::path(f.folder / "other.txt") : fs::path(c.target);
    if (c.target.empty()) WriteBytes(target, c.bytes);
    fs::remove(f.folder / "HiScores.DAT");
    fs::create_symlink(target, f.folder / "HiScores.DAT");
    g.s.HiScoreTable[4] = {"Cy", 5, 77};
    std::string why;
    EXPECT_FALSE(SaveHiScores(g, why));
    // The reason begins with the file's name followed by a space.
    EXPECT_EQ(why.rfind("HiScores.DAT ", 0), 0u) << why;
    EXPECT_TRUE(fs::is_symlink(f.folder / "HiScores.DAT"));
    if (c.target.empty()) {
      EXPECT_EQ(ReadBytes(target), c.bytes);
    }
    if (c.target == "/dev/null") {
      EXPECT_TRUE(fs::is_character_file(target));
    }
  }
}

// A disk about full is said before the name is typed, not after: the table
// might still fit, the game's recording and its link would not. A small
// file system of its own is mounted over the game's folder (root only).
TEST(HiScoresCanBeSaved, ADiskAboutFullIsSaidBeforeTheName) {
  // Runs once with room and once with the disk nearly full; only the full run must report the lack
  // of space.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "empty");
    GameFixture f;
    Game& g = f.Start();
    // The small size leaves little room, and the filler below then takes all of it.
    if (::mount("tmpfs", f.folder.path().c_str(), "tmpfs", 0, full ? "size=256k" : "size=8m") != 0)
      GTEST_SKIP() << "cannot mount a file system here (not root)";
    if (full) {
      const std::string filler = f.folder / "filler";
      const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string block(4096, 'x');
      // Writes blocks until the file system refuses, so no free blocks remain.
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    std::string why;
    EXPECT_EQ(HiScoresCanBeSaved(g, why), !full) << why;
    if (full) {
      EXPECT_EQ(why, "no space left on device");
    }
    ::umount(f.folder.path().c_str());
  }
}

// Makes every write past `bytes` fail as on a full disk, for this process.
class FileSizeLimit {
 public:
  // Lowers the soft file-size limit for the whole process. SIGXFSZ is ignored, so a write past the
  // limit fails with "file too large" instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // Restores the limit and the previous handler, so later tests write without a limit.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST(SaveHiScores, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  const Bytes old = EntryBytes("Old", 4, 800) + FreeEntries(11);
  struct Case {
    const char* what;
    const char* why;
    // Prepares the folder; returns the path to save to.
    std::string (*setUp)(TempFolder& folder, const Bytes& old);
  };
  // Each setUp builds one failure: a folder with the table's name, a path inside a missing folder,
  // and an existing table whose replacement the size limit cuts off at 20 bytes.
  const Case cases[] = {
      {"the table's name is taken by a folder", "is a directory",
       [](TempFolder& d, const Bytes&) {
         fs::create_directory(d / "HiScores.DAT");
         return d / "HiScores.DAT";
       }},
      {"the folder is gone", "no such file or directory",
       [](TempFolder& d, const Bytes&) { return d / "gone/HiScores.DAT"; }},
      {"the disk fills up halfway", "file too large",
       [](TempFolder& d, const Bytes& o) {
         WriteBytes(d / "HiScores.DAT", o);
         return d / "HiScores.DAT";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = c.setUp(folder, old);
    const auto before = FolderNames(folder.path());
    // Old bytes exist only where the path is a regular file; the first two cases have none to
    // keep.
    const Bytes oldBytes = fs::is_regular_file(path) ? ReadBytes(path) : Bytes{};
    HiScoreTable t;
    t[1] = {"New", 9, 9000};
    const HiScoreTable mine = t;
    std::string why;
    bool saved;
    {
      // Only the last case needs it; the others fail before writing anything.
      FileSizeLimit limit(std::string(c.why) == "file too large" ? 20 : RLIM_INFINITY);
      saved = WriteHiScoresFile(path, t, why);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(FolderNames(folder.path()), before);
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadBytes(path), oldBytes);
    }
    // A failed write must leave the table it was given unchanged.
    EXPECT_EQ(t, mine);
  }
}

TEST(SaveHiScores, AReadOnlyTableIsNotReplaced) {
  // Root ignores file permissions, so the refusal cannot happen when running as root.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  GameFixture f;
  Game& g = f.Start();
  const std::string path = f.folder / "HiScores.DAT";
  // Start created the table file empty; once it is read-only, it must still be empty after the
  // refused save.
  fs::permissions(path, fs::perms::owner_read);
  g.s.HiScoreTable[1] = {"Ann", 1, 10};
  std::string why;
  EXPECT_FALSE(SaveHiScores(g, why));
  EXPECT_EQ(why, "permission denied");
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_EQ(g.s.HiScoreTable[1].name, "Ann");
}

}  // namespace
}  // namespace glinto::testing
