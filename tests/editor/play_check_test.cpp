// Play and Check: the game started on the edit area, the level checker run
// on it in the background, and how lblMsg fits what they say.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "platform/headless/test_host.h"
#include "tests/editor/editor_fixture.h"

namespace edtest {
namespace {

using ui::Key;
using ui::MouseButton;
namespace L = ed::layout;

class EditorRuns : public EditorTest {
 protected:
  // Pumps with the virtual clock running until `done` holds; the thread or
  // process behind it runs in real time, so the limit is generous.
  template <class F>
  bool PumpUntil(F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      host.now += 100;
      ui.Pump();
    }
    return true;
  }
  void LoadLevel(const lvl::LevelRecord& level) {
    WriteLevel("LEV01.DAT", level);
    Start();
    form->picturesFolder = GLINTO_PICTURES_DIR;
    // The verdicts, not the speed, are tested here: the machine may be busy
    // or the build instrumented.
    form->checkSeconds = 100;
    SelectEntry(0);
    ClickCommand(L::kLoad);
  }
};

// ---- Check ------------------------------------------------------------------------

struct CheckCase {
  const char* name;
  lvl::LevelRecord level;
  const char* message;  // the verdict's beginning
  bool trail;
};

TEST_F(EditorRuns, CheckSaysWhetherTheLevelCanBeClearedAndDrawsTheWay) {
  // Cell (3, 8) lies under the ball's column; a white brick in (0, 0) is
  // walled in by stone and the playfield's edges.
  const CheckCase cases[] = {
      {"a gem under the ball", MakeLevel(104, 50, 1, {{3 + 8 * 8, lvl::kGem}}), "Can be cleared: ", true},
      // The brick falls in the first tick: the search must stop at that clear.
      {"a white brick the ball starts on top of", MakeLevel(96, 74, 1, {{2 + 8 * 4, lvl::kWhite}}),
       "Can be cleared: ", true},
      {"nothing to clear", MakeLevel(104, 50, 1, {{3 + 8 * 8, lvl::kIndestructible}}),
       "Cannot be cleared: no colour brick and no gem", false},
      {"a walled-in brick",
       MakeLevel(104, 50, 1, {{0, lvl::kWhite}, {1, lvl::kIndestructible}, {8, lvl::kIndestructible},
                              {9, lvl::kIndestructible}}),
       "Cannot be cleared", false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    LoadLevel(c.level);
    PressKey(Key::K, ui::kCtrl);
    ASSERT_TRUE(PumpUntil([&] { return !form->Checking(); }));
    EXPECT_EQ(form->lblMsg.caption.rfind(c.message, 0), 0u) << form->lblMsg.caption;
    EXPECT_EQ(form->TrailShown(), c.trail);
    EXPECT_FALSE(form->Unsaved());
    if (!c.trail) continue;
    // The trail starts at the ball, drawn thin over the level.
    const auto& t = form->TrailPixels();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), std::make_pair(c.level.start.x + 5, c.level.start.y + 5));
    const auto& colours = form->TrailColours();
    std::map<std::pair<int, int>, px::Colour> drawn;  // the last colour drawn at each pixel
    for (std::size_t i = 0; i < t.size(); ++i) drawn[t[i]] = colours[i];
    for (auto [p, colour] : drawn) ASSERT_EQ(EditPixel(p.first, p.second), std::int32_t(colour));
    // It reads from its start to its end: cyan there, a ring round the
    // ball; pink at the end, with a cross.
    EXPECT_EQ(colours.front(), L::kTrailStart);
    const int sx = t.front().first, sy = t.front().second;
    if (sx >= L::kTrailRing) {
      EXPECT_EQ(EditPixel(sx - L::kTrailRing, sy), std::int32_t(L::kTrailStart));
    }
    const auto endAt = std::find(colours.begin(), colours.end(), L::kTrailEnd);
    ASSERT_NE(endAt, colours.end());
    const auto [ex, ey] = t[std::size_t(endAt - colours.begin())];
    EXPECT_EQ(EditPixel(ex, ey), std::int32_t(L::kTrailEnd));
    if (c.level.start.x != 104) continue;
    // This one ends at the gem.
    EXPECT_EQ(t.back().first / 32, 3);
    EXPECT_GE(t.back().second, 16 * 8 - 12);
    // The hover frame passing over it leaves it whole.
    MoveTo(L::kEditScreen.x + 110, L::kEditScreen.y + 70);
    MoveTo(L::kEditScreen.x + 10, L::kEditScreen.y + 10);
    EXPECT_EQ(EditPixel(t[10].first, t[10].second), std::int32_t(colours[10]));
    // Ctrl+K hides it, and the picture is the level's again.
    PressKey(Key::K, ui::kCtrl);
    EXPECT_FALSE(form->TrailShown());
    EXPECT_FALSE(form->Checking());
    EXPECT_EQ(EditPixel(t[10].first, t[10].second), std::int32_t(px::kBlack));
    // An edit hides a shown trail too.
    PressKey(Key::K, ui::kCtrl);
    ASSERT_TRUE(PumpUntil([&] { return !form->Checking(); }));
    ASSERT_TRUE(form->TrailShown());
    ClickEdit(250, 5);
    EXPECT_FALSE(form->TrailShown());
  }
}

