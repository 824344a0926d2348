#include "tools/checker/verify_replay.h"

#include <cstdio>
#include <filesystem>

#include "game/replay/recording.h"
#include "game/replay/verify.h"
#include "platform/files/file_io.h"
#include "proof/sheet_mask.h"

namespace check {

namespace fs = std::filesystem;

namespace {

// The game's pictures as found from this program: the build tree's bin/
// (this program is in tools/checker/ beside it), beside it, or installed.
std::string GamePictures() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const char* rel : {"../../bin", ".", "../share/glinto"}) {
    const fs::path c = self.parent_path() / rel / "Pictures";
    if (fs::is_regular_file(c / "Bricks.bmp", ec)) return fs::weakly_canonical(c, ec).string();
  }
  return {};
}

}  // namespace

int VerifyReplay(const std::string& path, const std::string& data) {
  // The name as typed may hold anything; the terminal gets it escaped.
  const std::string shown = files::Printable(path);
  glinto::replay::Recording rec;
  const glinto::replay::ReadResult read = glinto::replay::ReadRecordingFile(path, rec);
  if (!read.ok()) {
    std::fprintf(stderr, "glinto_check: %s: %s\n", shown.c_str(), read.why.c_str());
    return read.status == glinto::replay::ReadStatus::Unreadable ? 2 : 1;
  }
  if (const std::string never = glinto::ImpossibleStart(rec); !never.empty()) {
    std::fprintf(stderr, "glinto_check: %s: not the game it claims (%s: the game never begins so)\n", path.c_str(),
                 never.c_str());
    return 1;
  }
  // The game plays with the collision pixels of its own brick sheet.
  const rules::CollisionMask mask = SheetMask(data.empty() ? GamePictures() : data + "/Pictures");
  const glinto::ReplayResult r = glinto::PlayRecordingHeadless(rec, mask);
  std::printf("%s\n", glinto::replay::EndLine(r.reached).c_str());
  const bool matches = glinto::MatchesClaim(r, rec);
  if (!matches) {
    std::string why = r.kind == glinto::ReplayResult::Kind::OutOfStep ? r.why
                      : r.reached == rec.claim && r.entry != rec.entry
                          ? "its game takes high-score entry " + std::to_string(r.entry) + ", not " +
                                std::to_string(rec.entry)
                          : "it ends elsewhere";
    std::fprintf(stderr, "glinto_check: %s: not the game it claims (%s; it claims %s)\n", shown.c_str(), why.c_str(),
                 glinto::replay::EndLine(rec.claim).c_str());
  }
  return matches ? 0 : 1;
}

}  // namespace check
