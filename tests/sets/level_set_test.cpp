// set.txt, the judging of a set's folder, and the game's side: the set's
// levels, its last level and its own high-score table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/dialogs/set_chooser.h"
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/scores/hiscores.h"
#include "game/sets/level_set.h"
#include "game/sets/proofs.h"
#include "game/state/level_sets.h"
#include "game/state/settings.h"
#include "game/shell/shell.h"
#include "tests/support/game_fixture.h"

namespace glinto {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Each case is parsed on its own. An accepted text must give the expected title. A refused one
// need only hold the expected words somewhere in its reason, so the rest of a reason's wording can
// change without breaking the test.
TEST(SetText, TheRulesOfTheFile) {
  struct Case {
    std::string text;
    bool ok;
    std::string title;  // when ok; else a word of the reason
  };
  // The limit counts characters, not bytes: this title passes at 42 bytes, while the case that
  // adds one 'x' (41 characters) is refused.
  const std::string forty = std::string(38, 'x') + "\xC3\xA9\xC3\xA9";  // 40 characters, 42 bytes
  // The accepted cases show that a byte-order mark, CRLF line ends, comments, blank lines, unknown
  // keys and level keys such as Level100 or Level00 do not make the file fail.
  const Case cases[] = {
      {"Title=Castle\n", true, "Castle"},
      {"\xEF\xBB\xBFTitle=Castle\r\nAuthor=Me\r\n", true, "Castle"},
      {"# a comment\n\nTitle=Castle\nColour=blue\n", true, "Castle"},
      {"Title=" + forty + "\n", true, forty},
      {"Title=" + forty + "x\n", false, "longer than 40"},
      {"Author=Me\n", false, "no Title"},
      {"Title=   \n", false, "no Title"},
      {"Title=A\nTitle=B\n", false, "given twice"},
      {"Title=A\njust words\n", false, "no '='"},
      {std::string("Title=A\0B\n", 10), false, "NUL"},
      {"Title=A\tB\n", false, "U+0009"},
      {"Title=A\xC2\x85\n", false, "U+0085"},
      {"Title=A\xE2\x80\xAE" "B\n", false, "bidirectional"},
      {"Title=A\xE2\x81\xA6" "B\n", false, "bidirectional"},
      {"Title=\xC3\n", false, "not UTF-8"},
      {"Title=\xC0\xAF\n", false, "not UTF-8"},
      {"Title=A\nDescription=" + std::string(501, 'd') + "\n", false, "Description is longer than 500"},
      {"Title=A\nLevel100=x\nLevel00=y\n", true, "A"},
      // Translations follow their key's rules.
      {"Title=A\nTitle[de]=B\nLevel01[pt_BR]=C\nTitle[sr@latin]=D\n", true, "A"},
      {"Title=A\nTitle[de]=" + forty + "x\n", false, "Title[de] is longer than 40"},
      {"Title=A\nTitle[de]=B\nTitle[de]=C\n", false, "given twice"},
      {"Title=A\nTitle[]=B\nTitle[DE]=C\nTitle[de-AT]=D\n", true, "A"},  // no language: unknown keys, kept
  };
  for (const Case& c : cases) {
    sets::SetText t;
    std::string why;
    EXPECT_EQ(sets::ParseSetText(c.text, t, why), c.ok) << c.text << ": " << why;
    // For an accepted text the title field is the expected title; for a refused one the same field
    // holds a fragment that `why` must contain.
    if (c.ok) EXPECT_EQ(t.title, c.title);
    else EXPECT_NE(why.find(c.title), std::string::npos) << why;
  }
  sets::SetText t;
  std::string why;
  ASSERT_TRUE(sets::ParseSetText("Title=T\nLevel02=Second\nColour=blue\n", t, why));
  // A level title is stored at the number written after "Level", so Level02 lands at index 2.
  EXPECT_EQ(t.levelTitles[2], "Second");
  // Colour is not a key the parser knows, so it is kept in `other` as a key and value pair, with
  // the key first.
  ASSERT_EQ(t.other.size(), 1u);
  EXPECT_EQ(t.other[0].first, "Colour");
  // What the build writes for the shipped set reads back the same.
  sets::SetText again;
  // Formatting and then parsing again must keep the level titles and the unknown keys. The count
  // passed is the highest level the text names, 2 here.
  ASSERT_TRUE(sets::ParseSetText(sets::FormatSetText(t, 2), again, why)) << why;
  EXPECT_EQ(again.levelTitles[2], "Second");
  EXPECT_EQ(again.other, t.other);
}

// A player reads set.txt in the language of the messages: the translation
// where there is one, then the language without its country, else the value.
TEST(SetText, TranslationsForThePlayersLanguage) {
  // One text, shared by every case below, holds translations for several keys, including an empty
  // Description[de].
  sets::SetText t;
  std::string why;
  ASSERT_TRUE(sets::ParseSetText("Title=Walls\nTitle[de]=Mauern\nTitle[pt_BR]=Muros\nAuthor=Ann\n"
                                 "Author[fr]=Anne\nLevel02=Gate\nLevel02[de]=Tor\nLevel03=Moat\nDescription[de]=\n"
                                 "Description=Round\n",
                                 t, why))
      << why;
  struct Case {
    const char* language;
    const char* title;
    const char* author;
    const char* level2;
    const char* level3;
  };
  // As a trace, de_AT has no Title[de_AT], so it falls back to Title[de] and gets Mauern. pt finds
  // no Title[pt] and does not borrow pt_BR, so it gets Walls.
  const Case cases[] = {
      {"", "Walls", "Ann", "Gate", "Moat"},        {"de", "Mauern", "Ann", "Tor", "Moat"},
      {"de_AT", "Mauern", "Ann", "Tor", "Moat"},   {"fr", "Walls", "Anne", "Gate", "Moat"},
      {"pt_BR", "Muros", "Ann", "Gate", "Moat"},   {"pt", "Walls", "Ann", "Gate", "Moat"},
      {"es", "Walls", "Ann", "Gate", "Moat"},
  };
  for (const Case& c : cases) {
    const sets::SetText shown = sets::Translated(t, c.language);
    EXPECT_EQ(shown.title, c.title) << c.language;
    EXPECT_EQ(shown.author, c.author) << c.language;
    EXPECT_EQ(shown.levelTitles[2], c.level2) << c.language;
    EXPECT_EQ(shown.levelTitles[3], c.level3) << c.language;
    EXPECT_EQ(shown.description, "Round") << c.language << ": an empty translation is none";
  }
  // The editor rewrites the file with every translation in it.
  sets::SetText again;
  // The rewrite must keep Level02[de]; otherwise the German level title would fall back to Gate.
  ASSERT_TRUE(sets::ParseSetText(sets::FormatSetText(t, 3), again, why)) << why;
  EXPECT_EQ(sets::Translated(again, "de").levelTitles[2], "Tor");
  EXPECT_EQ(again.title, "Walls");
}

// The shipped set's set.txt, as the build writes it, names every level in
// each language the game is translated into.
TEST(SetText, TheShippedSetIsTranslated) {
  // If the file cannot be opened, the iterator range is empty and `bytes` is an empty string for
  // the parse below.
  std::ifstream in(std::string(GLINTO_BIN_DIR) + "/Levels/set.txt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  sets::SetText t;
  std::string why;
  ASSERT_TRUE(sets::ParseSetText(bytes, t, why)) << why;
  for (const char* language : {"de", "fr", "es"}) {
    const sets::SetText shown = sets::Translated(t, language);
    EXPECT_NE(shown.description, t.description) << language;
    EXPECT_NE(shown.author, t.author) << language;
    // The shipped set has 45 levels, the same count LastLevel gives for it in the game test
    // further on. Every one of them needs a title in each language.
    for (int n = 1; n <= 45; ++n) EXPECT_FALSE(shown.levelTitles[std::size_t(n)].empty()) << language << " " << n;
    int translated = 0;
    // Adding a bool to an int counts it as 0 or 1. The bound of 40 allows up to five titles that
    // read the same in both languages.
    for (int n = 1; n <= 45; ++n) translated += shown.levelTitles[std::size_t(n)] != t.levelTitles[std::size_t(n)];
    EXPECT_GE(translated, 40) << language;  // a few names are the same words
  }
}

// The temporary stream is closed at the end of the statement, so the file is complete before any
// later line reads it. Binary mode writes the bytes unchanged.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// This builds an 86-byte level whose byte 9 is `code`. The default 1 passes, and 16 in that byte
// is refused below as cell 2, 2.
std::string LevelBytes(std::uint8_t code = 1) {
  std::string b(86, '\0');
  b[9] = char(code);
  b[80] = 104;
  b[82] = 98;
  return b;
}

// Each case becomes a folder of the same name, and each result is found by name. The good set's
// LEV02.DAT carries four extra bytes and still counts as a level. A folder name that begins with a
// dash is refused even when its files are good.
TEST(SetFolder, DamagedSetsSayWhy) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string problem;  // empty: playable
    int levels;
  };
  const std::string text = "Title=T\n";
  const Case cases[] = {
      {"good", {{"set.txt", text}, {"LEV01.DAT", LevelBytes()}, {"LEV02.DAT", LevelBytes() + "tail"}}, "", 2},
      {"notext", {{"LEV01.DAT", LevelBytes()}}, "no set.txt", 0},
      {"nofirst", {{"set.txt", text}, {"LEV02.DAT", LevelBytes()}}, "no LEV01.DAT", 0},
      {"gap", {{"set.txt", text}, {"LEV01.DAT", LevelBytes()}, {"LEV03.DAT", LevelBytes()}},
       "a gap in the numbers: LEV02.DAT is missing before LEV03.DAT", 0},
      {"short", {{"set.txt", text}, {"LEV01.DAT", LevelBytes().substr(0, 85)}}, "LEV01.DAT is not a level: 85 of 86 bytes", 0},
      {"code16", {{"set.txt", text}, {"LEV01.DAT", LevelBytes(16)}}, "LEV01.DAT is damaged: cell 2, 2 holds code 16", 0},
      {"badtext", {{"set.txt", "Title=A\x1b[31m\n"}, {"LEV01.DAT", LevelBytes()}}, "U+001B", 0},
      // Two zero-width spaces and a no-break space: a title that shows nothing.
      {"invisible", {{"set.txt", "Title=\xE2\x80\x8B\xE2\x80\x8B\xC2\xA0\n"}, {"LEV01.DAT", LevelBytes()}}, "no Title", 0},
      {"-dash", {{"set.txt", text}, {"LEV01.DAT", LevelBytes()}}, "not a set name", 0},
  };
  TempFolder t;
  for (const Case& c : cases) {
    const std::string dir = t / c.name;
    fs::create_directories(dir);
    for (const auto& [file, bytes] : c.files) WriteBytes(dir + "/" + file, bytes);
  }
  // This folder must not be listed as a set. The size check confirms it: nine case folders give
  // exactly nine sets.
  fs::create_directories(t / ".partial-1-abc");
  const std::vector<sets::LevelSet> found = sets::ScanSets(t.path());
  ASSERT_EQ(found.size(), std::size(cases)) << "the unpacking folder is not a set";
  for (const Case& c : cases) {
    // The lookup is by name, so the test does not depend on the order ScanSets returns.
    const auto it = std::find_if(found.begin(), found.end(), [&](const sets::LevelSet& s) { return s.name == c.name; });
    ASSERT_NE(it, found.end()) << c.name;
    if (c.problem.empty()) {
      EXPECT_TRUE(it->Playable()) << c.name << ": " << it->problem;
      // The level count is checked only for playable sets.
      EXPECT_EQ(it->levels, c.levels);
    } else {
      EXPECT_FALSE(it->Playable()) << c.name;
      EXPECT_NE(it->problem.find(c.problem), std::string::npos) << c.name << ": " << it->problem;
    }
  }
}