TEST_F(EditorRuns, CheckShowsProgressAndAnEditCancelsIt) {
  LoadLevel(MakeLevel(104, 50, 1, {{0, lvl::kWhite}, {1, lvl::kIndestructible}, {8, lvl::kIndestructible},
                                   {9, lvl::kIndestructible}}));
  form->checkSeconds = 30;
  ClickCommand(L::kCheck);
  EXPECT_TRUE(form->Checking());
  EXPECT_EQ(form->lblMsg.caption.rfind("Checking", 0), 0u);
  ClickEdit(250, 150);  // paints a brick: the check no longer belongs to the level
  EXPECT_FALSE(form->Checking());
  EXPECT_EQ(form->lblMsg.caption, "Check cancelled: the level changed");
  // Nothing arrives later from the stopped search.
  for (int i = 0; i < 5; ++i) {
    host.now += 100;
    ui.Pump();
  }
  EXPECT_EQ(form->lblMsg.caption, "Check cancelled: the level changed");
  EXPECT_FALSE(form->TrailShown());
}

// A verdict speaks of the level it was given: any change of the edit area
// replaces it with a message that says it no longer holds.
TEST_F(EditorRuns, AVerdictOnScreenGivesWayWhenTheLevelChanges) {
  struct Change {
    const char* name;
    std::function<void()> before;  // made before the check
    std::function<void()> change;
  };
  const Change changes[] = {
      {"a brick painted", {}, [this] { ClickEdit(250, 5); }},
      {"a brick erased", [this] { ClickEdit(250, 5); }, [this] { ClickEdit(250, 5, MouseButton::Right); }},
      {"the ball dragged", {}, [this] { form->EditScreen_DragDrop(form->Ball, 200, 20); }},
      {"the ball nudged", {}, [this] { PressKey(Key::Left, ui::kShift); }},
      {"the direction turned", {}, [this] { form->BallDir_Click(); }},
      {"Clear", {}, [this] { ClickCommand(L::kClear); }},
      {"undo", [this] { ClickEdit(250, 5); }, [this] { PressKey(Key::Z, ui::kCtrl); }},
      {"redo",
       [this] {
         ClickEdit(250, 5);
         PressKey(Key::Z, ui::kCtrl);
       },
       [this] { PressKey(Key::Y, ui::kCtrl); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    form.reset();
    LoadLevel(MakeLevel(104, 50, 1, {{3 + 8 * 8, lvl::kGem}}));
    if (c.before) c.before();
    PressKey(Key::K, ui::kCtrl);
    ASSERT_TRUE(PumpUntil([&] { return !form->Checking(); }));
    ASSERT_EQ(form->lblMsg.caption.rfind("Can be cleared: ", 0), 0u) << form->lblMsg.caption;
    ASSERT_TRUE(form->VerdictShown());
    // Painting a cell with what it holds already changes nothing.
    ClickEdit(5, 5, MouseButton::Right);
    EXPECT_TRUE(form->VerdictShown());
    c.change();
    EXPECT_EQ(form->lblMsg.caption, "Check no longer holds: the level changed");
    EXPECT_FALSE(form->VerdictShown());
    EXPECT_FALSE(form->TrailShown());
  }
}

// A cell code above 15 is named on select and on Load; Check gives the
// game's verdict on it; Save keeps it while the cell is left alone.
TEST_F(EditorRuns, ACodeThatIsNoBrickIsNamedAndTheGameRefusesIt) {
  const lvl::LevelRecord damaged = MakeLevel(104, 50, 1, {{3 + 8 * 8, lvl::kGem}, {3 + 8 * 4, 200}, {7 + 8 * 9, 16}});
  WriteLevel("LEV01.DAT", damaged);
  WriteLevel("LEV02.DAT", MakeLevel(104, 50, 1, {{3 + 8 * 8, lvl::kGem}}));
  LoadLevel(damaged);
  const std::string cell = "cell 4, 5 holds code 200, which is no brick (and 1 more)";
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT loaded: " + cell);
  SelectEntry(1);
  EXPECT_EQ(form->lblMsg.caption, "LEV02.DAT selected");
  SelectEntry(0);
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT selected: " + cell);
  // The cell is crossed out in the edit area.
  EXPECT_EQ(EditPixel(32 * 3 + 1, 16 * 4 + 1), std::int32_t(L::kPressedRed));
  EXPECT_EQ(EditPixel(32 * 3 + 16, 16 * 4 + 2), std::int32_t(BrickColour(lvl::kIndestructible)));
  EXPECT_EQ(EditPixel(32 * 4 + 1, 16 * 4 + 1), std::int32_t(px::kBlack));

  PressKey(Key::K, ui::kCtrl);
  ASSERT_TRUE(PumpUntil([&] { return !form->Checking(); }));
  EXPECT_EQ(form->lblMsg.caption, "The game refuses it as damaged: cell 4, 5 holds code 200, which is no brick");
  EXPECT_FALSE(form->TrailShown());

  // The game itself, where the build has it: it refuses the file too.
  const fs::path game = fs::path(GLINTO_PICTURES_DIR).parent_path() / "Glinto";
  if (fs::exists(game)) {
    form->gamePath = game.string();
    PressKey(Key::P, ui::kCtrl);
    ASSERT_TRUE(PumpUntil([&] { return !form->Playing(); }));
    const std::string& m = form->lblMsg.caption;
    EXPECT_EQ(m.rfind("Game: Glinto: ", 0), 0u) << m;
    EXPECT_NE(m.find(" is damaged: cell 4, 5 holds code 200, which is no brick"), std::string::npos) << m;
  }

  // Painting over the other cell and saving keeps the untouched one.
  ClickBrick(lvl::kWhite);
  ClickEdit(32 * 7 + 5, 16 * 9 + 5);
  ClickCommand(L::kSave);
  lvl::LevelRecord saved = damaged;
  saved.SetCell(7, 9, lvl::kWhite);
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(saved));
  EXPECT_EQ(form->lblMsg.caption, "LEV01.DAT saved");
}

TEST_F(EditorRuns, CheckAndPlayRefuseABallOnABrickAsSaveDoes) {
  LoadLevel(MakeLevel(104, 50, 1, {{3 + 8 * 3, lvl::kGem}}));
  for (int command : {L::kCheck, L::kPlay}) {
    form->lblMsg.caption.clear();
    ClickCommand(command);
    EXPECT_EQ(form->lblMsg.caption, "Incorrect ball position: brick at column 4, row 4");
    EXPECT_FALSE(form->Checking());
    EXPECT_FALSE(form->Playing());
  }
}

TEST(CheckWords, TheAnswerCountsTicksAndSaysThePaceInWords) {
  const struct {
    int ticks, pace;
    const char* text;
  } cases[] = {
      {1, 8, "1 tick, each key held at least 8 ticks"},
      {34, 12, "34 ticks, each key held at least 12 ticks"},
      {2, 1, "2 ticks, keys may change at every tick"},
  };
  for (const auto& c : cases) EXPECT_EQ(ed::ClearedText(c.ticks, c.pace), c.text);
  EXPECT_EQ(ed::TrailColour(0), L::kTrailStart);
  EXPECT_EQ(ed::TrailColour(1), L::kTrailEnd);
  EXPECT_NE(ed::TrailColour(0.5), L::kTrailStart);
}

// The second search, at any pace, goes on counting from where the first
// one stopped: the counter a level maker watches never falls.
TEST(CheckProgress, ThePositionsCounterNeverFallsBetweenTheTwoSearches) {
  const lvl::LevelRecord walled = MakeLevel(104, 50, 1, {{0, lvl::kWhite}, {1, lvl::kIndestructible},
                                                         {8, lvl::kIndestructible}, {9, lvl::kIndestructible}});
  std::vector<std::size_t> seen;
  std::vector<double> seconds;
  const ed::CheckVerdict v = ed::CheckJob::Run(walled, GLINTO_PICTURES_DIR, 30, nullptr,
                                               [&](std::size_t states, double s) {
                                                 seen.push_back(states);
                                                 seconds.push_back(s);
                                               });
  ASSERT_EQ(v.kind, ed::CheckVerdict::Kind::NotClearable) << "both searches ran";
  ASSERT_GE(seen.size(), 2u);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]) << "report " << i;
    EXPECT_GE(seconds[i], seconds[i - 1]) << "report " << i;
  }
}

