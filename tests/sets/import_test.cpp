// The import of shared sets: every refusal (those the end-to-end test also
// makes through the game's --import, here under the sanitizers too: a way
// out of the folder, an absolute path, a link, a zip bomb, an unknown entry,
// a short level, no zip at all; and names that differ only in case,
// encryption, a method this game does not read, a failed CRC, too many
// entries, a gap, an invalid set.txt, a file too large or not regular); and
// the names the imported folders get.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "game/sets/level_set.h"
#include "game/sets/set_import.h"
#include "tests/support/game_fixture.h"

namespace sets {
namespace {

namespace fs = std::filesystem;
using glinto::testing::TempFolder;

struct Entry {
  std::string name, bytes;
  zip_int32_t method = ZIP_CM_DEFLATE;
  bool encrypted = false;
  bool link = false;  // a symbolic link to `bytes`, as Unix zip records one
};

std::string Level(std::uint8_t code = 1) {
  std::string b(86, '\0');
  b[9] = char(code);
  b[80] = 104;
  b[82] = 98;
  return b;
}

// Writes a zip archive with libzip; the buffers live until zip_close.
void MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const Entry& e : entries) {
    zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0) << e.name;
    ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(i), e.method, 0), 0);
    if (e.link) {
      ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16), 0);
    }
    if (e.encrypted) {
      ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "secret"), 0);
    }
  }
  ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

std::vector<Entry> Good() { return {{"set.txt", "Title=Castle\n"}, {"LEV01.DAT", Level()}, {"LEV02.DAT", Level(2)}}; }

