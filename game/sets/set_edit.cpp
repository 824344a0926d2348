/*
 * Keeps a player's level set on disk in step with the editor's changes, and packs a set for
 * sharing. Appending a level writes one new LEVnn.DAT and then rewrites set.txt through SaveText.
 * Removing or moving a level goes through Rebuild, which copies the whole set, renumbered, into a
 * work folder beside it and then exchanges the two folders. Every path here that writes set.txt
 * (Create, SaveText, Rebuild) first formats it and parses it back through CheckedSetText. The
 * shipped set is refused by CanChange, and by SaveText itself. ShareEntries gathers set.txt and
 * the trimmed level records, and WriteShare then stores them in a zip archive.
 */
#include "game/sets/set_edit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/text/ascii.h"
#include "platform/text/language.h"

namespace sets {

namespace fs = std::filesystem;
using text::Fill;
using text::Tr;

namespace {

// Takes the folder's parent from its last '/': "sets/mine" gives "sets", "/mine" gives "/", and a
// bare "mine" gives ".". Rebuild makes its work folder there, so the new set is built beside the
// old one.
std::string ParentOf(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
}

// Creates `name` inside the open folder `dir` and fails if a file or link already has that name
// (O_EXCL, O_NOFOLLOW). It then writes and fsyncs the file. errno is taken before close, so the
// first failure's reason is the one reported. A close failure counts only when every step before
// it succeeded. On failure `why` is "name: reason".
bool WriteInto(int dir, const std::string& name, const std::string& bytes, std::string& why) {
  const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && files::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) why = name + ": " + files::Reason(err);
  return ok;
}

// The set.txt that holds `text`, once it has been found valid: what the
// editor writes must read back as the same set.
bool CheckedSetText(const SetText& text, int levels, std::string& out, std::string& why) {
  // Formats the text with `levels` as the level count. The result is the parse's result, with the
  // parser's reason in `why`. `out` holds the formatted text either way.
  out = FormatSetText(text, levels);
  SetText back;
  return ParseSetText(out, back, why);
}

}  // namespace