TEST_F(EditorRuns, CheckGivesUpPastItsTimeLimit) {
  // The walled-in brick needs the whole search to prove, over every way
  // the six open ones may go; there is no time for it.
  LoadLevel(MakeLevel(104, 50, 1, {{0, lvl::kWhite}, {1, lvl::kIndestructible}, {8, lvl::kIndestructible},
                                   {9, lvl::kIndestructible}, {15, lvl::kWhite}, {19, lvl::kWhite},
                                   {37, lvl::kWhite}, {50, lvl::kWhite}, {62, lvl::kWhite}, {68, lvl::kWhite}}));
  form->checkSeconds = 0.02;
  ClickCommand(L::kCheck);
  ASSERT_TRUE(PumpUntil([&] { return !form->Checking(); }));
  EXPECT_EQ(form->lblMsg.caption, "Not decided in 0.02 s");
}

// ---- Play -------------------------------------------------------------------------

class EditorPlay : public EditorRuns {
 protected:
  // A stand-in for the game: records what it was given and behaves as
  // `body` says.
  void MakeGame(const std::string& body) {
    game = folder + "/game";
    std::ofstream(game) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" > '" << folder << "/args'\n"
                        << "for f; do :; done; cp \"$f\" '" << folder << "/played.dat'\n"
                        << body << "\n";
    ::chmod(game.c_str(), 0755);
    form->gamePath = game;
  }
  std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::string game;
};

