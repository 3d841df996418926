/*
 * Walks the chunks of a RIFF/WAVE file to learn its format and length, seeking past the bodies it
 * does not need. The walk ends at the first data chunk, so fmt and fact chunks count only when
 * they come before it. Results gather in a local header that is copied out on success, so a failed
 * call leaves the caller's header as it was.
 */
#include "wav_header.h"

#include <fstream>

namespace plat {

namespace {

// Puts the bytes together low one first, whatever the machine's own byte order: 44 AC 00 00 in hex
// gives 44100.
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool readExact(std::ifstream& in, unsigned char* buf, size_t n) {
  in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

bool readWavHeader(const std::filesystem::path& file, WavHeader& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  std::error_code ec;
  const uint64_t fileSize = std::filesystem::file_size(file, ec);
  unsigned char riff[12];
  if (!readExact(in, riff, 12) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE") {
    error = "is not a RIFF/WAVE file";
    return false;
  }
  WavHeader h;
  bool haveFmt = false, haveData = false;
  uint64_t factFrames = 0;
  // Follows the read position by hand, so the data branch can tell how many bytes are left in the
  // file.
  uint64_t offset = 12;
  while (!haveData) {
    unsigned char chunk[8];
    if (!readExact(in, chunk, 8)) break;
    offset += 8;
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    uint64_t size = le32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !readExact(in, fmt, 16)) {
        error = "has a short fmt chunk";
        return false;
      }
      h.format = le16(fmt);
      h.channels = le16(fmt + 2);
      h.sampleRate = static_cast<int>(le32(fmt + 4));
      h.blockAlign = le16(fmt + 12);
      h.bitsPerSample = le16(fmt + 14);
      haveFmt = true;
      // Chunk bodies are padded to an even length, and the pad byte is not part of the size. A fmt
      // size of 25 skips 9 bytes plus 1 of padding.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "fact" && size >= 4) {
      unsigned char fact[4];
      if (!readExact(in, fact, 4)) break;
      factFrames = le32(fact);
      in.seekg(static_cast<std::streamoff>(size - 4 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      // Streams written without knowing their length put 0 or ~0 here; what
      // the file holds is the truth then.
      const uint64_t rest = fileSize > offset ? fileSize - offset : 0;
      // A size larger than the file is cut as well: 1000 stated with 600 left gives 600.
      if (size == 0xFFFFFFFFu || size == 0 || size > rest) size = rest;
      h.dataBytes = size;
      haveData = true;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
    offset += size + (size & 1);
    if (!in) break;
  }
  if (!haveFmt) {
    error = "has no fmt chunk";
    return false;
  }
  if (!haveData) {
    error = "has no data chunk";
    return false;
  }
  if (h.channels <= 0 || h.sampleRate <= 0 || h.blockAlign <= 0) {
    error = "has an invalid format (channels, sample rate or block size of 0)";
    return false;
  }
  // Uncompressed frames come from the block size: 176400 bytes in blocks of 4 are 44100 frames.
  // Compressed files without a usable fact count take the same division.
  const bool uncompressed = h.format == 1 || h.format == 3 || h.format == 0xFFFE;
  // Compressed data states its length in samples in the fact chunk.
  h.frames = (!uncompressed && factFrames > 0) ? factFrames : h.dataBytes / static_cast<uint64_t>(h.blockAlign);
  out = h;
  return true;
}

}  // namespace plat
