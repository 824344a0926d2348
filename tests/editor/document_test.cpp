// The editor's document without a window: sequences of commands and the
// files they must leave on disk, then long random sequences of every command,
// with another program changing the set between some of them and switches
// to another set and back, against a plain model of what the files must hold.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/editor_layout.h"
#include "rules/level_file.h"
#include "game/sets/level_set.h"
#include "game/sets/set_edit.h"

namespace edtest {
namespace {

namespace fs = std::filesystem;

// A level told apart by its tag (the last cell) and a mark (the first cell)
// that painting changes; the ball at its start-up place on empty cells.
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

void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/glinto-document-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "Levels");
    fs::create_directories(root / "Sets");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Set(const std::string& name) const { return root / "Sets" / name; }

  // A set with levels tagged 1..n and the given set.txt.
  void MakeSet(const std::string& name, int levels, const std::string& setText) {
    fs::create_directories(Set(name));
    Spit(Set(name) / "set.txt", setText);
    for (int n = 1; n <= levels; ++n) Spit(Set(name) / lvl::LevelFileName(n), LevelOf(n));
  }
  sets::EditedSet OpenSet(const std::string& name) {
    sets::EditedSet s;
    std::string why;
    EXPECT_TRUE(sets::EditedSet::Open(Set(name).string(), name, s, why)) << why;
    return s;
  }
  ed::DocumentTalk Talk() {
    ed::DocumentTalk t;
    t.ask = [this](const ed::Question& q) {
      asked.push_back(q.text);
      if (answers.empty()) return q.defaultButton;
      const int a = answers.front();
      answers.pop_front();
      return a;
    };
    t.say = [this](const std::string& b, const std::string& n, const std::string& a) { said = b + n + a; };
    return t;
  }
  std::unique_ptr<ed::Document> Open(const std::string& name) {
    return std::make_unique<ed::Document>(ed::LevelFolders((root / "Levels").string(), ""), OpenSet(name), Talk());
  }
  // The tags of the set's levels on disk, in order, with their marks:
  // "1 2.4 3" is three levels, the second painted with mark 4.
  std::string Tags(const std::string& name) const {
    std::string out;
    for (int n = 1; fs::exists(Set(name) / lvl::LevelFileName(n)); ++n) {
      const std::string b = Slurp(Set(name) / lvl::LevelFileName(n));
      if (!out.empty()) out += ' ';
      out += std::to_string(int(std::uint8_t(b[79])));
      if (b[0]) out += "." + std::to_string(int(std::uint8_t(b[0])));
    }
    return out;
  }
  static void Paint(ed::Document& d, int mark) {
    ed::EditState s = d.Edit();
    s.cells[0] = std::uint8_t(mark);
    d.Change(s);
  }

  fs::path root;
  std::deque<int> answers;
  std::vector<std::string> asked;
  std::string said;
};

// ---- the cases that lost work --------------------------------------------------------

TEST_F(DocumentTest, SwitchingSetsWritesNoSetTxt) {
  MakeSet("aaa", 2, "Title=Alpha Set\nAuthor=Ann\nLicense=CC0-1.0\n");
  MakeSet("bbb", 2, "Title=Beta Set\nAuthor=Bob\nLicense=MIT\n");
  auto d = Open("aaa");
  d->Select(0);
  ASSERT_TRUE(d->Load());
  ASSERT_TRUE(d->QuerySave());
  ASSERT_TRUE(d->SwitchTo(OpenSet("bbb")));
  d->Select(1);
  EXPECT_EQ(d->FieldText(ed::Field::SetTitle), "Beta Set");
  EXPECT_EQ(d->FieldText(ed::Field::Author), "Bob");
  ASSERT_TRUE(d->QuerySave());
  ASSERT_TRUE(d->SwitchTo(OpenSet("aaa")));
  EXPECT_EQ(Slurp(Set("aaa") / "set.txt"), "Title=Alpha Set\nAuthor=Ann\nLicense=CC0-1.0\n");
  EXPECT_EQ(Slurp(Set("bbb") / "set.txt"), "Title=Beta Set\nAuthor=Bob\nLicense=MIT\n");
  EXPECT_TRUE(asked.empty());
}

