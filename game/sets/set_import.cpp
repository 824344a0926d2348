/*
 * Turns a shared set file into a new folder among the player's sets. ImportSet reads the whole
 * file, ReadEntries inflates and checks each archive entry in memory, and JudgeSet checks the
 * entries together as a set; the sets folder is not touched until both pass. A folder name is then
 * chosen from the file's name: base, then base-2 up to base-99, skipping names in `taken` and
 * paths that exist. A folder that already holds the same files counts as the set imported before.
 * Otherwise the entries are unpacked once into a work folder, which is renamed onto the first free
 * name; each refusal goes out escaped through Refuse.
 */
#include "game/sets/set_import.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "rules/level_file.h"
#include "game/sets/level_set.h"
#include "platform/files/file_io.h"
#include "platform/files/layout.h"
#include "platform/text/ascii.h"
#include "platform/text/language.h"

namespace sets {

namespace fs = std::filesystem;
using text::Fill;
using text::Tr;

namespace {

using Entries = std::map<std::string, std::string>;  // name -> bytes

// Names in an archive are the sender's: shown escaped and shortened, so
// that none can move the terminal's cursor, retitle it or fill it.
constexpr std::size_t kShownName = 60;
std::string Shown(const std::string& name) { return files::Printable(name, kShownName); }

// Returns a result that carries only the reason; the other fields keep the values ImportResult
// starts with.
ImportResult Refuse(std::string why) {
  ImportResult r;
  // Whatever slipped in otherwise (the file's own name) is escaped too.
  r.why = files::Printable(why);
  return r;
}

// What is wrong with an entry's name; empty when it is set.txt or a level.
std::string NameProblem(const std::string& name) {
  // The order of the tests matters: names that lead out of the folder are named as such before the
  // test for set.txt or a level file. "C:x" counts as absolute because of its drive letter, and
  // both '/' and '\\' count as separators.
  if (name.empty()) return Tr("has no name");
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return Tr("is an absolute path");
  if (name == ".." || name.find("../") != std::string::npos || name.find("..\\") != std::string::npos ||
      name.find("/..") != std::string::npos)
    return Tr("leads out of the folder ('..')");
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return Tr("is in a folder");
  if (name != kSetFile && LevelNumberOf(name) == 0) return Tr("is neither set.txt nor a level file LEV01.DAT..LEV99.DAT");
  return {};
}

// These deleters make every early return below discard the archive without writing it, and close
// the open entry.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Checks every entry and inflates it into memory. Returns the refusal, or
// empty with `out` filled.
std::string ReadEntries(const std::string& bytes, Entries& out) {
  zip_error_t error;
  zip_error_init(&error);
  // The source reads `bytes` in place (no free flag), so the bytes must outlive the archive, as
  // they do within this call.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!src) {
    zip_error_fini(&error);
    return Tr("cannot be read");
  }
  // ZIP_CHECKCONS asks libzip to check the archive's directory for consistency as it opens. If the
  // open fails, the source still has to be freed here, which the code below does.
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    zip_source_free(src);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (code == ZIP_ER_NOZIP) return Tr("is not a zip archive");
    // libzip refuses an archive whose directory names one entry twice before
    // it says which (from memory, no file can be missing here).
    if (code == ZIP_ER_EXISTS || code == ZIP_ER_NOENT) return Tr("holds two entries of the same name");
    return Tr("is not a zip archive that can be read (damaged)");
  }
  zip_error_fini(&error);

  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  // The count is checked before any entry is inflated. A negative count, which is an error, is
  // treated as an empty archive.
  if (count > kMaxEntries)
    return Fill(Tr("holds %1 entries, more than %2"), {std::to_string(count), std::to_string(kMaxEntries)});
  if (count <= 0) return Tr("is an empty archive");