// Names are accepted up to 40 characters and refused at 41. A leading dash, a space, a slash, a
// dot, an empty name or a non-ASCII letter is refused.
TEST(SetFolder, NamesFromTheirFolders) {
  for (const char* good : {"castle", "Castle_2", "a-b", "x"}) EXPECT_TRUE(sets::ValidName(good)) << good;
  for (const char* bad : {"", "-x", "a b", "a/b", "..", "caf\xC3\xA9", "a.b"}) EXPECT_FALSE(sets::ValidName(bad)) << bad;
  EXPECT_FALSE(sets::ValidName(std::string(41, 'a')));
  EXPECT_TRUE(sets::ValidName(std::string(40, 'a')));
}

// A set of two levels in the player's Sets folder, chosen: its files are
// played, level 2 is followed by level 1, and its scores go to its own table.
TEST(GameWithSet, PlaysItsLevelsAndKeepsItsOwnTable) {
  // The '1' in row 1, column 3 is what Grid(3, 1) reads later. The set's level 2 fills its top row
  // with 5s, so cell 0, 0 tells which file was loaded.
  testing::GameFixture f;
  const char* const rows[10] = {"........", "...1....", "........", "........", "........",
                                "........", "........", "........", "........", "........"};
  f.WriteLevel(1, testing::LevelFromRows(rows, 104, 98, -1));
  const std::string dir = f.folder / "Sets/duo";
  fs::create_directories(dir);
  WriteBytes(dir + "/set.txt", "Title=Duo\nLevel02=Second\n");
  const char* const two[10] = {"55555555", "........", "........", "........", "........",
                               "........", "........", "........", "........", "........"};
  for (int n : {1, 2}) {
    const auto bytes = lvl::Encode(testing::LevelFromRows(n == 1 ? rows : two, 104, 98, -1));
    WriteBytes(dir + "/" + lvl::LevelFileName(n), std::string(bytes.begin(), bytes.end()));
  }
  Game& g = f.Start();
  // These three bytes stand as the shipped set's table, so the test can check afterwards that they
  // were left untouched.
  WriteBytes(g.UserPath("HiScores.DAT"), "\x01\x02\x03");

  // Choosing the set switches the last level, the score file name and the level titles together.
  ASSERT_TRUE(ChooseSetByName(g, "duo"));
  EXPECT_EQ(LastLevel(g), 2);
  EXPECT_EQ(HiScoresFileName(g), "HiScores-duo.DAT");
  EXPECT_EQ(g.set.LevelTitle(2), "Second");
  lvl::LevelRecord rec;
  ASSERT_TRUE(LoadLevel(g, 2, rec));
  EXPECT_EQ(rec.Cell(0, 0), 5) << "level 2 came from the set's folder";

  // A game: level 1 of the set, and after its last level the first again.
  f.host.SetHeld(ui::Key::Down, true);
  Command_Click(g, 1);
  RunFlow(g);
  // The '1' at column 3, row 1 and an empty cell 0, 0 show that level 1 is in play rather than
  // level 2.
  EXPECT_EQ(g.s.game.p.Grid(3, 1), 1);
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 0);
  // Level 2 is started directly, so the end of the last level can be reached without playing
  // through level 1.
  g.s.game.p.Level = 2;
  StartLevel(g, 2);
  EXPECT_EQ(g.s.game.p.Grid(0, 0), 5);
  // The level's end, as a clear begins it: the tally, then the next level.
  g.s.game.phase = rules::Phase::Waiting;
  g.s.game.after = rules::After::Tally;
  // A wait that is already due lets the next RunFlow go straight to the tally and the level after
  // it.
  g.s.game.WaitUntil = g.host.Ticks();
  RunFlow(g);
  EXPECT_EQ(g.s.game.p.Level, 1) << "after level 2 of 2 comes level 1";
  EXPECT_EQ(g.s.game.p.Grid(3, 1), 1);
  EXPECT_EQ(g.s.Mode, 2);

  g.s.game.p.Level = 2;
  // The entry names level 2, and SaveHiScores must write it to the set's own file.
  g.s.HiScoreTable[7] = HiScoreEntry{"ZZ", 2, 99};
  ASSERT_TRUE(SaveHiScores(g));
  EXPECT_TRUE(fs::is_regular_file(g.UserPath("HiScores-duo.DAT")));
  std::ifstream in(g.UserPath("HiScores.DAT"), std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "\x01\x02\x03") << "the shipped set's table was touched";

  // A set that has gone: the shipped levels, quietly.
  EXPECT_FALSE(ChooseSetByName(g, "gone"));
  EXPECT_TRUE(g.set.shipped);
  EXPECT_EQ(LastLevel(g), 45);
  EXPECT_EQ(HiScoresFileName(g), "HiScores.DAT");
}