// After a switch the edit area holds no level of the new set: whatever it
// held was saved in the set left or dropped there by "No", and a Save into
// the level the switch selected happens only when the maker says so.
TEST_F(DocumentTest, AfterASwitchNothingReachesTheNewSetUnasked) {
  struct Case {
    const char* name;
    bool load;              // load aaa's LEV02 first
    int paintBefore;        // a mark painted in aaa (0: none)
    std::deque<int> leave;  // answers when leaving aaa
    int paintAfter;         // a mark painted in bbb after the switch
    std::deque<int> save;   // answers to Save's questions in bbb
    const char* aaa;
    const char* bbb;
    int questions;
    bool unsaved;
  } cases[] = {
      {"loaded, nothing changed: Save writes nothing and asks nothing", true, 0, {}, 0, {}, "1 2", "1 2", 0, false},
      {"painted, No to saving: the drawing is gone, not written", true, 5, {1}, 0, {}, "1 2", "1 2", 1, false},
      {"painted, Yes to saving: it is saved where it belongs", true, 5, {0}, 0, {}, "1 2.5", "1 2", 1, false},
      {"a fresh start on aaa: the empty area stays out of bbb", false, 0, {}, 0, {}, "1 2", "1 2", 0, false},
      {"drawn after the switch: Save asks, Cancel writes nothing", true, 0, {}, 7, {2}, "1 2", "1 2", 1, true},
      {"... Write over the selected level", true, 0, {}, 7, {1}, "1 2", "0.7 2", 1, false},
      {"... Add as a new level", true, 0, {}, 7, {0}, "1 2", "1 2 0.7", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"aaa", "bbb"}) {
      fs::remove_all(Set(name));
      MakeSet(name, 2, "Title=T\n");
    }
    asked.clear();
    auto d = Open("aaa");
    if (c.load) {
      d->Select(1);
      ASSERT_TRUE(d->Load());
    }
    if (c.paintBefore) Paint(*d, c.paintBefore);
    answers = c.leave;
    ASSERT_TRUE(d->QuerySave());
    ASSERT_TRUE(d->SwitchTo(OpenSet("bbb")));
    // As the window does: the first level is selected for its preview.
    d->Select(0);
    EXPECT_TRUE(d->EditUnbound());
    EXPECT_EQ(d->EditName(), "");
    EXPECT_FALSE(d->LevelUnsaved());
    // No undo leads back to the set left.
    EXPECT_FALSE(d->Undo());
    if (c.paintAfter) Paint(*d, c.paintAfter);
    answers = c.save;
    d->Save();
    EXPECT_TRUE(answers.empty()) << "a question never came";
    EXPECT_EQ(Tags("aaa"), c.aaa);
    EXPECT_EQ(Tags("bbb"), c.bbb) << said;
    EXPECT_EQ(int(asked.size()), c.questions) << ::testing::PrintToString(asked);
    EXPECT_EQ(d->LevelUnsaved(), c.unsaved);
  }
}

TEST_F(DocumentTest, AfterASwitchSaveNamesTheChoices) {
  MakeSet("aaa", 1, "Title=A\n");
  MakeSet("bbb", 2, "Title=B\n");
  auto d = Open("aaa");
  ASSERT_TRUE(d->SwitchTo(OpenSet("bbb")));
  d->Select(1);
  Paint(*d, 3);
  answers = {2};
  EXPECT_FALSE(d->Save());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "The edit area holds no level of the set bbb.\nAdd it as a new level at the end, or write it over "
            "LEV02.DAT?");
  // Leaving asks about the drawing as about any unsaved level; No drops it.
  answers = {1};
  EXPECT_TRUE(d->QuerySave());
  EXPECT_EQ(asked.back(), "Save the level drawn in the edit area into the set bbb?");
  ASSERT_TRUE(d->SwitchTo(OpenSet("aaa")));
  EXPECT_EQ(Tags("bbb"), "1 2");
  EXPECT_EQ(Tags("aaa"), "1");
  // A Load makes the area a level of the set again: Save writes into it.
  d->Select(0);
  ASSERT_TRUE(d->Load());
  EXPECT_FALSE(d->EditUnbound());
  Paint(*d, 4);
  asked.clear();
  EXPECT_TRUE(d->Save());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Tags("aaa"), "1.4");
}