  // Maps each lowercased name to the first name seen with it. A second "LEV01.DAT" "appears
  // twice", while a later "lev01.dat" "differs only in case". A clash is reported before the
  // name's own problems.
  std::map<std::string, std::string> lowerNames;
  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    const char* raw = zip_get_name(zip.get(), i, ZIP_FL_ENC_RAW);
    if (!raw) return Fill(Tr("entry %1 has no readable name"), {std::to_string(i + 1)});
    const std::string name = raw;
    // The entry's name, then what is wrong with it.
    auto shown = [&name](const std::string& what) { return Fill(Tr("entry '%1' %2"), {Shown(name), what}); };
    const std::string lower = text::AsciiLower(name);
    if (lowerNames.count(lower))
      return shown(lowerNames[lower] == name ? Tr("appears twice")
                                             : Fill(Tr("differs only in case from '%1'"), {Shown(lowerNames[lower])}));
    lowerNames[lower] = name;
    if (const std::string p = NameProblem(name); !p.empty()) return shown(p);

    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip.get(), i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
      // Unix keeps the mode in the high 16 bits. A mode with no type bits is let through; a link,
      // or any type other than a regular file, is refused. Entries made on other systems are not
      // checked here.
      const mode_t mode = mode_t(attributes >> 16);
      if (S_ISLNK(mode)) return shown(Tr("is a link"));
      if ((mode & S_IFMT) != 0 && !S_ISREG(mode))
        return shown(Tr("is not a regular file (a device, folder or pipe)"));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), i, 0, &st) != 0) return shown(Tr("cannot be read"));
    // Encryption and compression method are judged only where the entry's stat marks them as
    // known. Any method other than stored or deflated is refused.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return shown(Tr("is encrypted"));
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
      return shown(Tr("is stored with a method this game does not read"));

    std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(zip.get(), i, 0));
    if (!f) return shown(Fill(Tr("cannot be opened (%1)"), {zip_strerror(zip.get())}));
    // The sizes in the headers are the sender's word: count what comes out.
    std::string data;
    char buf[8192];
    // The limit is tested after each chunk, so at most one buffer beyond kMaxEntryBytes is ever
    // held.
    for (;;) {
      const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
      if (n < 0) {
        const int code = zip_error_code_zip(zip_file_get_error(f.get()));
        return shown(code == ZIP_ER_CRC ? Tr("fails its CRC check") : Tr("cannot be unpacked (damaged)"));
      }
      if (n == 0) break;
      data.append(buf, std::size_t(n));
      if (data.size() > kMaxEntryBytes) return shown(Tr("would unpack to more than 64 KiB"));
    }
    // Each entry is kept under its name as written in the archive; the map orders the entries by
    // name.
    out[name] = std::move(data);
  }
  return {};
}

// Judges the entries as a set: a valid set.txt, valid levels, no gaps.
std::string JudgeSet(const Entries& entries) {
  // set.txt must parse; the levels are then judged on their own. Every level entry must pass
  // LevelBytesProblem, and every number from 1 up to the highest present must exist: levels 1, 2
  // and 4 give "no" level 3. Problems are reported in the map's name order.
  const auto text = entries.find(kSetFile);
  if (text == entries.end()) return Tr("holds no set.txt");
  SetText parsed;
  std::string why;
  if (!ParseSetText(text->second, parsed, why)) return why;
  int last = 0;
  for (const auto& [name, bytes] : entries) {
    const int n = LevelNumberOf(name);
    if (n == 0) continue;
    last = std::max(last, n);
    const std::string p =
        LevelBytesProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), true);
    if (!p.empty()) return Fill(Tr("entry '%1' %2"), {Shown(name), p});
  }
  if (last == 0) return Tr("holds no level file");
  for (int n = 1; n <= last; ++n) {
    const std::string file = lvl::LevelFileName(n);
    if (!entries.count(file)) return Fill(Tr("has a gap in the levels: no %1"), {file});
  }
  return {};
}

// The folder holds exactly these files with these bytes.
bool SameSet(const std::string& folder, const Entries& entries) {
  // Each file in the folder must be an entry and a regular file, with the entry's size and bytes.
  // Because entry names are unique, a matching count then means no entry is missing. A listing
  // error answers no.
  std::error_code ec;
  std::size_t files = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    ++files;
    const std::string name = it->path().filename().string();
    const auto e = entries.find(name);
    std::error_code fec;
    if (e == entries.end() || !it->is_regular_file(fec) || fs::file_size(it->path(), fec) != e->second.size())
      return false;
    std::string bytes(e->second.size(), '\0');
    FILE* f = std::fopen(it->path().c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!read || bytes != e->second) return false;
  }
  return !ec && files == entries.size();
}

// Writes the entries into a new folder; its path, or empty with `why`.
std::string Unpack(const std::string& setsFolder, const Entries& entries, WorkFolder& work, std::string& why) {
  // Each entry is created new (O_EXCL, O_NOFOLLOW) in the open work folder, then written and
  // fsynced. errno from the failing step is kept across close, so strerror reports that step. The
  // folder itself is fsynced too. On failure the folder is removed with what it holds.
  if (!work.Make(setsFolder, why)) return {};
  const std::string temp = work.Path();
  const int dir = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = dir >= 0;
  for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
    const int fd = ::openat(dir, it->first.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    ok = fd >= 0 && files::WriteAll(fd, it->second.data(), it->second.size()) && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) ok = false;
    else errno = err;
  }
  if (ok) ok = ::fsync(dir) == 0;
  if (!ok) why = std::strerror(errno);
  if (dir >= 0) ::close(dir);
  if (ok) ::chmod(temp.c_str(), 0755);
  if (!ok) {
    std::error_code ec;
    fs::remove_all(temp, ec);
    return {};
  }
  return temp;
}

}  // namespace