// Problems are reported by line, counting from 1 and including the comment line. A later valid
// music-muted line wins over the bad one before it.
TEST(SettingsFile, KeepsEveryLineItDoesNotOwn) {
  std::vector<std::string> problems;
  const std::string old = "# mine\nvolume=3\nmusic-muted=perhaps\nlevel-set=castle\nmusic-muted=yes\n";
  const Settings s = ParseSettings(old, problems);
  EXPECT_TRUE(s.musicMuted) << "the good line after the bad one still counts";
  EXPECT_EQ(s.levelSet, "castle");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "line 2 is not understood");
  EXPECT_EQ(problems[1], "line 3 is not understood");

  Settings now;
  now.musicMuted = false;
  now.levelSet = "duo";
  // Lines the settings do not own stay where they were. Owned lines are rewritten with the new
  // values, and colour-marks, which was absent, is added at the end.
  EXPECT_EQ(UpdateSettings(old, now), "# mine\nvolume=3\nmusic-muted=no\nlevel-set=duo\ncolour-marks=no\n");
  // An empty file gets a heading comment before the owned keys.
  EXPECT_EQ(UpdateSettings("", now),
            "# Glinto remembers these between runs.\nmusic-muted=no\nlevel-set=duo\ncolour-marks=no\n");
  problems.clear();
  // What UpdateSettings writes must parse back to the same settings, with no problems.
  EXPECT_EQ(ParseSettings(UpdateSettings("", now), problems), now);
  EXPECT_TRUE(problems.empty());
}