struct SequenceCase {
  const char* name;
  int levels;
  // l N: select and load level N; s N: select; p M: paint mark M; S: save;
  // m +1/-1: move; d: delete; n: new; c: copy; a K: answer K to the next
  // question; x N: another program deletes level N; w N T: another
  // program writes level N with tag T.
  std::vector<std::string> script;
  const char* tags;     // what the set's levels must hold afterwards
  const char* editName;  // the level the edit area then names
  bool unsaved;
  int questions;
};

TEST_F(DocumentTest, CommandSequencesLeaveTheseFiles) {
  const SequenceCase cases[] = {
      {"Load, select another, move, save: the levels exchanged", 3,
       {"l 2", "s 3", "m -1", "S"}, "1 3 2", "LEV03.DAT", false, 1},
      {"the same with painting: the painting goes to its own level", 3,
       {"l 2", "p 4", "s 3", "m -1", "S"}, "1 3 2.4", "LEV03.DAT", false, 1},
      {"a move of the loaded level itself", 3, {"l 2", "p 5", "m 1", "S"}, "1 3 2.5", "LEV03.DAT", false, 0},
      {"Ctrl+Home after Load: Save asks, and saves into its own level", 3,
       {"l 3", "p 6", "s 1", "a 0", "S"}, "1 2 3.6", "LEV03.DAT", false, 1},
      {"... or writes it over the selected one when told", 3,
       {"l 3", "p 6", "s 1", "a 1", "S"}, "3.6 2 3", "LEV01.DAT", false, 1},
      {"... or writes nothing", 3, {"l 3", "p 6", "s 1", "a 2", "S"}, "1 2 3", "LEV03.DAT", true, 1},
      {"Delete of another level: Save still finds its own", 3,
       {"l 3", "p 7", "s 1", "d", "S"}, "2 3.7", "LEV02.DAT", false, 1},
      {"Delete of the loaded level keeps it as unsaved work", 3,
       {"l 2", "p 7", "d"}, "1 3", "LEV02.DAT (deleted)", true, 0},
      {"... which Save adds anew at the end", 3,
       {"l 2", "p 7", "d", "S"}, "1 3 2.7", "LEV03.DAT", false, 1},
      {"... or which a Load drops when told", 3,
       {"l 2", "p 7", "d", "s 1", "a 0", "l 1"}, "1 3", "LEV01.DAT", false, 1},
      {"the only level is never deleted", 1, {"l 1", "d"}, "1", "LEV01.DAT", false, 0},
      {"another program deletes a level before the loaded one", 3,
       {"l 3", "p 8", "x 1", "S"}, "2 3.8", "LEV02.DAT", false, 0},
      {"another program deletes the loaded level", 3, {"l 1", "p 8", "x 1", "s 1", "a 1", "S"}, "2 3", "LEV01.DAT (deleted)",
       true, 1},
      {"another program changed the loaded level: keep theirs", 2,
       {"l 2", "p 9", "w 2 12", "a 0", "S"}, "1 12", "LEV02.DAT", false, 1},
      {"... write mine", 2, {"l 2", "p 9", "w 2 12", "a 1", "S"}, "1 2.9", "LEV02.DAT", false, 1},
      {"... cancel", 2, {"l 2", "p 9", "w 2 12", "a 2", "S"}, "1 12", "LEV02.DAT", true, 1},
      {"New and Copy keep the edit area on its level", 2,
       {"l 1", "p 3", "n", "s 2", "c", "S"}, "1.3 2 0 2", "LEV01.DAT", false, 1},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Set("s"));
    MakeSet("s", c.levels, "Title=S\nLevel01=first\n");
    answers.clear();
    asked.clear();
    auto d = Open("s");
    for (const std::string& step : c.script) {
      const char op = step[0];
      const int arg = step.size() > 2 ? std::stoi(step.substr(2)) : 0;
      switch (op) {
        case 'l':
          d->Select(arg - 1);
          d->Load();
          break;
        case 's': d->Select(arg - 1); break;
        case 'p': Paint(*d, arg); break;
        case 'S': d->Save(); break;
        case 'm': d->Move(arg); break;
        case 'd':
          answers.push_front(0);  // yes, delete
          d->Delete();
          break;
        case 'n': d->New(); break;
        case 'c': d->Copy(); break;
        case 'a': answers.push_back(arg); break;
        case 'x': {
          sets::EditedSet other = OpenSet("s");
          std::string why;
          ASSERT_TRUE(other.Remove(arg, why)) << why;
          break;
        }
        case 'w': {
          const int tag = std::stoi(step.substr(step.rfind(' ') + 1));
          Spit(Set("s") / lvl::LevelFileName(arg), LevelOf(tag));
          break;
        }
        default: FAIL() << step;
      }
    }
    // An answer left over would mean a question that never came.
    EXPECT_TRUE(answers.empty() || c.script.back()[0] == 'd');
    EXPECT_EQ(Tags("s"), c.tags) << said;
    EXPECT_EQ(d->EditName() + (d->EditOrphaned() ? " (deleted)" : ""), c.editName);
    EXPECT_EQ(d->LevelUnsaved(), c.unsaved);
    // Delete's own question is not counted.
    int questions = 0;
    for (const std::string& q : asked) questions += q.rfind("Delete ", 0) != 0;
    EXPECT_EQ(questions, c.questions);
    // set.txt keeps its keys; the first title follows its level.
    const std::string text = Slurp(Set("s") / "set.txt");
    EXPECT_EQ(text.rfind("Title=S\n", 0), 0u) << text;
  }
}