std::string NameFromFile(const std::string& path) {
  std::string base = fs::path(path).filename().string();
  // The extension is cut, whatever its case, only when something is left before it.
  const std::string ext = kShareExtension;
  if (base.size() > ext.size() && text::AsciiLower(base.substr(base.size() - ext.size())) == ext)
    base.resize(base.size() - ext.size());
  // Every character other than an ASCII letter, a digit or '_' becomes '-', and then leading
  // dashes are removed: "-my set" becomes "-my-set" and then "my-set". If nothing is left, the
  // name is "set".
  for (char& c : base)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) c = '-';
  base.erase(0, base.find_first_not_of('-'));
  if (base.empty()) base = "set";
  // Room for "-99" behind it.
  if (base.size() > kMaxName - 3) base.resize(kMaxName - 3);
  return base;
}

ImportResult ImportSet(const std::string& path, const std::string& setsFolder, const std::vector<std::string>& taken) {
  // Each refusal starts with the file's own name, escaped, and never the whole path.
  const std::string shown = Shown(fs::path(path).filename().string());
  std::string bytes, why;
  if (!files::ReadSmallFile(path, kMaxShareBytes, bytes, why)) return Refuse(shown + ": " + why);
  Entries entries;
  if (const std::string p = ReadEntries(bytes, entries); !p.empty()) return Refuse(shown + ": " + p);
  if (const std::string p = JudgeSet(entries); !p.empty()) return Refuse(shown + ": " + p);

  const std::string base = NameFromFile(path);
  // Names the caller gives as taken, compared in ASCII lowercase.
  auto reserved = [&](const std::string& n) {
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return text::AsciiLower(t) == text::AsciiLower(n); });
  };
  std::error_code ec;
  // New folders private to the player, as the XDG rules ask.
  if (!files::MakeFolders(setsFolder, why)) return Refuse(shown + ": " + Fill(Tr("cannot make %1: %2"), {setsFolder, why}));
  RemoveLeftovers(setsFolder);

  std::string unpacked;
  WorkFolder work;  // locked until the set is in place or gone
  // Tries base, then base-2 up to base-99. A path that exists is passed over, unless it is a
  // folder that holds exactly these entries: then the set counts as already imported, and any copy
  // unpacked for an earlier name is removed.
  for (int k = 1; k <= 99; ++k) {
    const std::string name = k == 1 ? base : base + "-" + std::to_string(k);
    if (reserved(name)) continue;
    const std::string target = setsFolder + "/" + name;
    struct stat st {};
    // lstat, so a link at the name counts as taken and is not followed; it fails S_ISDIR and is
    // skipped.
    if (::lstat(target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode) && SameSet(target, entries)) {
        if (!unpacked.empty()) fs::remove_all(unpacked, ec);
        ImportResult r;
        r.ok = r.existed = true;
        r.name = name;
        r.folder = target;
        return r;
      }
      continue;
    }
    // The entries are unpacked once, at the first free name, and the same copy is offered to each
    // later name.
    if (unpacked.empty()) {
      unpacked = Unpack(setsFolder, entries, work, why);
      if (unpacked.empty()) return Refuse(shown + ": " + Fill(Tr("cannot write into %1: %2"), {setsFolder, why}));
    }
    // Never over a folder that appeared meanwhile.
    if (::renameat2(AT_FDCWD, unpacked.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      ImportResult r;
      r.ok = true;
      r.name = name;
      r.folder = target;
      return r;
    }
    // EEXIST or ENOTEMPTY means the name was taken after the lstat, so the loop tries the next
    // name. Any other error ends the import, and the copy is removed.
    if (errno != EEXIST && errno != ENOTEMPTY) {
      why = std::strerror(errno);
      fs::remove_all(unpacked, ec);
      return Refuse(shown + ": " + Fill(Tr("cannot move the set into place: %1"), {why}));
    }
  }
  // All 99 names are taken or reserved: the unpacked copy is removed before the import is refused.
  if (!unpacked.empty()) fs::remove_all(unpacked, ec);
  return Refuse(shown + ": " + Fill(Tr("no free name for %1 in %2"), {base, setsFolder}));
}

}  // namespace sets