TEST(Proofs, SummaryAndCacheByContentAndRules) {
  using P = sets::Proof;
  // The summary is "proven" only when every verdict is proven, and one Unknown anywhere gives
  // "being checked". A single kind of failure is counted against the total; mixed failures are
  // counted separately, without the total.
  EXPECT_EQ(sets::ProofSummary({P::Proven, P::Proven}), "proven");
  EXPECT_EQ(sets::ProofSummary({P::Proven, P::NotDecided, P::NotDecided}), "2 of 3 not proven");
  // Proven impossible is said so.
  EXPECT_EQ(sets::ProofSummary({P::NotCompletable, P::NotCompletable}), "2 of 2 impossible");
  EXPECT_EQ(sets::ProofSummary({P::Proven, P::NotDecided, P::NotCompletable}), "1 impossible, 1 not proven");
  EXPECT_EQ(sets::ProofSummary({P::NotCompletable, P::NotDecided, P::NotCompletable, P::NotDecided, P::NotDecided}),
            "2 impossible, 3 not proven");
  EXPECT_EQ(sets::ProofSummary({P::Proven, P::Unknown}), "being checked");

  TempFolder t;
  sets::LevelBytes a{}, b{};
  // A change of one byte must give a different key.
  b[0] = 1;
  EXPECT_EQ(sets::LevelKey(a), "36e85b8ca5cc07b01ad98462a7f8afd1794a65455dc33ea47adcb9f50dfe5207");  // SHA-256 of 86 zero bytes
  EXPECT_NE(sets::LevelKey(a), sets::LevelKey(b));
  {
    // This scope closes the first cache before the file is appended to. The fresh cache below must
    // then read both its own stored line and the lines appended by others.
    sets::ProofCache c(t / "Proofs.txt");
    c.Load();
    ASSERT_TRUE(c.Store(sets::LevelKey(a), P::Proven));
  }
  // Another program's verdict meanwhile, and one under other rules.
  std::ofstream(t / "Proofs.txt", std::ios::app) << sets::kRulesVersion << " " << sets::LevelKey(b) << " not-decided\n"
                                                  << (sets::kRulesVersion + 1) << " " << std::string(64, 'f') << " proven\n";
  sets::ProofCache c(t / "Proofs.txt");
  c.Load();
  EXPECT_EQ(c.Find(sets::LevelKey(a)), P::Proven);
  EXPECT_EQ(c.Find(sets::LevelKey(b)), P::NotDecided);
  // Each line begins with a rules version, and Load keeps only lines written under kRulesVersion.
  EXPECT_EQ(c.Find(std::string(64, 'f')), P::Unknown) << "a verdict under other rules counts for nothing";
}