TEST_F(DocumentTest, TheOnlyLevelIsNotDeletedAndTheLineSaysWhy) {
  MakeSet("s", 1, "Title=S\n");
  auto d = Open("s");
  d->Select(0);
  EXPECT_FALSE(d->Delete());
  EXPECT_EQ(said, "LEV01.DAT not deleted: a set keeps at least one level");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Tags("s"), "1");
}

TEST_F(DocumentTest, TitlesAreWrittenOnlyWhenSavedAndFollowTheirLevel) {
  MakeSet("s", 3, "Title=S\nLevel02=second\nColour=blue\n");
  auto d = Open("s");
  d->Select(1);
  EXPECT_EQ(d->FieldText(ed::Field::LevelTitle), "second");
  d->Type(ed::Field::LevelTitle, "Second!");
  d->Type(ed::Field::Author, "Ann");
  EXPECT_TRUE(d->TitlesUnsaved());
  // A move writes the titles as they are saved; the typed one goes with its level.
  d->Move(1);
  EXPECT_EQ(Slurp(Set("s") / "set.txt"), "Title=S\nLevel03=second\nColour=blue\n");
  EXPECT_EQ(d->TitleAt(2), "Second!");
  EXPECT_TRUE(d->SaveTitles());
  EXPECT_EQ(Slurp(Set("s") / "set.txt"), "Title=S\nAuthor=Ann\nLevel03=Second!\nColour=blue\n");
  // Another program changes set.txt: the editor shows theirs, and a title
  // typed meanwhile is kept and asked about before it is written.
  Spit(Set("s") / "set.txt", "Title=Theirs\nLevel01=one\nColour=red\n");
  d->Refresh();
  EXPECT_EQ(d->FieldText(ed::Field::SetTitle), "Theirs");
  EXPECT_EQ(d->TitleAt(0), "one");
  d->Type(ed::Field::License, "MIT");
  Spit(Set("s") / "set.txt", "Title=Theirs again\nColour=red\n");
  answers = {2};
  EXPECT_FALSE(d->SaveTitles());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Slurp(Set("s") / "set.txt"), "Title=Theirs again\nColour=red\n");
  answers = {1};
  EXPECT_TRUE(d->SaveTitles());
  // Mine is what the fields show: their first change, and the licence typed.
  EXPECT_EQ(Slurp(Set("s") / "set.txt"), "Title=Theirs\nLicense=MIT\nLevel01=one\nColour=red\n");
}