TEST_F(EditorPlay, PlayStartsTheGameOnTheEditAreaAndTidiesUp) {
  const std::string tmp = folder + "/tmp";
  fs::create_directory(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  LoadLevel(MakeLevel(8, 2, 1, {{5, lvl::kGem}}));
  ClickEdit(40, 150);              // a brick painted and not saved
  form->EditScreen_DragDrop(form->Ball, 100, 50);
  MakeGame("while [ ! -e '" + folder + "/go' ]; do sleep 0.05; done; exit 0");
  // The editor in the top left corner of a wide screen: the game goes right
  // of it, told the number of the selected LEV01.DAT (it has no title).
  host.place = {{0, 0, 733, 387}, 0, 0, 0, 0, {0, 0, 1920, 1080}, true};
  PressKey(Key::P, ui::kCtrl);
  ::unsetenv("TMPDIR");
  ASSERT_TRUE(form->Playing());
  EXPECT_EQ(form->lblMsg.caption, "The game is running");
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(folder + "/played.dat"); }));
  // The temporary level is in the user's temporary folder while the game runs.
  std::vector<fs::path> temps;
  for (const auto& e : fs::directory_iterator(tmp)) temps.push_back(e.path());
  ASSERT_EQ(temps.size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(temps[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A second Play says so and starts nothing.
  ClickCommand(L::kPlay);
  EXPECT_EQ(form->lblMsg.caption, "The game is already running");

  std::ofstream(folder + "/go") << "";
  ASSERT_TRUE(PumpUntil([&] { return !form->Playing(); }));
  EXPECT_EQ(form->lblMsg.caption, "Back from the game");
  EXPECT_EQ(Slurp(folder + "/args"), "--scale\n1\n--position\n733,0\n--level-number\n1\n--practice\n" + temps[0].string() + "\n");
  Bytes played;
  {
    std::ifstream f(folder + "/played.dat", std::ios::binary);
    played.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(played, LevelBytes(MakeLevel(104, 50, 1, {{5, lvl::kGem}, {1 + 8 * 9, lvl::kWhite}})));
  EXPECT_FALSE(fs::exists(temps[0]));
  // Saved nothing, changed nothing.
  EXPECT_EQ(ReadFile("LEV01.DAT"), LevelBytes(MakeLevel(8, 2, 1, {{5, lvl::kGem}})));
  EXPECT_TRUE(form->Unsaved());
}

// The game a stand-in: it notes its process id, then waits; with `stubborn`
// it ignores the request to close.
std::string WaitingGame(const std::string& folder, bool stubborn) {
  return std::string(stubborn ? "trap '' TERM; " : "") + "echo $$ > '" + folder + "/pid'; exec sleep 600";
}

bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

pid_t ReadPid(const std::string& path) {
  std::ifstream f(path);
  pid_t pid = -1;
  f >> pid;
  return pid;
}

// Ending the editor, by Exit or by its window going with the program, ends
// its game at once, or after a grace time if it will not close; the game's
// level file goes with it.
TEST_F(EditorPlay, EndingTheEditorEndsItsGameAndRemovesItsFile) {
  const std::string tmp = folder + "/tmp";
  fs::create_directory(tmp);
  struct Case {
    const char* name;
    bool stubborn;
    bool byExit;
  };
  for (const Case& c : {Case{"Exit", false, true}, Case{"the window destroyed", false, false},
                        Case{"a game that ignores the request", true, false}}) {
    SCOPED_TRACE(c.name);
    fs::remove(folder + "/pid");
    form.reset();
    ::setenv("TMPDIR", tmp.c_str(), 1);
    LoadLevel(MakeLevel(8, 2, 1, {{5, lvl::kGem}}));
    MakeGame(WaitingGame(folder, c.stubborn));
    PressKey(Key::P, ui::kCtrl);
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(form->Playing());
    ASSERT_TRUE(PumpUntil([&] { return ReadPid(folder + "/pid") > 0; }));
    const pid_t pid = ReadPid(folder + "/pid");
    ASSERT_FALSE(fs::is_empty(tmp));
    const auto t0 = std::chrono::steady_clock::now();
    if (c.byExit) {
      ClickCommand(L::kExit);
      EXPECT_FALSE(form->Running());
    } else {
      form.reset();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(Gone(pid)) << "the game runs on";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the level file stays";
    if (c.stubborn) {
      EXPECT_GE(took, 2.5) << "the game had its grace time";
    }
  }
}

// The editor killed outright can clean up nothing itself: its game still
// ends, and the level file goes.
TEST_F(EditorPlay, AKilledEditorStillEndsItsGame) {
  const std::string tmp = folder + "/tmp";
  fs::create_directory(tmp);
  Start();
  MakeGame(WaitingGame(folder, false));
  const pid_t editor = ::fork();
  ASSERT_GE(editor, 0);
  if (editor == 0) {
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ed::GameRun run;
    std::string problem;
    if (!run.Start(game, MakeLevel(8, 2, 1, {{5, lvl::kGem}}), problem)) ::_exit(1);
    for (int i = 0; i < 6000 && ReadPid(folder + "/pid") <= 0; ++i) ::usleep(10000);
    ::kill(::getpid(), SIGKILL);
  }
  int st = 0;
  ASSERT_EQ(::waitpid(editor, &st, 0), editor);
  ASSERT_TRUE(WIFSIGNALED(st)) << "the stand-in editor did not start its game";
  const pid_t pid = ReadPid(folder + "/pid");
  ASSERT_GT(pid, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((!Gone(pid) || !fs::is_empty(tmp)) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(Gone(pid)) << "the game runs on";
  EXPECT_TRUE(fs::is_empty(tmp)) << "the level file stays";
}

struct FailCase {
  const char* name;
  std::string body;
  std::string message;  // "" : compare with the shortened path case below
};

TEST_F(EditorPlay, AGameThatFailsIsReportedInLblMsg) {
  LoadLevel(MakeLevel(8, 2, 1, {{5, lvl::kGem}}));
  const FailCase cases[] = {
      {"a message and a status", "echo 'starting' >&2; echo 'Glinto: no sound' >&2; exit 1", "Game: Glinto: no sound"},
      {"a status alone", "exit 3", "The game stopped with status 3"},
      {"killed", "kill -9 $$", "The game stopped"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame(c.body);
    ClickCommand(L::kPlay);
    ASSERT_TRUE(PumpUntil([&] { return !form->Playing(); }));
    EXPECT_EQ(form->lblMsg.caption, c.message);
  }
  // A message naming the temporary file: the path may give way, the reason never.
  MakeGame("for f; do :; done; echo \"Glinto: $f is not a level: 12 of 86 bytes\" >&2; exit 1");
  ClickCommand(L::kPlay);
  ASSERT_TRUE(PumpUntil([&] { return !form->Playing(); }));
  const std::string& m = form->lblMsg.caption;
  EXPECT_EQ(m.rfind("Game: Glinto: ", 0), 0u) << m;
  EXPECT_NE(m.find(" is not a level: 12 of 86 bytes"), std::string::npos) << m;

  form->gamePath = folder + "/no-such-game";
  ClickCommand(L::kPlay);
  EXPECT_EQ(form->lblMsg.caption, "Play: the game program is not beside the editor");
  form->gamePath = "game";  // never looked up in PATH
  ClickCommand(L::kPlay);
  EXPECT_EQ(form->lblMsg.caption, "Play: the game program is not beside the editor");
}

// ---- fitting messages into lblMsg ---------------------------------------------------

TEST(EditorMessages, ALongNameGivesWayInItsMiddleAndTheReasonStaysWhole) {
  // Block fonts: 6 pixels a character bold, 5 narrow.
  const ui::BlockFont bold(px::FontSpec{px::FontFace::Sans, 7.5, true});
  const ui::BlockFont narrow(px::FontSpec{px::FontFace::Sans, 6.5, false});
  ASSERT_EQ(bold.Advance(), 6);
  ASSERT_EQ(narrow.Advance(), 5);
  struct Case {
    std::string name, after;
    int width;
    std::string text;
    bool narrow;
    int lines;
  };
  const Case cases[] = {
      {"LEV01.DAT", " saved", 90, "LEV01.DAT saved", false, 1},
      {"LEV01.DAT", " saved", 75, "LEV01.DAT saved", true, 1},
      {"LEV01.DAT", " could not be saved: is a directory", 120,
       "LEV01.DAT could not be saved: is a directory", true, 2},
      {"A_VERY_LONG_NAME_OF_A_LEVEL.DAT", " is damaged: 1 of 86 bytes", 130,
       "A_VERY_LONG_N\u2026_A_LEVEL.DAT is damaged: 1 of 86 bytes", true, 2},
  };
  for (const Case& c : cases) {
    const ed::FittedMessage m = ed::FitMessage(bold, narrow, c.width, "", c.name, c.after);
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.narrow, c.narrow) << c.text;
    EXPECT_EQ(m.lines, c.lines) << c.text;
    EXPECT_LE(ed::LinesNeeded(m.narrow ? narrow : bold, m.text, c.width), m.lines);
  }
}

}  // namespace
}  // namespace edtest
