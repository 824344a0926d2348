/*
 * Reads and writes the binary recording file. Encode lays out a magic and version, the set and the
 * starting playfield, the high-score entries before play, the level records, the input stream, a
 * trailer with the claimed end, and a SHA-256 over all of it. Decode reverses this with a Reader
 * that turns any overrun into a flag checked once at the end. It then checks the hash, the ranges
 * and the stream, which CheckStream (version 1) or CheckSteps (version 2) walk. ReadRecordingFile
 * loads a regular file within the size limit and passes its bytes to Decode.
 */
#include "game/replay/recording.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/files/layout.h"

namespace glinto::replay {

namespace {

// Eight bytes with no terminating zero, compared with memcmp at the start of every file.
constexpr char kMagic[8] = {'G', 'L', 'I', 'N', 'T', 'O', 'R', 'C'};
// Written right after the stream, so a stream length that lands in the wrong place shows up as a
// mismatched mark.
constexpr char kTrailerMark[4] = {'E', 'N', 'D', '.'};
// The digest fills the file's last 32 bytes.
constexpr std::size_t kHashSize = 32;
// A text field's length goes in one byte, so longer strings are cut to their first 255 bytes when
// written.
constexpr std::size_t kMaxName = 255;

// One-shot OpenSSL digest of the n bytes; out starts zeroed.
std::array<std::uint8_t, kHashSize> Sha256(const std::uint8_t* data, std::size_t n) {
  std::array<std::uint8_t, kHashSize> out{};
  unsigned int len = 0;
  EVP_Digest(data, n, out.data(), &len, EVP_sha256(), nullptr);
  return out;
}

// Appends integers low byte first: U32(0x12345678) writes 78 56 34 12, the order Reader expects.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(std::uint8_t(v));
    U8(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(std::uint16_t(v));
    U16(std::uint16_t(v >> 16));
  }
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void Text(const std::string& s) {
    const std::size_t n = std::min(s.size(), kMaxName);
    U8(std::uint8_t(n));
    Raw(s.data(), n);
  }
};

// Reads within the bytes it was given; any read past the end marks it short
// and gives zeros, so a check at the end catches every truncation.
class Reader {
 public:
  // Holds only a view: the caller keeps the bytes alive while the Reader is used.
  Reader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  bool shortRead = false;
  // at_ never passes n_, because U8 stops at the end and a short Raw jumps to n_.
  std::size_t Left() const { return n_ - at_; }
  std::uint8_t U8() {
    if (at_ >= n_) {
      shortRead = true;
      return 0;
    }
    return p_[at_++];
  }
  // The low byte is read first; a byte past the end reads as zero.
  std::uint16_t U16() {
    const std::uint16_t lo = U8();
    return std::uint16_t(lo | (U8() << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    return lo | (std::uint32_t(U16()) << 16);
  }
  // On a short read nothing is copied and the rest is consumed, so every later read is short too.
  bool Raw(void* out, std::size_t n) {
    if (Left() < n) {
      shortRead = true;
      at_ = n_;
      return false;
    }
    // An empty field's buffer may be null, which memcpy must never see.
    if (n != 0) std::memcpy(out, p_ + at_, n);
    at_ += n;
    return true;
  }
  // A length byte, then that many bytes; if fewer remain, the string comes back empty and
  // shortRead is set.
  std::string Text() {
    std::string s(U8(), '\0');
    if (!Raw(s.data(), s.size())) s.clear();
    return s;
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_, at_ = 0;
};

// Any other speed delay makes a file unreadable rather than damaged.
bool KnownSpeed(int delay) { return delay == 5 || delay == 9 || delay == 13 || delay == 17; }

ReadResult Damaged(const std::string& why) { return {ReadStatus::Damaged, why}; }

// Walks the input stream: every record complete, every level index known,
// and the play no longer than the limit.
ReadResult CheckStream(const Recording& r) {
  const std::vector<std::uint8_t>& st = r.stream;
  // ticks counts single input bytes plus each repeat's count; starts, waits and steps are held to
  // their own limits.
  std::uint64_t ticks = 0, starts = 0, waits = 0, steps = 0;
  bool anyTick = false;
  for (std::size_t i = 0; i < st.size();) {
    const std::uint8_t op = st[i++];
    // A byte below 0x80 is one tick's input bits as SampleBits packs them.
    if (op < 0x80) {
      ++ticks;
      anyTick = true;
    } else if (op == kRepeat) {
      // The count is LEB128: seven bits per byte, low bits first, a set high bit meaning more
      // follow. Bytes 0x96 0x01 give 22 + 128 = 150.
      std::uint64_t count = 0;
      int shift = 0;
      for (;;) {
        // At most five bytes are taken (shifts 0 to 28), so a count stays below 2^35.
        if (i >= st.size() || shift > 28) return Damaged("an input record is cut short");
        const std::uint8_t b = st[i++];
        count |= std::uint64_t(b & 0x7F) << shift;
        shift += 7;
        if (!(b & 0x80)) break;
      }
      // A repeat replays the previous tick's input, so one must come first.
      if (!anyTick) return Damaged("a repeat before any tick");
      ticks += count;
    } else if (op == kWaitEnd) {
      // A wait's end is followed by one input byte, which must be below 0x80.
      if (i >= st.size() || st[i] >= 0x80) return Damaged("a wait's record is cut short");
      ++i;
      if (++waits > kMaxWaits) return Damaged("more than " + std::to_string(kMaxWaits) + " waits for a key");
    } else if (op == kTimer) {
      if (++steps > kMaxTimerSteps) return Damaged("more than " + std::to_string(kMaxTimerSteps) + " bonus-timer steps");
    } else if (op == kLoad) {
      // The record is followed by the level number and an index into levels.
      if (i + 2 > st.size()) return Damaged("a level's record is cut short");
      if (++starts > kMaxLevelStarts) return Damaged("more than " + std::to_string(kMaxLevelStarts) + " level starts");
      const std::uint8_t index = st[i + 1];
      // The index must name a stored level unless it marks a load that failed.
      if (index != kLoadFailed && index >= r.levels.size()) return Damaged("a level that the file does not hold");
      i += 2;
    } else {
      return Damaged("an unknown input record");
    }
    // Checked after every record, so an oversized repeat count is caught as soon as it is read.
    if (ticks * std::uint64_t(r.speedDelay) > kMaxPlayMs) return Damaged("more than 10 hours of play");
  }
  return {};
}

// Version 2: every step complete, and the steps and the clock within the
// limits.
ReadResult CheckSteps(const Recording& r) {
  // Each step is its input byte followed by a LEB128 advance of the clock, and a repeat adds that
  // many more steps with the same advance. A step advancing 13 followed by repeat 4 gives 5 steps
  // and a clock of 65.
  const std::vector<std::uint8_t>& st = r.stream;
  std::uint64_t steps = 0, clock = 0, lastAdvance = 0;
  bool anyStep = false;
  const auto leb = [&st](std::size_t& i, std::uint64_t& out) {
    out = 0;
    for (int shift = 0;; shift += 7) {
      // Like CheckStream's count: at most five bytes.
      if (i >= st.size() || shift > 28) return false;
      const std::uint8_t b = st[i++];
      out |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
  };
  for (std::size_t i = 0; i < st.size();) {
    const std::uint8_t op = st[i++];
    std::uint64_t n = 0;
    if (op < 0x80) {
      if (!leb(i, lastAdvance)) return Damaged("a step's record is cut short");
      ++steps;
      clock += lastAdvance;
      anyStep = true;
    } else if (op == kRepeat) {
      if (!leb(i, n)) return Damaged("an input record is cut short");
      if (!anyStep) return Damaged("a repeat before any step");
      steps += n;
      clock += n * lastAdvance;
    } else if (op == kCheck) {
      // Only skipped here; Player compares the four bytes with the game's checksum during
      // playback.
      if (i + 4 > st.size()) return Damaged("a check's record is cut short");
      i += 4;
    } else {
      // Version 2 holds only steps, repeats and checks; wait, timer and load records count as
      // damage here.
      return Damaged("an unknown input record");
    }
    if (steps > kMaxSteps) return Damaged("more than 10 hours of play");
    // The game's clock never wraps within one recording.
    if (clock > 0x7FFFFFFFull) return Damaged("a clock past what a game can run");
  }
  return {};
}

}  // namespace

// Bit 0 is left and bit 6 is focusLost. The top bit stays clear, which keeps an input byte apart
// from record codes at 0x80 and above. Left with go gives 1 | 8 = 9.
std::uint8_t SampleBits(bool left, bool right, bool pause, bool go, bool restart, bool quit, bool focusLost) {
  return std::uint8_t((left ? 1 : 0) | (right ? 2 : 0) | (pause ? 4 : 0) | (go ? 8 : 0) | (restart ? 16 : 0) |
                      (quit ? 32 : 0) | (focusLost ? 64 : 0));
}

// Version 1 keeps its own layout: no rules byte, no level start or failure fields, and a
// closedInDelay. Every other version is written as version 2.
std::vector<std::uint8_t> Encode(const Recording& r) {
  Writer w;
  const bool v1 = r.version == kVersion1;
  w.Raw(kMagic, sizeof kMagic);
  w.U16(v1 ? kVersion1 : kVersion2);
  w.Text(r.setName);
  w.Text(r.setTitle);
  w.U16(std::uint16_t(r.lastLevel));
  w.U16(std::uint16_t(r.speedDelay));
  // Bit 0 is the coloured ball and bit 1 is practice, as Decode reads them.
  w.U8(std::uint8_t((r.colouredBall ? 1 : 0) | (r.practice ? 2 : 0)));
  if (!v1) w.U8(r.rules);
  w.U16(std::uint16_t(r.level));
  w.U16(std::uint16_t(r.lives));
  w.U16(std::uint16_t(r.extraLives));
  w.U32(std::uint32_t(r.score));
  // No count is written, so Decode reads as many entries as a fresh Recording holds.
  for (const HiScoreEntry& e : r.entriesBefore) {
    w.Text(e.name);
    w.U16(std::uint16_t(e.level));
    w.U32(std::uint32_t(e.score));
  }
  // The level count takes one byte. Each level's bytes carry no length, so both sides rely on the
  // size LevelBytes.bytes already has.
  w.U8(std::uint8_t(r.levels.size()));
  for (const LevelBytes& l : r.levels) {
    w.U8(l.number);
    if (!v1) {
      w.U16(l.from);
      w.U8(l.failed ? 1 : 0);
    }
    w.Raw(l.bytes.data(), l.bytes.size());
  }
  w.U32(std::uint32_t(r.stream.size()));
  w.Raw(r.stream.data(), r.stream.size());
  w.Raw(kTrailerMark, sizeof kTrailerMark);
  w.Text(r.name);
  w.U16(std::uint16_t(r.entry));
  w.U8(r.closed ? 1 : 0);
  if (v1) w.U16(r.closedInDelay);
  w.U32(std::uint32_t(r.claim.score));
  w.U16(std::uint16_t(r.claim.level));
  w.U16(std::uint16_t(r.claim.lives));
  w.U32(r.claim.ticks);
  // The hash covers every byte written before it and goes last.
  const auto hash = Sha256(w.bytes.data(), w.bytes.size());
  w.Raw(hash.data(), hash.size());
  return std::move(w.bytes);
}

ReadResult Decode(const std::vector<std::uint8_t>& bytes, Recording& out) {
  // The size limit is checked before anything is hashed or copied.
  if (bytes.size() > kMaxFileBytes) return {ReadStatus::Unreadable, "larger than 16 MiB"};
  if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return {ReadStatus::Unreadable, "not a Glinto recording"};
  Reader head(bytes.data() + sizeof kMagic, 2);
  const std::uint16_t version = head.U16();
  // The version is read before the hash is checked, so a file of another format is reported by its
  // version, not as a bad checksum.
  if (version != kVersion1 && version != kVersion2)
    return {ReadStatus::Unreadable, "a recording of version " + std::to_string(version) +
                                        ", this game reads versions 1 and 2"};
  // A file must at least hold the magic, the version and the hash.
  if (bytes.size() < sizeof kMagic + 2 + kHashSize) return Damaged("cut short");
  const std::size_t body = bytes.size() - kHashSize;
  if (std::memcmp(Sha256(bytes.data(), body).data(), bytes.data() + body, kHashSize) != 0)
    return Damaged("its checksum does not match: altered or cut short");

  Recording r;
  r.version = version;
  const bool v1 = version == kVersion1;
  // Version 1 files carry no rules byte and are taken as played under rules version 1.
  r.rules = v1 ? rules::kRulesVersion1 : std::uint8_t(0);
  // Reads only between the version and the hash.
  Reader in(bytes.data() + sizeof kMagic + 2, body - sizeof kMagic - 2);
  r.setName = in.Text();
  r.setTitle = in.Text();
  r.lastLevel = std::int16_t(in.U16());
  r.speedDelay = std::int16_t(in.U16());
  const std::uint8_t flags = in.U8();
  r.colouredBall = flags & 1;
  r.practice = flags & 2;
  if (!v1) r.rules = in.U8();
  r.level = std::int16_t(in.U16());
  r.lives = std::int16_t(in.U16());
  r.extraLives = std::int16_t(in.U16());
  r.score = std::int32_t(in.U32());
  for (HiScoreEntry& e : r.entriesBefore) {
    e.name = in.Text();
    e.level = std::int16_t(in.U16());
    e.score = std::int32_t(in.U32());
  }
  r.levels.resize(in.U8());
  for (LevelBytes& l : r.levels) {
    l.number = in.U8();
    if (!v1) {
      l.from = in.U16();
      l.failed = in.U8() != 0;
    }
    in.Raw(l.bytes.data(), l.bytes.size());
  }
  const std::uint32_t streamSize = in.U32();
  // The declared stream size is checked against what remains before the resize, so a huge size in
  // a damaged file never allocates.
  if (streamSize > in.Left()) return Damaged("cut short");
  r.stream.resize(streamSize);
  in.Raw(r.stream.data(), streamSize);
  char mark[sizeof kTrailerMark] = {};
  in.Raw(mark, sizeof mark);
  r.name = in.Text();
  r.entry = std::int16_t(in.U16());
  r.closed = in.U8() != 0;
  if (v1) r.closedInDelay = in.U16();
  r.claim.score = std::int32_t(in.U32());
  r.claim.level = std::int16_t(in.U16());
  r.claim.lives = std::int16_t(in.U16());
  r.claim.ticks = in.U32();
  // This one check of shortRead catches a truncation in any field above.
  if (in.shortRead || std::memcmp(mark, kTrailerMark, sizeof mark) != 0) return Damaged("cut short");
  // Extra bytes between the claim and the hash are damage, even though the hash matched.
  if (in.Left() != 0) return Damaged("bytes after its end");

  if (!KnownSpeed(r.speedDelay)) return {ReadStatus::Unreadable, "an unknown speed (" + std::to_string(r.speedDelay) + ")"};
  // lastLevel must lie in 1..99, and the starting level in 1..lastLevel.
  if (r.lastLevel < 1 || r.lastLevel > 99 || r.level < 1 || r.level > r.lastLevel) return Damaged("a level out of range");
  if (r.entry < 0 || r.entry > 12) return Damaged("a high-score entry out of range");
  // The product is taken in 64 bits, so a large claimed tick count cannot wrap past the limit.
  if (std::uint64_t(r.claim.ticks) * std::uint64_t(r.speedDelay) > kMaxPlayMs)
    return Damaged("more than 10 hours of play");
  if (r.rules < rules::kRulesVersion1 || r.rules > rules::kRulesNewest)
    return {ReadStatus::Unreadable, "played under rules of version " + std::to_string(r.rules) +
                                        ", this game knows versions 1 to " + std::to_string(rules::kRulesNewest)};
  // The stream is walked last, once the speed it multiplies by is known to be valid.
  if (ReadResult s = v1 ? CheckStream(r) : CheckSteps(r); !s.ok()) return s;
  // out is written only here, so on any failure the caller's recording keeps what it held.
  out = std::move(r);
  return {};
}

ReadResult ReadRecordingFile(const std::string& path, Recording& out) {
  // Without blocking: a pipe or a device in its place is no recording.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {ReadStatus::Unreadable, "cannot be opened: " + files::Reason(errno)};
  // fstat is done on the open descriptor, so the checks apply to the very file that is read.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return {ReadStatus::Unreadable, "cannot be read: " + files::Reason(err)};
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return {ReadStatus::Unreadable, S_ISDIR(st.st_mode) ? "a folder, not a recording" : "not a regular file"};
  }
  // A file already over the limit is refused before any byte is read.
  if (std::uint64_t(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return {ReadStatus::Unreadable, "larger than 16 MiB"};
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::size_t(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return {ReadStatus::Unreadable, "cannot be read: " + files::Reason(err)};
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
    // It may grow while it is read.
    if (bytes.size() > kMaxFileBytes) {
      ::close(fd);
      return {ReadStatus::Unreadable, "larger than 16 MiB"};
    }
  }
  ::close(fd);
  // Decode does all checks on the content.
  return Decode(bytes, out);
}

std::string EndLine(const GameEnd& end) {
  // Gives, for example, "score 1200, level 3, 4500 ticks"; lives are not shown.
  return "score " + std::to_string(end.score) + ", level " + std::to_string(end.level) + ", " +
         std::to_string(end.ticks) + " ticks";
}

}  // namespace glinto::replay