TEST_F(DocumentTest, LeavingASetAsksAboutTitlesAndTheLevelAndWritesOnlyWhatIsAgreed) {
  MakeSet("aaa", 2, "Title=Alpha\n");
  MakeSet("bbb", 1, "Title=Beta\n");
  struct Case {
    std::deque<int> answers;
    bool switched;
    const char* text;
    const char* tags;
  } cases[] = {
      {{1, 1}, true, "Title=Alpha\n", "1 2"},
      {{0, 1}, true, "Title=Alpha typed\n", "1 2"},
      {{1, 0}, true, "Title=Alpha\n", "1 2.5"},
      {{0, 2}, false, "Title=Alpha typed\n", "1 2"},
      {{2}, false, "Title=Alpha\n", "1 2"},
  };
  for (const Case& c : cases) {
    Spit(Set("aaa") / "set.txt", "Title=Alpha\n");
    Spit(Set("aaa") / "LEV02.DAT", LevelOf(2));
    auto d = Open("aaa");
    d->Select(1);
    d->Load();
    Paint(*d, 5);
    d->Type(ed::Field::SetTitle, "Alpha typed");
    answers = c.answers;
    const bool go = d->QuerySave() && d->SwitchTo(OpenSet("bbb"));
    EXPECT_EQ(go, c.switched);
    EXPECT_EQ(Slurp(Set("aaa") / "set.txt"), c.text);
    EXPECT_EQ(Tags("aaa"), c.tags) << ::testing::PrintToString(asked);
    asked.clear();
    EXPECT_EQ(Slurp(Set("bbb") / "set.txt"), "Title=Beta\n");
  }
}

// ---- random sequences against a plain model ------------------------------------------

// What the files must hold, kept as plainly as it can be: the levels in
// order, each with an identity and the bytes it has on disk, and the edit
// area with the identity of its level.
struct Model {
  struct Level {
    int id;
    std::string bytes, lastRead;
  };
  std::vector<Level> levels;
  int nextId = 1;
  int edit = 0, selected = 0;
  bool orphan = false;
  // Since a switch: the area holds no level of the set.
  bool unbound = false;
  std::string editBytes, savedBytes;

  int At(int id) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i].id == id) return int(i);
    return -1;
  }
  bool Unsaved() const { return orphan || editBytes != savedBytes; }
};

