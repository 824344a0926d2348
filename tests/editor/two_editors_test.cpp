// Two editors on one set, one moving levels and the other saving, on a disk
// whose every sync takes 20 ms, as a hard disk's does: every save reported
// is in the set afterwards, at the place its level moved to. A move builds
// the renumbered set beside the old one and swaps the two; a level written
// into the old one meanwhile went away with it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "editor/document.h"
#include "rules/level_file.h"
#include "game/sets/set_edit.h"

namespace {

// The slow disk, for the threads that set it: each fsync waits 20 ms first.
thread_local bool slowDisk = false;
std::atomic<int> slowSyncs{0};

}  // namespace

// Every fsync of this program comes here: the program's own definition is
// found before the C library's, for the editor's code linked into it too.
extern "C" int fsync(int fd) {
  if (slowDisk) {
    ++slowSyncs;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return int(::syscall(SYS_fsync, fd));
}

namespace edtest {
namespace {

namespace fs = std::filesystem;

std::string LevelOf(int tag, int mark = 0) {
  lvl::LevelRecord l;
  l.cells[79] = std::uint8_t(tag);
  l.cells[0] = std::uint8_t(mark);
  l.start = {120, 74, 1};
  const auto b = lvl::Encode(l);
  return std::string(b.begin(), b.end());
}

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return "<none>";
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// One editor's document and what it said.
struct Editor {
  std::string said;
  std::vector<std::string> asked;
  std::unique_ptr<ed::Document> doc;
};

class TwoEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/glinto-two-editors-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "Levels");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Set() const { return root / "Sets" / "s"; }
  void MakeSet(int levels) {
    fs::remove_all(Set());
    fs::create_directories(Set());
    std::ofstream(Set() / "set.txt") << "Title=S\n";
    for (int n = 1; n <= levels; ++n) std::ofstream(Set() / lvl::LevelFileName(n), std::ios::binary) << LevelOf(n);
  }
  void Open(Editor& e) {
    sets::EditedSet s;
    std::string why;
    ASSERT_TRUE(sets::EditedSet::Open(Set().string(), "s", s, why)) << why;
    ed::DocumentTalk t;
    t.ask = [&e](const ed::Question& q) {
      e.asked.push_back(q.text);
      return q.escapeButton;
    };
    t.say = [&e](const std::string& b, const std::string& n, const std::string& a) { e.said = b + n + a; };
    e.doc = std::make_unique<ed::Document>(ed::LevelFolders((root / "Levels").string(), ""), std::move(s), t);
  }
  // The tags of the levels on disk, with the marks painted: "1 3.5 2".
  std::string Tags() const {
    std::string out;
    for (int n = 1; fs::exists(Set() / lvl::LevelFileName(n)); ++n) {
      const std::string b = Slurp(Set() / lvl::LevelFileName(n));
      if (!out.empty()) out += ' ';
      out += std::to_string(int(std::uint8_t(b[79])));
      if (b[0]) out += "." + std::to_string(int(std::uint8_t(b[0])));
    }
    return out;
  }
  // Waits, with a generous limit, until the slow thread has synced `n` files.
  static bool SyncsReach(int n) {
    for (int k = 0; k < 10000 && slowSyncs < n; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return slowSyncs >= n;
  }

  fs::path root;
};

TEST_F(TwoEditors, ASaveDuringAMoveIsInTheSetAfterIt) {
  struct Case {
    const char* name;
    int saved;           // the level editor A loads, paints and saves
    bool saverSlow;      // whose disk is slow: the saver's, or the mover's
    int syncsBeforeOther;  // how far the slow one is when the other acts
    const char* tags;
    const char* line;
  } cases[] = {
      // The mover has copied all three levels and is syncing the last.
      {"a level the move leaves in place", 1, false, 3, "1.5 3 2", "LEV01.DAT saved"},
      {"the level that moves", 2, false, 3, "1 3 2.5", "LEV03.DAT saved"},
      {"the level it swaps with", 3, false, 3, "1 3.5 2", "LEV02.DAT saved"},
      // The saver is syncing its new file when the move begins.
      {"a save under way when the move begins", 1, true, 1, "1.5 3 2", "LEV01.DAT saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSet(3);
    Editor a, b;
    Open(a);
    Open(b);
    a.doc->Select(c.saved - 1);
    ASSERT_TRUE(a.doc->Load());
    ed::EditState s = a.doc->Edit();
    s.cells[0] = 5;
    a.doc->Change(s);
    b.doc->Select(1);
    slowSyncs = 0;
    bool saved = false, moved = false;
    auto save = [&] { saved = a.doc->Save(); };
    auto move = [&] { moved = b.doc->Move(1); };
    std::thread slow([&] {
      slowDisk = true;
      c.saverSlow ? save() : move();
    });
    const bool reached = SyncsReach(c.syncsBeforeOther);
    // A save under way is lost only to a move that read the set before it
    // landed and swaps it in after: that move is slow as well.
    slowDisk = c.saverSlow;
    c.saverSlow ? move() : save();
    slowDisk = false;
    slow.join();
    ASSERT_TRUE(reached);
    EXPECT_TRUE(saved) << a.said;
    EXPECT_TRUE(moved) << b.said;
    EXPECT_EQ(a.said, c.line);
    EXPECT_EQ(b.said, "LEV02.DAT is now LEV03.DAT");
    // Every reported save is there, the move too, and nobody was asked.
    EXPECT_EQ(Tags(), c.tags);
    EXPECT_TRUE(a.asked.empty()) << a.asked.front();
    EXPECT_TRUE(b.asked.empty()) << b.asked.front();
    EXPECT_EQ(Slurp(Set() / "set.txt"), "Title=S\n");
  }
}

}  // namespace
}  // namespace edtest
