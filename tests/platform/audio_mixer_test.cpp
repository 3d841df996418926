// The sound device's mixer and decoder, driven directly (no device needed):
// voices end only when the model stops them, loops wrap, pitch changes the
// speed, placed sounds pan and fade with distance, a crowd of voices stays
// within full scale; and the shipped clips decode as the model reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../../src/platform/src/audio/mixer.h"
#include "../../src/platform/src/audio/sdl_audio.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/temp_folder.h"
#include "support/world_fixture.h"

using namespace plat;
using plat::audio::ClipSamples;
using plat::audio::Mixer;

namespace {

// A mono clip whose samples count up 1, 2, 3 ... (scaled), so the mix shows
// which sample was played.
std::shared_ptr<ClipSamples> ramp(int frames, int rate) {
  auto c = std::make_shared<ClipSamples>();
  c->rate = rate;
  c->channels = 1;
  for (int i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i + 1) / 100.0f);
  return c;
}

std::vector<float> mixFrames(Mixer& m, size_t frames) {
  std::vector<float> out(frames * 2, -9.0f);
  m.mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, AClipThatRanOutIsSilentButLastsUntilTheModelStopsIt) {
  Mixer m(100);
  m.play(1, ramp(4, 100), {});
  const std::vector<float> out = mixFrames(m, 6);
  const std::vector<float> expected{0.01f, 0.01f, 0.02f, 0.02f, 0.03f, 0.03f, 0.04f, 0.04f, 0, 0, 0, 0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(m.voiceCount(), 1u);
  EXPECT_EQ(mixFrames(m, 2), std::vector<float>(4, 0.0f)) << "no restart";
  m.stop(1);
  EXPECT_EQ(m.voiceCount(), 0u);
  m.stop(1);  // an id already over is allowed
}

TEST(AudioMixer, ALoopWrapsToItsStart) {
  Mixer m(100);
  VoiceSettings s;
  s.loop = true;
  m.play(1, ramp(3, 100), s);
  const std::vector<float> out = mixFrames(m, 7);
  for (size_t f = 0; f < 7; ++f) EXPECT_NEAR(out[f * 2], static_cast<float>(f % 3 + 1) / 100.0f, 1e-6f) << f;
}

TEST(AudioMixer, PitchAndTheClipsOwnRateSetTheSpeed) {
  struct Case {
    float pitch;
    int clipRate;
    std::vector<float> left;  // the first four frames
  };
  for (const Case& c : {Case{2, 100, {0.01f, 0.03f, 0.05f, 0.07f}}, Case{0.5f, 100, {0.01f, 0.015f, 0.02f, 0.025f}},
                        Case{1, 200, {0.01f, 0.03f, 0.05f, 0.07f}}, Case{0, 100, {0.01f, 0.01f, 0.01f, 0.01f}}}) {
    Mixer m(100);
    VoiceSettings s;
    s.pitch = c.pitch;
    m.play(1, ramp(16, c.clipRate), s);
    const std::vector<float> out = mixFrames(m, 4);
    for (size_t f = 0; f < 4; ++f)
      EXPECT_NEAR(out[f * 2], c.left[f], 1e-6f) << "pitch " << c.pitch << " rate " << c.clipRate << " frame " << f;
  }
}

TEST(AudioMixer, PlacedSoundsPanTowardTheirSideAndFadeWithDistance) {
  Mixer m(48000);
  m.setListener({0, 0, 0}, Quat::euler(0, 90, 0));  // facing +X: +Z is to the left
  VoiceSettings s;
  s.spatialBlend = 1;
  float l = 0, r = 0;
  s.position = {0, 0, -3};  // to the listener's right
  m.gains(s, l, r);
  EXPECT_GT(r, l * 3);
  EXPECT_GT(l, 0) << "the far ear still hears a little";
  s.position = {0, 0, 3};
  m.gains(s, l, r);
  EXPECT_GT(l, r * 3);
  s.position = {2, 0, 0};  // straight ahead, within the near distance
  m.gains(s, l, r);
  EXPECT_NEAR(l, r, 1e-5f);
  EXPECT_NEAR(l * l + r * r, 2, 1e-4f) << "equal power, full volume";
  float nearL = l;
  s.position = {Mixer::kNearDistance + Mixer::kRolloffDistance, 0, 0};
  m.gains(s, l, r);
  EXPECT_NEAR(l, nearL * 0.5f, 1e-4f) << "halved one roll-off distance past the near distance";

  // A flat sound ignores the listener; volume scales both ears.
  s.spatialBlend = 0;
  s.volume = 0.5f;
  s.position = {0, 0, -300};
  m.gains(s, l, r);
  EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_FLOAT_EQ(r, 0.5f);
}

TEST(AudioMixer, ACrowdOfVoicesBendsBelowFullScaleInsteadOfWrapping) {
  Mixer m(100);
  auto loud = std::make_shared<ClipSamples>();
  loud->rate = 100;
  loud->samples = {0.9f, -0.9f, 0.05f, 0.0f};
  for (VoiceId id = 1; id <= 12; ++id) m.play(id, loud, {});
  const std::vector<float> out = mixFrames(m, 4);
  for (float x : out) EXPECT_LE(std::abs(x), 1.0f);
  EXPECT_GT(out[0], 0.95f) << "still loud";
  EXPECT_LT(out[2], -0.95f) << "and still the right sign";
  EXPECT_EQ(out[6], 0.0f);
  EXPECT_NEAR(out[4], 0.6f, 1e-6f) << "quiet sums pass untouched";
}

// Every clip the game ships decodes to as many samples as the model's clip
// table (read from the file headers) says, in the small format they are made in.
TEST(ShippedSounds, DecodeToTheDurationsTheModelReadsAndStaySmall) {
  World world;
  AudioWorld& audio = AudioWorld::install(world);
  const auto folder = assetDir() / "sounds";
  ASSERT_GE(audio.loadFolder(folder), 4u);
  for (const char* name : {"gunshot", "explosion", "engine_hum", "pickup_chime"}) {
    const AudioClip* clip = audio.findClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->channels, 1) << name;
    EXPECT_EQ(clip->sampleRate, 22050) << name;
    EXPECT_EQ(clip->bitsPerSample, 16) << name;
    EXPECT_LT(std::filesystem::file_size(clip->file), 100u * 1024u) << name;
    std::string error;
    auto samples = audio::decodeWav(clip->file, error);
    ASSERT_NE(samples, nullptr) << name << ": " << error;
    EXPECT_EQ(samples->rate, 22050);
    EXPECT_NEAR(static_cast<double>(samples->frames()) / samples->rate, clip->duration, 1e-6) << name;
    float peak = 0;
    for (float x : samples->samples) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.5f) << name << " is audible";
    EXPECT_LE(peak, 1.0f) << name;
  }
}

TEST(ShippedSounds, AFileThatIsNoWavIsRefusedWithAReason) {
  plat_test::TempFolder dir;
  plat_test::writeFile(dir / "noise.wav", "RIFF but not really");
  std::string error;
  EXPECT_EQ(audio::decodeWav(dir / "noise.wav", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
