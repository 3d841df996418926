// The clip table: durations read from WAV headers, names from the folder
// layout, and files that are no readable WAV.
#include <cstdint>
#include <string>

#include "platform/audio.h"
#include "platform/temp_folder.h"
#include "support/world_fixture.h"

using namespace plat;
using plat_test::TempFolder;
using plat_test::writeFile;

namespace {

// Builds WAV files byte by byte, writes them to a temporary folder and checks what AudioWorld
// makes of them. The builders nest: little-endian numbers go into chunks, chunks into a RIFF body,
// and wav() joins the usual two into a complete file of zero samples. Working in chunks lets a
// test leave out, add or misstate a single part. The fixture then loads the files and looks the
// clips up by name.
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Lowest byte first: 44100 is 0xAC44 and is written as 44 AC 00 00.
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// statedSize is written as given and may differ from the body's real size, which is how a stream
// of unknown length is imitated. An odd body gets a pad byte that the size does not count:
// "INFOabc" is stated as 7 bytes and takes up 8.
std::string chunk(const std::string& id, const std::string& body, uint32_t statedSize) {
  std::string s = id;
  put32(s, statedSize);
  s += body;
  if (body.size() & 1) s += '\0';
  return s;
}
std::string chunk(const std::string& id, const std::string& body) {
  return chunk(id, body, static_cast<uint32_t>(body.size()));
}

// The defaults describe 16-bit mono PCM at 8000 frames a second, so wav({}, 4000) lasts 0.5 s.
struct Format {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
};
std::string fmtChunk(const Format& f) {
  std::string b;
  uint16_t block = static_cast<uint16_t>(f.channels * f.bits / 8);
  put16(b, f.tag);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, f.rate * block);
  // Four-bit mono gives 1 * 4 / 8 = 0 bytes per frame in whole numbers, so 1 is written instead of
  // a zero block size.
  put16(b, block ? block : 1);
  put16(b, f.bits);
  return chunk("fmt ", b);
}
std::string riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The RIFF size counts the four bytes of "WAVE" and the chunks, but not "RIFF" or the size field
  // itself.
  put32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
std::string wav(const Format& f, uint32_t frames) {
  return riff(fmtChunk(f) + chunk("data", std::string(frames * f.channels * f.bits / 8, '\0')));
}

class Clips : public vctest::WorldFixture {
 protected:
  AudioWorld& audio = AudioWorld::install(world);
  TempFolder dir;

  double duration(const std::string& name) {
    const AudioClip* c = audio.findClip(name);
    // -1 marks a clip that is not in the table, since 0 is a valid duration for an empty one.
    return c ? c->duration : -1;
  }
};