TEST_F(DocumentTest, RandomSequencesKeepEveryLevelWhereItBelongs) {
  std::mt19937 random(20261213);
  int nextTag = 20;
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    fs::remove_all(Set("r"));
    const int start = 1 + int(random() % 4);
    MakeSet("r", start, "Title=R\nColour=blue\n");
    fs::remove_all(Set("q"));
    MakeSet("q", 1, "Title=Q\nAuthor=Quinn\n");
    Model m;
    for (int n = 1; n <= start; ++n) m.levels.push_back({m.nextId++, LevelOf(n), LevelOf(n)});
    answers.clear();
    auto d = Open("r");
    // The edit area at start-up: empty, the ball at its place, saved.
    m.editBytes = m.savedBytes = LevelOf(0);
    std::string history;
    bool external = false;
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The levels as the editor last looked at them: a click selects one of
    // these, which may have moved or gone since.
    std::vector<int> shown;
    for (const Model::Level& l : m.levels) shown.push_back(l.id);
    auto refresh = [&] {
      // Another program's deletion shows when the editor next acts.
      if (m.edit && m.At(m.edit) < 0) {
        m.orphan = true;
        m.edit = 0;
      }
      if (m.selected && m.At(m.selected) < 0) {
        const int at = int(std::find(shown.begin(), shown.end(), m.selected) - shown.begin());
        m.selected = m.levels[std::size_t(std::min(at, int(m.levels.size()) - 1))].id;
      }
    };
    for (int step = 0; step < 60; ++step) {
      const int op = pick(13);
      history += std::to_string(op) + " ";
      SCOPED_TRACE(history);
      answers.clear();
      const int count = int(m.levels.size());
      // The editor looks at the set again at these; another program's
      // second change before it has looked would be a guess.
      if (op == 1 || (op >= 4 && op <= 8)) external = false;
      if (op >= 10 && external) continue;
      switch (op) {
        case 0: {  // select
          const int i = pick(int(shown.size()));
          d->Select(i);
          m.selected = shown[std::size_t(i)];
          break;
        }
        case 1: {  // load
          refresh();
          if (m.orphan && m.At(m.selected) >= 0) answers = {0};  // drop it
          d->Load();
          if (m.At(m.selected) >= 0) {
            Model::Level& l = m.levels[std::size_t(m.At(m.selected))];
            l.lastRead = l.bytes;
            m.edit = m.selected;
            m.orphan = false;
            m.unbound = false;
            m.editBytes = m.savedBytes = l.bytes;
          }
          break;
        }
        case 2: case 3: {  // paint a mark the model can see
          const int mark = 1 + pick(9);
          Paint(*d, mark);
          m.editBytes[0] = char(mark);
          break;
        }
        case 4: {  // save
          refresh();
          const int overAnswer = pick(3), diskAnswer = pick(3);
          std::vector<int> plan;
          int into = 0;
          bool write = true;
          const auto addNew = [&] {
            m.levels.push_back({m.nextId++, m.editBytes, m.editBytes});
            m.edit = m.selected = m.levels.back().id;
            m.orphan = m.unbound = false;
            m.savedBytes = m.editBytes;
          };
          if (m.orphan) {
            plan.push_back(0);
            addNew();
            write = false;
          } else if (m.unbound) {
            // Asked only for a drawing: add it, write it over the selected
            // level, or cancel.
            write = false;
            if (m.Unsaved()) {
              const bool over = m.At(m.selected) >= 0;
              const int answer = pick(over ? 3 : 2);
              plan.push_back(answer);
              if (answer == 0) addNew();
              if (over && answer == 1) {
                into = m.selected;
                Model::Level& l = m.levels[std::size_t(m.At(into))];
                write = true;
                if (l.bytes != l.lastRead) {
                  plan.push_back(diskAnswer);
                  if (diskAnswer == 0) l.lastRead = l.bytes;
                  if (diskAnswer != 1) write = false;
                }
                if (write) {
                  l.bytes = l.lastRead = m.editBytes;
                  m.edit = into;
                  m.unbound = false;
                  m.savedBytes = m.editBytes;
                }
              }
            }
          } else {
            into = m.edit ? m.edit : m.selected;
            if (!into) write = false;
            if (write && m.edit && m.selected && m.selected != m.edit) {
              plan.push_back(overAnswer);
              if (overAnswer == 1) into = m.selected;
              if (overAnswer == 2) write = false;
            }
            if (write) {
              Model::Level& l = m.levels[std::size_t(m.At(into))];
              if (l.bytes != l.lastRead) {
                plan.push_back(diskAnswer);
                if (diskAnswer == 0) {
                  l.lastRead = l.bytes;
                  if (into == m.edit) m.editBytes = m.savedBytes = l.bytes;
                }
                if (diskAnswer != 1) write = false;
              }
            }
            if (write) {
              Model::Level& l = m.levels[std::size_t(m.At(into))];
              l.bytes = l.lastRead = m.editBytes;
              m.edit = into;
              m.savedBytes = m.editBytes;
            }
          }
          answers.assign(plan.begin(), plan.end());
          d->Save();
          break;
        }
        case 5: {  // new
          refresh();
          d->New();
          m.levels.push_back({m.nextId++, LevelOf(0), LevelOf(0)});
          m.selected = m.levels.back().id;
          if (!m.Unsaved()) {
            m.edit = m.selected;
            m.unbound = false;
            m.editBytes = m.savedBytes = LevelOf(0);
          }
          break;
        }
        case 6: {  // copy
          refresh();
          if (!m.selected) break;
          d->Copy();
          const std::string b = m.levels[std::size_t(m.At(m.selected))].bytes;
          m.levels.push_back({m.nextId++, b, b});
          m.selected = m.levels.back().id;
          break;
        }
        case 7: {  // delete
          refresh();
          if (!m.selected || count == 1) {
            d->Delete();
            break;
          }
          answers = {0};
          d->Delete();
          const int i = m.At(m.selected);
          if (m.selected == m.edit) {
            m.orphan = true;
            m.edit = 0;
          }
          m.levels.erase(m.levels.begin() + i);
          m.selected = m.levels[std::size_t(std::min(i, int(m.levels.size()) - 1))].id;
          break;
        }
        case 8: {  // move
          refresh();
          const int by = pick(2) ? 1 : -1;
          d->Move(by);
          const int i = m.At(m.selected);
          if (i >= 0 && i + by >= 0 && i + by < count) std::swap(m.levels[std::size_t(i)], m.levels[std::size_t(i + by)]);
          break;
        }
        case 9: {  // undo
          d->Undo();
          m.editBytes = std::string(reinterpret_cast<const char*>(lvl::Encode(d->EditLevel()).data()), lvl::kFileSize);
          break;
        }
        case 10: {  // another program writes a level with a new tag
          const int i = pick(count);
          m.levels[std::size_t(i)].bytes = LevelOf(nextTag++ % 200 + 20);
          Spit(Set("r") / lvl::LevelFileName(i + 1), m.levels[std::size_t(i)].bytes);
          external = true;
          break;
        }
        case 12: {  // to another set and back, saying No to saving
          if (m.Unsaved()) {
            const bool named = m.unbound || m.orphan || m.edit ||
                               (m.selected && std::find(shown.begin(), shown.end(), m.selected) != shown.end());
            answers = {named ? 1 : 0};
          }
          ASSERT_TRUE(d->QuerySave());
          d->SwitchTo(OpenSet("q"));
          d->Select(0);
          d->SwitchTo(OpenSet("r"));
          m.edit = m.selected = 0;
          m.orphan = false;
          // Emptied: what it held was saved in the set or dropped.
          m.unbound = true;
          m.editBytes = m.savedBytes = LevelOf(0);
          for (Model::Level& l : m.levels) l.lastRead = l.bytes;
          shown.clear();
          for (const Model::Level& l : m.levels) shown.push_back(l.id);
          external = false;
          ASSERT_EQ(Slurp(Set("q") / "set.txt"), "Title=Q\nAuthor=Quinn\n");
          ASSERT_EQ(Slurp(Set("q") / "LEV01.DAT"), LevelOf(1));
          break;
        }
        case 11: {  // another program deletes a level whose bytes are its own
          if (count == 1) break;
          const int i = pick(count);
          int same = 0;
          for (const Model::Level& l : m.levels) same += l.bytes == m.levels[std::size_t(i)].bytes;
          if (same > 1) break;  // files with equal bytes cannot be told apart
          sets::EditedSet other = OpenSet("r");
          std::string why;
          ASSERT_TRUE(other.Remove(i + 1, why)) << why;
          m.levels.erase(m.levels.begin() + i);
          external = true;
          break;
        }
      }
      if (op == 1 || (op >= 4 && op <= 8)) {
        shown.clear();
        for (const Model::Level& l : m.levels) shown.push_back(l.id);
      }
      // The disk equals the model after every command.
      int n = 1;
      for (const Model::Level& l : m.levels) {
        ASSERT_EQ(Slurp(Set("r") / lvl::LevelFileName(n)), l.bytes) << lvl::LevelFileName(n) << " " << said;
        ++n;
      }
      ASSERT_FALSE(fs::exists(Set("r") / lvl::LevelFileName(n))) << lvl::LevelFileName(n);
      ASSERT_EQ(Slurp(Set("r") / "set.txt"), "Title=R\nColour=blue\n");
      ASSERT_TRUE(answers.empty()) << "a question the model expected never came: " << said << " levels "
                                   << d->Levels() << " selected " << d->Selected();
    }
  }
}

}  // namespace
}  // namespace edtest