// The set chooser: the shipped set first, a damaged set listed with its
// reason and never chosen, OK choosing (and remembering) the marked set,
// Cancel keeping the one played.
TEST(SetChooserForm, ListsChoosesAndRefusesTheDamaged) {
  testing::GameFixture f;
  const char* const rows[10] = {"........", "...1....", "........", "........", "........",
                                "........", "........", "........", "........", "........"};
  f.WriteLevel(1, testing::LevelFromRows(rows, 104, 98, -1));
  const auto bytes = lvl::Encode(testing::LevelFromRows(rows, 104, 98, -1));
  // alpha has LEV01.DAT, while broken has only LEV02.DAT, so broken is listed as damaged with the
  // reason "no LEV01.DAT".
  for (const char* name : {"alpha", "broken"}) {
    fs::create_directories(f.folder / (std::string("Sets/") + name));
    WriteBytes(f.folder / (std::string("Sets/") + name + "/set.txt"), std::string("Title=") + name + "\nAuthor=Me\n");
    WriteBytes(f.folder / (std::string("Sets/") + name + (name[0] == 'a' ? "/LEV01.DAT" : "/LEV02.DAT")),
               std::string(bytes.begin(), bytes.end()));
  }
  Game& g = f.Start();
  SetChooser c(g);
  c.Form_Load();
  ASSERT_EQ(c.Sets().size(), 3u);
  EXPECT_TRUE(c.Sets()[0].shipped);
  EXPECT_EQ(c.Selected(), 0) << "the set played is marked";
  EXPECT_EQ(c.Sets()[2].name, "broken");
  EXPECT_EQ(c.Sets()[2].problem, "no LEV01.DAT");

  // End marks the last row. As the messages below show, Command_Click(0) acts as OK and is refused
  // for a damaged set, while Command_Click(1) is Cancel.
  c.Form_KeyDown(ui::Key::End, 0);
  EXPECT_EQ(c.Selected(), 2);
  EXPECT_NE(c.tDetails.caption.find("cannot be played: no LEV01.DAT"), std::string::npos) << c.tDetails.caption;
  c.Command_Click(0);
  EXPECT_TRUE(g.set.shipped) << "a damaged set cannot be chosen";

  // Up marks alpha, but Cancel still leaves the shipped set in play.
  c.Form_KeyDown(ui::Key::Up, 0);
  c.Command_Click(1);
  EXPECT_TRUE(g.set.shipped) << "Cancel keeps the set played";

  // After a reload, row 1 is alpha. Enter chooses it and writes it to Settings.txt.
  c.Form_Load();
  c.Select(1);
  c.Form_KeyDown(ui::Key::Enter, 0);
  EXPECT_EQ(g.set.name, "alpha");
  std::ifstream in(f.folder / "Settings.txt");
  const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("level-set=alpha\n"), std::string::npos) << settings;
}