std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Import, RefusesAndWritesNothing) {
  TempFolder t;
  const std::string sets = t / "data/Sets";
  struct Case {
    const char* file;
    std::vector<Entry> entries;
    std::string reason;
  };
  std::vector<Entry> many = Good();
  for (int i = 0; i < 99; ++i) many.push_back({"x" + std::to_string(i), "x"});
  std::vector<Entry> stored = Good();
  stored[1].method = ZIP_CM_STORE;
  std::vector<Entry> bzip = Good();
  bzip[2].method = ZIP_CM_BZIP2;
  std::vector<Entry> locked = Good();
  locked[2].encrypted = true;
  const std::string two = Level(2);
  const Entry set = Good()[0], one = Good()[1];
  const Case cases[] = {
      {"dotdot.glinto", {set, one, {"../LEV02.DAT", two, ZIP_CM_STORE}}, "entry '../LEV02.DAT' leads out of the folder"},
      {"absolute.glinto", {set, one, {"/tmp/LEV02.DAT", two, ZIP_CM_STORE}}, "entry '/tmp/LEV02.DAT' is an absolute path"},
      {"link.glinto", {set, one, {"LEV02.DAT", "/etc/passwd", ZIP_CM_STORE, false, true}}, "entry 'LEV02.DAT' is a link"},
      {"bomb.glinto", {set, one, {"LEV02.DAT", std::string(200 << 20, '\0')}}, "entry 'LEV02.DAT' would unpack to more than 64 KiB"},
      {"unknown.glinto", {set, one, {"readme.txt", "hello", ZIP_CM_STORE}}, "entry 'readme.txt' is neither set.txt nor a level file"},
      {"short.glinto", {set, one, {"LEV02.DAT", two.substr(0, 40), ZIP_CM_STORE}}, "entry 'LEV02.DAT' is not a level: 40 of 86 bytes"},
      {"case.glinto", {{"set.txt", "Title=A\n"}, {"LEV01.DAT", Level()}, {"lev01.dat", Level()}}, "'lev01.dat' differs only in case from 'LEV01.DAT'"},
      {"twice.glinto", {{"set.txt", "Title=A\n"}, {"LEV01.DAT", Level()}, {"SET.TXT", "Title=B\n"}}, "'SET.TXT' differs only in case from 'set.txt'"},
      {"folder.glinto", {{"set.txt", "Title=A\n"}, {"sub/LEV01.DAT", Level()}}, "'sub/LEV01.DAT' is in a folder"},
      {"many.glinto", many, "holds 102 entries, more than 100"},
      {"bzip.glinto", bzip, "'LEV02.DAT' is stored with a method this game does not read"},
      {"locked.glinto", locked, "'LEV02.DAT' is encrypted"},
      {"gap.glinto", {{"set.txt", "Title=A\n"}, {"LEV01.DAT", Level()}, {"LEV03.DAT", Level()}}, "a gap in the levels: no LEV02.DAT"},
      {"notext.glinto", {{"LEV01.DAT", Level()}}, "holds no set.txt"},
      {"badtext.glinto", {{"set.txt", "Title=\xE2\x80\x8F" "A\n"}, {"LEV01.DAT", Level()}}, "bidirectional control U+200F"},
      {"long.glinto", {{"set.txt", "Title=A\n"}, {"LEV01.DAT", Level() + "x"}}, "87 bytes, not 86"},
      {"code.glinto", {{"set.txt", "Title=A\n"}, {"LEV01.DAT", Level(200)}}, "holds code 200"},
      {"nolevels.glinto", {{"set.txt", "Title=A\n"}}, "holds no level file"},
  };
  for (const Case& c : cases) MakeZip(t / c.file, c.entries);
  // A case that libzip writes as the zip's own duplicate: two names the same.
  {
    MakeZip(t / "dup.glinto", Good());
    std::string bytes;
    {
      std::ifstream in(t / "dup.glinto", std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // LEV02.DAT becomes a second LEV01.DAT, in the local and central headers.
    for (std::size_t at; (at = bytes.find("LEV02.DAT")) != std::string::npos;) bytes.replace(at, 9, "LEV01.DAT");
    std::ofstream(t / "dup.glinto", std::ios::binary) << bytes;
  }
  // A stored level with one byte changed after its CRC was written.
  MakeZip(t / "crc.glinto", stored);
  {
    std::string bytes;
    {
      std::ifstream in(t / "crc.glinto", std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = bytes.find(Level());
    ASSERT_NE(at, std::string::npos);
    bytes[at + 9] = 3;
    std::ofstream(t / "crc.glinto", std::ios::binary) << bytes;
  }
  std::ofstream(t / "big.glinto", std::ios::binary) << std::string(kMaxShareBytes + 1, 'x');
  {
    std::ofstream text(t / "nozip.glinto", std::ios::binary);
    for (int i = 0; i < 10; ++i) text << "Title=not an archive\n";
  }
  fs::create_directories(t / "dir.glinto");
  ::mkfifo((t / "pipe.glinto").c_str(), 0600);

  const std::vector<std::pair<std::string, std::string>> more = {
      {"dup.glinto", "holds two entries of the same name"},
      {"crc.glinto", "'LEV01.DAT' fails its CRC check"},
      {"big.glinto", "larger than 1 MiB"},
      {"nozip.glinto", "is not a zip archive"},
      {"dir.glinto", "not a regular file"},
      {"pipe.glinto", "not a regular file"},
      {"missing.glinto", "no such file"},
  };
  std::vector<std::pair<std::string, std::string>> all = more;
  for (const Case& c : cases) all.emplace_back(c.file, c.reason);
  const std::vector<std::string> before = Tree(t.path());
  for (const auto& [file, reason] : all) {
    const ImportResult r = ImportSet(t / file, sets, {kShippedName});
    EXPECT_FALSE(r.ok) << file;
    EXPECT_NE(r.why.find(reason), std::string::npos) << file << ": " << r.why;
    EXPECT_EQ(r.why.find('\n'), std::string::npos) << "one line";
  }
  EXPECT_EQ(Tree(t.path()), before) << "a refused file left something behind";
  EXPECT_FALSE(fs::exists(sets));
}

TEST(Import, NamesComeFromTheFileAndAreNeverTakenTwice) {
  TempFolder t;
  const std::string sets = t / "Sets";
  MakeZip(t / "My Castle (v2).glinto", Good());
  ImportResult r = ImportSet(t / "My Castle (v2).glinto", sets, {kShippedName});
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.name, "My-Castle--v2-");
  EXPECT_EQ(r.folder, sets + "/My-Castle--v2-");
  const LevelSet read = ReadSet(r.folder, r.name);
  EXPECT_TRUE(read.Playable()) << read.problem;
  EXPECT_EQ(read.levels, 2);

  // The same file again: nothing new.
  const std::vector<std::string> before = Tree(sets);
  r = ImportSet(t / "My Castle (v2).glinto", sets, {kShippedName});
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_TRUE(r.existed);
  EXPECT_EQ(r.name, "My-Castle--v2-");
  EXPECT_EQ(Tree(sets), before);

  // A different set under the same file name: the next free name.
  std::vector<Entry> other = Good();
  other[0].bytes = "Title=Another castle\n";
  fs::create_directories(t / "elsewhere");
  MakeZip(t / "elsewhere/My Castle (v2).glinto", other);
  r = ImportSet(t / "elsewhere/My Castle (v2).glinto", sets, {kShippedName});
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.name, "My-Castle--v2--2");

  // The shipped set's name is never given to an import; a name from
  // nothing but dashes becomes "set".
  MakeZip(t / "glinto.glinto", Good());
  r = ImportSet(t / "glinto.glinto", sets, {kShippedName});
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.name, "glinto-2");
  EXPECT_EQ(NameFromFile("/x/--..glinto"), "set");
  EXPECT_EQ(NameFromFile("/x/caf\xC3\xA9.GLINTO"), "caf--");
  for (const auto& e : fs::directory_iterator(sets)) EXPECT_NE(e.path().filename().string().rfind(".partial", 0), 0u);
}

TEST(Import, LeftoversOfDeadImportsGoThoseInUseStay) {
  TempFolder t;
  fs::create_directories(t / ".partial-999999999-abc");  // no such process
  // A process 1 always runs: its id says nothing of who left the folder.
  fs::create_directories(t / ".partial-1-def");
  fs::create_directories(t / "castle");
  std::string why;
  std::string held;
  {
    WorkFolder work;
    ASSERT_TRUE(work.Make(t.path(), why)) << why;
    held = work.Path();
    RemoveLeftovers(t.path());
    EXPECT_TRUE(fs::exists(held)) << "a folder in use went";
  }
  EXPECT_FALSE(fs::exists(t / ".partial-999999999-abc"));
  EXPECT_FALSE(fs::exists(t / ".partial-1-def"));
  EXPECT_TRUE(fs::exists(t / "castle"));
  RemoveLeftovers(t.path());
  EXPECT_FALSE(fs::exists(held)) << "a folder nobody holds any more stayed";
}

}  // namespace
}  // namespace sets