bool EditedSet::Open(const std::string& folder, const std::string& name, EditedSet& out, std::string& why) {
  // The set is built in a local and moved into `out` only on success, so a failed Open leaves
  // `out` as it was.
  EditedSet s;
  s.name_ = name;
  s.folder_ = folder;
  std::string bytes;
  if (!files::ReadSmallFile(folder + "/" + kSetFile, kMaxSetTextBytes, bytes, why)) {
    why = Fill(Tr("set.txt: %1"), {why});
    return false;
  }
  if (!ParseSetText(bytes, s.text_, why)) return false;
  struct stat st {};
  // Counts LEV01.DAT, LEV02.DAT and so on while each is a regular file, up to kMaxLevels. With
  // LEV01, LEV02 and LEV04 present the set has 2 levels, and LEV04 is not counted.
  while (s.levels_ < kMaxLevels && ::stat(s.LevelPath(s.levels_ + 1).c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ++s.levels_;
  out = std::move(s);
  return true;
}

EditedSet EditedSet::Shipped(const std::string& levelsFolder) {
  const LevelSet set = ShippedSet(levelsFolder);
  EditedSet s;
  s.name_ = set.name;
  s.folder_ = levelsFolder;
  // This flag is what makes CanChange and SaveText refuse every change to this set.
  s.shipped_ = true;
  s.levels_ = set.levels;
  s.text_ = set.text;
  return s;
}

bool EditedSet::Create(const std::string& setsFolder, const std::string& name, const std::string& title,
                       EditedSet& out, std::string& why) {
  // All checks run before anything is written, in this order: the name, a clash with the shipped
  // name in any case, a title made only of spaces, and a set.txt that parses back.
  if (!ValidName(name)) {
    why = Fill(Tr("'%1' is not a set name: 1 to 40 letters, digits, '-' and '_', not starting with '-'"), {name});
    return false;
  }
  if (text::AsciiLower(name) == text::AsciiLower(kShippedName)) {
    why = Fill(Tr("'%1' is the shipped set's name"), {name});
    return false;
  }
  if (title.find_first_not_of(' ') == std::string::npos) {
    why = Tr("a set needs a title");
    return false;
  }
  SetText text;
  text.title = title;
  std::string bytes;
  // A title that the formatter cannot write back readably is refused here, before any folder is
  // made.
  if (!CheckedSetText(text, 0, bytes, why)) {
    why = Fill(Tr("the title: %1"), {why});
    return false;
  }
  if (!files::MakeFolders(setsFolder, why)) {
    why = Fill(Tr("cannot make %1: %2"), {setsFolder, why});
    return false;
  }
  // The scan of sets finds names whatever their case: two that differ only
  // in it would be one set on some file systems.
  std::error_code ec;
  // An error while listing ends the scan quietly; the no-replace rename below still refuses an
  // exact clash.
  for (fs::directory_iterator it(setsFolder, ec), end; !ec && it != end; it.increment(ec))
    if (text::AsciiLower(it->path().filename().string()) == text::AsciiLower(name)) {
      why = Fill(Tr("there is a set '%1' already"), {it->path().filename().string()});
      return false;
    }
  WorkFolder workFolder;
  if (!workFolder.Make(setsFolder, why)) return false;
  const std::string& work = workFolder.Path();
  const int dir = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // set.txt is written and the work folder fsynced before the rename, so the folder gets the set's
  // name only once set.txt is in it.
  bool ok = dir >= 0 && WriteInto(dir, kSetFile, bytes, why) && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  const std::string folder = setsFolder + "/" + name;
  if (ok) ::chmod(work.c_str(), 0755);
  // RENAME_NOREPLACE leaves alone a folder that appeared under `name` since the scan, and reports
  // the name as taken.
  if (ok && ::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0) {
    why = errno == EEXIST || errno == ENOTEMPTY ? Fill(Tr("there is a set '%1' already"), {name}) : files::Reason(errno);
    ok = false;
  }
  // On any failure the work folder is removed, with whatever was written into it.
  if (!ok) {
    fs::remove_all(work, ec);
    return false;
  }
  // Syncs the sets folder so the new name is recorded on disk.
  files::SyncFolder(setsFolder);
  EditedSet s;
  s.name_ = name;
  s.folder_ = folder;
  s.text_ = std::move(text);
  out = std::move(s);
  return true;
}

bool EditedSet::CanChange(std::string& why) const {
  if (shipped_) {
    why = kShippedReadOnly;
    return false;
  }
  return true;
}

int EditedSet::Add(const lvl::LevelRecord& level, const std::string& title, std::string& why) {
  // Returns 0 on failure, since level numbers start at 1. With 4 levels the new level is written
  // as file number 5, and only after that is it counted and given its title.
  if (!CanChange(why)) return 0;
  if (levels_ >= kMaxLevels) {
    why = Fill(Tr("a set holds at most %1 levels"), {std::to_string(kMaxLevels)});
    return 0;
  }
  const auto record = lvl::Encode(level);
  const int n = levels_ + 1;
  if (!files::CreateFileAtomic(LevelPath(n), std::string(record.begin(), record.end()), why)) {
    why = lvl::LevelFileName(n) + ": " + why;
    return 0;
  }
  levels_ = n;
  text_.levelTitles[std::size_t(n)] = title;
  // A title left behind by a level removed outside the editor goes with it.
  if (!SaveText(why)) return 0;
  return n;
}

int EditedSet::Duplicate(int from, std::string& why) {
  // Copies the level file's bytes as read, up to lvl::kMaxKeptBytes, without re-encoding them, so
  // anything after the record is copied too. The title goes with it.
  if (!CanChange(why)) return 0;
  if (from < 1 || from > levels_) {
    why = Fill(Tr("no level %1"), {std::to_string(from)});
    return 0;
  }
  if (levels_ >= kMaxLevels) {
    why = Fill(Tr("a set holds at most %1 levels"), {std::to_string(kMaxLevels)});
    return 0;
  }
  std::string bytes;
  if (!files::ReadSmallFile(LevelPath(from), lvl::kMaxKeptBytes, bytes, why)) {
    why = lvl::LevelFileName(from) + ": " + why;
    return 0;
  }
  const int n = levels_ + 1;
  if (!files::CreateFileAtomic(LevelPath(n), bytes, why)) {
    why = lvl::LevelFileName(n) + ": " + why;
    return 0;
  }
  levels_ = n;
  text_.levelTitles[std::size_t(n)] = text_.levelTitles[std::size_t(from)];
  if (!SaveText(why)) return 0;
  return n;
}

bool EditedSet::Remove(int level, std::string& why) {
  if (!CanChange(why)) return false;
  if (level < 1 || level > levels_) {
    why = Fill(Tr("no level %1"), {std::to_string(level)});
    return false;
  }
  std::vector<int> order;
  // The new order and titles are built on a copy, so text_ changes only if Rebuild succeeds. With
  // 4 levels, removing level 2 gives the order {1, 3, 4}: titles 1, 3 and 4 become titles 1, 2 and
  // 3, and title 4 is cleared.
  SetText text = text_;
  for (int n = 1; n <= levels_; ++n)
    if (n != level) {
      order.push_back(n);
      text.levelTitles[order.size()] = text_.levelTitles[std::size_t(n)];
    }
  text.levelTitles[std::size_t(levels_)].clear();
  return Rebuild(order, text, why);
}

bool EditedSet::Move(int level, int by, std::string& why) {
  if (!CanChange(why)) return false;
  const int other = level + by;
  // Only neighbours can swap, and both must exist: level 1 with by -1, or the last level with by
  // 1, is refused.
  if (level < 1 || level > levels_ || other < 1 || other > levels_ || (by != 1 && by != -1)) {
    why = Tr("no level to swap with");
    return false;
  }
  std::vector<int> order;
  // The order lists old numbers in their new places. Level 3 with by -1 in a set of 5 gives {1, 3,
  // 2, 4, 5}, so the old third file becomes the second; the two titles swap to match.
  for (int n = 1; n <= levels_; ++n) order.push_back(n);
  std::swap(order[std::size_t(level - 1)], order[std::size_t(other - 1)]);
  SetText text = text_;
  std::swap(text.levelTitles[std::size_t(level)], text.levelTitles[std::size_t(other)]);
  return Rebuild(order, text, why);
}

bool EditedSet::SaveText(std::string& why) {
  // Checked here rather than through CanChange, so the refusal speaks of titles.
  if (shipped_) {
    why = Tr("the shipped set's titles cannot be changed");
    return false;
  }
  std::string bytes;
  if (!CheckedSetText(text_, levels_, bytes, why)) return false;
  // Only set.txt is rewritten; levels_ and the level files are untouched.
  if (!files::ReplaceFile(folder_ + "/" + kSetFile, bytes, why)) {
    why = Fill(Tr("set.txt: %1"), {why});
    return false;
  }
  return true;
}

bool EditedSet::Rebuild(const std::vector<int>& order, const SetText& text, std::string& why) {
  std::string setText;
  // The new set.txt is checked, with the new level count, before anything is copied.
  if (!CheckedSetText(text, int(order.size()), setText, why)) return false;
  // Every file of the folder goes into the new one; a folder inside it
  // would be lost, so it stops the change.
  std::vector<std::string> others;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const int n = LevelNumberOf(name);
    // The set's own level files (1..levels_) are copied below in the new order, so they are
    // skipped here. A level file numbered past a gap, such as number 5 in a set of 3, is not one
    // of them and is carried over under its own name.
    if (name == kSetFile || (n >= 1 && n <= levels_)) continue;
    std::error_code fec;
    // is_regular_file follows links, so a link to a file is caught by the second test.
    if (!it->is_regular_file(fec) || it->is_symlink(fec)) {
      why = Fill(Tr("the set's folder holds '%1', which is not a file: move it out first"), {name});
      return false;
    }
    others.push_back(name);
  }
  if (ec) {
    why = files::Reason(ec.value());
    return false;
  }
  struct stat st {};
  // The new folder gets the old folder's permission bits, or 0755 when they cannot be read.
  const mode_t mode = ::stat(folder_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;

  WorkFolder workFolder;
  if (!workFolder.Make(ParentOf(folder_), why)) return false;
  const std::string& work = workFolder.Path();
  const int dir = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = dir >= 0;
  if (!ok) why = files::Reason(errno);
  auto copy = [&](const std::string& from, const std::string& to) {
    std::string bytes;
    // Reads from the old folder and writes into the work folder. Either step sets `why` on
    // failure, and the false it returns stops the loops below.
    if (!files::ReadSmallFile(folder_ + "/" + from, lvl::kMaxKeptBytes, bytes, why)) {
      why = from + ": " + why;
      return false;
    }
    return WriteInto(dir, to, bytes, why);
  };
  for (std::size_t i = 0; ok && i < order.size(); ++i)
    ok = copy(lvl::LevelFileName(order[i]), lvl::LevelFileName(int(i) + 1));
  for (std::size_t i = 0; ok && i < others.size(); ++i) ok = copy(others[i], others[i]);
  // set.txt is written last and then the folder is fsynced, so the new set is whole on disk before
  // the exchange.
  if (ok) ok = WriteInto(dir, kSetFile, setText, why);
  if (ok && ::fsync(dir) != 0) ok = false, why = files::Reason(errno);
  if (dir >= 0) ::close(dir);
  // A failed chmod sets `why` and yields false through the comma expression.
  if (ok) ok = ::chmod(work.c_str(), mode) == 0 || (why = files::Reason(errno), false);
  // One step: the set is the old one or the new one, never a mixture.
  if (ok) ok = files::ExchangePaths(work, folder_, why);
  fs::remove_all(work, ec);  // the old set, or the new one that did not make it
  if (!ok) return false;
  // The object is updated only after the exchange has happened.
  levels_ = int(order.size());
  text_ = text;
  return true;
}

bool ShareEntries(const std::string& setText, int levels, const std::function<std::string(int)>& readPath,
                  std::vector<std::pair<std::string, std::string>>& out, std::string& why) {
  // `out` is cleared first; on failure it holds the entries gathered before the failing level.
  // Levels are read through `readPath`, named in order from level 1, and each must pass
  // LevelBytesProblem before it is cut to lvl::kFileSize bytes.
  out.clear();
  out.emplace_back(kSetFile, setText);
  for (int n = 1; n <= levels; ++n) {
    const std::string name = lvl::LevelFileName(n);
    std::string bytes;
    if (!files::ReadSmallFile(readPath(n), lvl::kMaxKeptBytes, bytes, why)) {
      why = name + ": " + why;
      return false;
    }
    // A shared level is the record alone: what follows it is nobody's business.
    const std::string p = LevelBytesProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
    if (!p.empty()) {
      why = name + " " + p;
      return false;
    }
    bytes.resize(lvl::kFileSize);
    out.emplace_back(name, std::move(bytes));
  }
  return true;
}

bool WriteShare(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                std::string& why) {
  int error = 0;
  // libzip writes a temporary file beside `path` and renames it at the close.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // A source that zip_file_add refused must still be freed here; a source it accepted belongs
      // to the archive.
      if (src) zip_source_free(src);
      why = zip_strerror(zip);
      zip_discard(zip);
      return false;
    }
    // Marks each entry as a Unix regular file with mode 0644 in the high 16 bits, which is the
    // form the importer reads when it checks for links and other file types.
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16);
  }
  // A failed zip_close leaves the archive open, so it is discarded, which frees it without writing
  // it.
  if (zip_close(zip) != 0) {
    why = zip_strerror(zip);
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace sets