// Two sets of one title: each row names its folder too; a title of its own
// stands alone.
TEST(SetChooserForm, SetsOfOneTitleShowTheirFolders) {
  testing::GameFixture f;
  const char* const rows[10] = {"........", "...1....", "........", "........", "........",
                                "........", "........", "........", "........", "........"};
  f.WriteLevel(1, testing::LevelFromRows(rows, 104, 98, -1));
  const auto bytes = lvl::Encode(testing::LevelFromRows(rows, 104, 98, -1));
  // castle and castle-2 share a title and moat does not, so only the first two rows must add their
  // folder names.
  for (auto [name, title] : {std::pair{"castle", "Castle"}, {"castle-2", "Castle"}, {"moat", "Moat"}}) {
    const fs::path set = fs::path(f.folder.path()) / "Sets" / name;
    fs::create_directories(set);
    WriteBytes((set / "set.txt").string(), std::string("Title=") + title + "\n");
    WriteBytes((set / "LEV01.DAT").string(), std::string(bytes.begin(), bytes.end()));
  }
  Game& g = f.Start();
  SetChooser c(g);
  c.Form_Load();
  ASSERT_EQ(c.Sets().size(), 4u);
  std::vector<std::string> shown;
  // Row 0 is the shipped set, so the titles are read from rows 1 to 3.
  for (int i = 1; i < 4; ++i) shown.push_back(c.RowTitle(i));
  EXPECT_EQ(shown, (std::vector<std::string>{"Castle (folder castle)", "Castle (folder castle-2)", "Moat"}));
}

}  // namespace
}  // namespace glinto
