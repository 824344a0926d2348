// Writes 16-bit PCM mono wave files.
#pragma once
#include <string>
#include <vector>

namespace snd {

// Converts -1..1 samples to 16-bit (rounded, clamped) and writes a canonical
// RIFF/WAVE file through a temporary name and a rename, so that a failed
// build never leaves half a file that looks finished. False on any failure.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);

// Writes bytes to path the same way.
bool WriteFileAtomic(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace snd
