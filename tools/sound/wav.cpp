/*
 * Writes little-endian RIFF data to disk. WriteWav builds the 44-byte WAVE header and the 16-bit
 * samples in memory, then hands them to WriteFileAtomic. WriteFileAtomic writes any byte vector to
 * path.tmp and renames it onto path.
 */
#include "tools/sound/wav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace snd {

namespace {

void Put16(std::vector<unsigned char>& o, std::uint32_t v) {
  o.push_back(static_cast<unsigned char>(v & 255));
  o.push_back(static_cast<unsigned char>((v >> 8) & 255));
}

void Put32(std::vector<unsigned char>& o, std::uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

void PutTag(std::vector<unsigned char>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream before the rename, and a failed open or write returns
    // false before path is touched.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    if (!f) return false;
  }
  std::error_code ec;
  // If the rename fails, the temporary file is removed.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  const std::uint32_t channels = 1, bits = 16;
  const std::uint32_t dataBytes = std::uint32_t(samples.size()) * channels * bits / 8;
  std::vector<unsigned char> o;
  o.reserve(44 + dataBytes + 1);
  PutTag(o, "RIFF");
  // The RIFF size counts everything after its own eight bytes: the 36 header bytes that follow
  // plus the data.
  Put32(o, 36 + dataBytes + (dataBytes & 1));
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, channels);
  Put32(o, std::uint32_t(rate));
  Put32(o, std::uint32_t(rate) * channels * bits / 8);
  Put16(o, channels * bits / 8);
  Put16(o, bits);
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (float s : samples) {
    // Samples are scaled by 32767 and rounded, so 0.5 becomes 16384 and -1 becomes -32767; values
    // beyond ±1 are clamped.
    long v = std::lround(double(s) * 32767.0);
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    // Negative samples are written in two's complement, so -1 becomes 0xFFFF.
    Put16(o, std::uint32_t(std::int32_t(v)) & 0xFFFF);
  }
  if (dataBytes & 1) o.push_back(0);  // chunks are word aligned
  return WriteFileAtomic(path, o);
}

}  // namespace snd