TEST_F(Clips, DurationsComeFromTheHeaders) {
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
  };
  Format stereo16{1, 2, 44100, 16};
  Format mono8{1, 1, 8000, 8};
  Format float32{3, 1, 48000, 32};
  Format extensible{0xFFFE, 2, 22050, 24};
  std::string adpcmFmt = fmtChunk({2, 1, 22050, 4});
  std::string fact;
  put32(fact, 44100);  // 2 s of samples, whatever the data size says
  // Seconds are frames over rate: stereo16 has 66150 / 44100 = 1.5. The compressed case takes its
  // 44100 samples from the fact chunk, over 22050 gives 2, and the streamed one has 8000 one-byte
  // frames left in the file, 1 s at 8000.
  const Case cases[] = {
      {"stereo16", wav(stereo16, 44100 * 3 / 2), 1.5},
      {"mono8", wav(mono8, 2000), 0.25},
      {"float32", wav(float32, 4800), 0.1},
      {"extensible", wav(extensible, 22050 * 2), 2},
      // Chunks before the data (an odd-sized one padded) are skipped.
      {"tagged", riff(chunk("LIST", "INFOabc") + fmtChunk(stereo16) + chunk("junk", std::string(9, 'x')) +
                      chunk("data", std::string(44100 * 4, '\0'))),
       1},
      {"compressed", riff(adpcmFmt + chunk("fact", fact) + chunk("data", std::string(1000, '\0'))), 2},
      // Written as a stream, without the data size: the file's rest counts.
      {"streamed", riff(fmtChunk(mono8) + chunk("data", std::string(8000, '\0'), 0xFFFFFFFFu)), 1},
      {"empty", wav(stereo16, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir / (std::string(c.name) + ".wav"), c.bytes);
    ASSERT_TRUE(audio.loadClipFile(c.name, dir / (std::string(c.name) + ".wav")));
    EXPECT_NEAR(duration(c.name), c.seconds, 1e-9);
  }
  const AudioClip* s = audio.findClip("stereo16");
  EXPECT_EQ(s->channels, 2);
  EXPECT_EQ(s->sampleRate, 44100);
  EXPECT_EQ(s->bitsPerSample, 16);
  EXPECT_EQ(s->file, dir / "stereo16.wav");
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(Clips, AFileThatIsNoReadableWavIsReportedAndNotLoaded) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string zeroRate = fmtChunk({1, 1, 0, 16});
  const Case cases[] = {
      {"text", "hello, this is not a sound", "not a RIFF/WAVE"},
      {"nofmt", riff(chunk("data", "abcd")), "no fmt chunk"},
      {"nodata", riff(fmtChunk({})), "no data chunk"},
      {"shortfmt", riff(chunk("fmt ", "abc")), "short fmt chunk"},
      {"zerorate", riff(zeroRate + chunk("data", "abcd")), "invalid format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass overwrites the same file but loads it under a new clip name, so the lookup below
    // concerns this case alone.
    writeFile(dir / "bad.wav", c.bytes);
    EXPECT_FALSE(audio.loadClipFile(c.name, dir / "bad.wav"));
    EXPECT_EQ(audio.findClip(c.name), nullptr);
    EXPECT_TRUE(logs.contains(c.reason)) << logs.lines().back();
  }
  EXPECT_FALSE(audio.loadClipFile("gone", dir / "missing.wav"));
  EXPECT_TRUE(logs.contains("cannot be opened"));
}

TEST_F(Clips, AFolderNamesClipsByTheirPathWithoutTheExtension) {
  std::filesystem::create_directories(dir / "weapons" / "heavy");
  writeFile(dir / "explosion.wav", wav({}, 8000));
  writeFile(dir / "weapons" / "shot.WAV", wav({}, 4000));
  writeFile(dir / "weapons" / "heavy" / "cannon.wav", wav({}, 16000));
  writeFile(dir / "weapons" / "broken.wav", "nope");
  writeFile(dir / "readme.txt", "not a sound");
  // Five files, three clips: shot.WAV counts despite its upper-case extension, broken.wav is
  // refused with a warning and readme.txt is not loaded.
  EXPECT_EQ(audio.loadFolder(dir.path()), 3u);
  EXPECT_EQ(audio.clipCount(), 3u);
  EXPECT_DOUBLE_EQ(duration("explosion"), 1);
  EXPECT_DOUBLE_EQ(duration("weapons/shot"), 0.5);
  EXPECT_DOUBLE_EQ(duration("weapons/heavy/cannon"), 2);
  EXPECT_EQ(logs.count(LogLevel::warning, "broken.wav"), 1u);

  EXPECT_EQ(audio.loadFolder(dir / "nowhere"), 0u);
  EXPECT_EQ(logs.count(LogLevel::warning, "not found"), 1u);
}

TEST_F(Clips, ClipsRegisteredInCodeReplaceLoadedOnes) {
  writeFile(dir / "horn.wav", wav({}, 8000));
  audio.loadFolder(dir.path());
  const AudioClip* before = audio.findClip("horn");
  audio.registerClip("horn", 3);
  // Comparing addresses shows that a pointer obtained earlier stays valid and now sees the new
  // duration.
  EXPECT_EQ(audio.findClip("horn"), before);  // same entry, refilled
  EXPECT_DOUBLE_EQ(duration("horn"), 3);
  EXPECT_TRUE(audio.findClip("horn")->file.empty());
  // A negative duration is stored as 0.
  audio.registerClip("silence", -2);
  EXPECT_DOUBLE_EQ(duration("silence"), 0);
}

}  // namespace
