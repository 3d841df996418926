// Reading what a WAV file says about itself, without its samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace plat {

struct WavHeader {
  int format = 0;  // 1 PCM, 3 float, 0xFFFE extensible, others compressed
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
  uint64_t dataBytes = 0;
  uint64_t frames = 0;  // samples per channel
  double duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Reads the RIFF header, the "fmt " chunk and the size of the "data" chunk.
// On failure returns false and says why in `error`.
bool readWavHeader(const std::filesystem::path& file, WavHeader& out, std::string& error);

}  // namespace plat
