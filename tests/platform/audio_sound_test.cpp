// Sound sources: how long sounds play on the game clock, one-shots, loops,
// unknown clips, the switch, and what the back end is told.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/scene_file.h"
#include "platform/sound_source.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// An eighth of a second has an exact binary form, so sums of steps carry no rounding error. That
// is why the tests can expect a sound to end on one exact frame: sixteen steps are exactly 2 s.
constexpr double kStep = 0.125;

// One call as the back end received it. A stop leaves clip empty and settings at their defaults,
// and an update leaves clip empty, so a test should read those two fields only where the call
// carries them.
struct Call {
  std::string what;
  VoiceId voice;
  std::string clip;
  VoiceSettings settings;
};

// Owned by the World (through its AudioWorld), so it outlives the sources
// that stop their sounds while the World is torn down.
class RecordingBackend : public AudioBackend {
 public:
  void play(VoiceId v, const AudioClip& c, const VoiceSettings& s) override { calls.push_back({"play", v, c.name, s}); }
  void stop(VoiceId v) override { calls.push_back({"stop", v, "", {}}); }
  void update(VoiceId v, const VoiceSettings& s) override { calls.push_back({"update", v, "", s}); }
  void setListener(Vec3 p, Quat) override { listener = p; }
  std::vector<Call> calls;
  // Starts at a position that no test places a camera at, so a match with the camera can only come
  // from a setListener call.
  Vec3 listener{-1, -1, -1};
};

class Sounds : public vctest::WorldFixture {
 protected:
  RecordingBackend* backend = nullptr;
  // Installed while the fixture is constructed, after the base class has built the world and
  // before SetUp runs.
  AudioWorld& audio = AudioWorld::install(world);

  void SetUp() override {
    WorldFixture::SetUp();
    // The raw pointer has to be taken before the move, because b is null afterwards. It stays
    // usable for as long as the AudioWorld keeps this back end.
    auto b = std::make_unique<RecordingBackend>();
    backend = b.get();
    audio.setBackend(std::move(b));
    audio.registerClip("shot", 0.5);
    audio.registerClip("explosion", 2);
  }
  SoundSource& source(const std::string& name = "Gun") { return make(name).addComponent<SoundSource>(); }
  // Runs whole frames only, rounding to the nearest step: run(0.3) gives 0.3 / 0.125 + 0.5 = 2.9,
  // cut to 2 frames. Use multiples of kStep where the exact end matters.
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) world.runFrame(kStep);
  }
  std::vector<Call>& calls() const { return backend->calls; }
  size_t count(const std::string& what) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise, over the calls of the whole test so far.
    for (auto& c : calls()) n += c.what == what;
    return n;
  }
};

TEST_F(Sounds, AClipPlaysForItsDurationOnTheGameClock) {
  SoundSource& s = source();
  s.clip = "explosion";
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // Fifteen frames, one step short of the 2 s clip.
  run(1.875);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_DOUBLE_EQ(s.time(), 1.875);
  // The sixteenth frame brings the clip to exactly 2 s, and the sound must end within that frame,
  // not in the one after it.
  run(0.125);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  // The device is told when the model ends the sound.
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].what, "play");
  EXPECT_EQ(calls()[0].clip, "explosion");
  EXPECT_EQ(calls()[1].what, "stop");
  EXPECT_EQ(calls()[1].voice, calls()[0].voice);
}

TEST_F(Sounds, NothingEndsAtTimeScaleZeroAndPitchScalesTheLength) {
  SoundSource& s = source();
  s.clip = "shot";
  s.play();
  world.setTimeScale(0);
  run(5);
  EXPECT_TRUE(s.isPlaying());
  world.setTimeScale(1);
  // The new pitch applies to the sound already playing. Each 0.125 s frame now moves it 0.25 s
  // through the clip, so it stands at 0.25 after the first frame and reaches 0.5 after the second.
  s.pitch = 2;  // 0.5 s of clip in 0.25 s
  run(0.125);
  EXPECT_TRUE(s.isPlaying());
  run(0.125);
  EXPECT_FALSE(s.isPlaying());

  s.pitch = 0;  // held where it is
  s.play();
  // With pitch 0 the position never moves towards the end, so only stop() can finish the sound,
  // however long the game runs.
  run(3);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sounds, OneShotsOverlapAndThePlayingTestLastsUntilTheLastEnds) {
  SoundSource& s = source();
  s.volume = 0.8f;
  s.playOneShot("explosion", 0.5f);
  run(1);
  s.playOneShot("shot");
  s.playOneShot("shot");
  EXPECT_EQ(s.voiceCount(), 3u);
  // The game clock reaches 1.5 s: both shots, begun at 1 s, have used their 0.5 s, while the
  // explosion has 0.5 s left.
  run(0.5);
  EXPECT_EQ(s.voiceCount(), 1u);
  EXPECT_TRUE(s.isPlaying());
  run(0.5);
  EXPECT_FALSE(s.isPlaying());
  ASSERT_EQ(calls()[0].what, "play");
  EXPECT_FLOAT_EQ(calls()[0].settings.volume, 0.4f);  // source volume × one-shot scale
  EXPECT_FALSE(calls()[0].settings.loop);
  EXPECT_EQ(count("play"), 3u);
  // Sounds that run out by themselves are stopped on the device too; nothing here calls stop().
  EXPECT_EQ(count("stop"), 3u);
}

TEST_F(Sounds, PlayRestartsTheOwnClipAndLeavesOneShotsAlone) {
  SoundSource& s = source();
  s.clip = "shot";
  s.playOneShot("explosion");
  s.play();
  // The shot is now halfway. Left alone it would end 0.25 s later, so finding two voices 0.375 s
  // after the second play() shows that the restart took effect.
  run(0.25);
  s.play();  // restart: another 0.5 s from here
  // The explosion is already 0.25 s in at this point, so time() follows the own clip and not the
  // one-shots.
  EXPECT_DOUBLE_EQ(s.time(), 0);
  run(0.375);
  EXPECT_EQ(s.voiceCount(), 2u);
  run(0.125);
  EXPECT_EQ(s.voiceCount(), 1u);  // the one-shot goes on
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  // Three of each: the explosion once and the shot twice. The restart must therefore stop the old
  // voice, and stop() must end the one-shot as well as the own clip.
  EXPECT_EQ(count("play"), count("stop"));
}

TEST_F(Sounds, ALoopingClipPlaysUntilStopped) {
  SoundSource& engine = source("Engine");
  engine.clip = "shot";
  engine.loop = true;
  engine.play();
  run(10);
  EXPECT_TRUE(engine.isPlaying());
  // Ten seconds are twenty lengths of the clip, so the time wraps and stays within one length.
  EXPECT_LT(engine.time(), 0.5);
  EXPECT_TRUE(calls()[0].settings.loop);
  engine.stop();
  EXPECT_FALSE(engine.isPlaying());
}

TEST_F(Sounds, AnUnknownClipPlaysForNoTimeAndIsReportedOncePerName) {
  SoundSource& a = source("A");
  SoundSource& b = source("B");
  a.clip = "missing";
  a.play();
  EXPECT_FALSE(a.isPlaying());
  b.playOneShot("missing");
  b.playOneShot("other");
  a.play();
  EXPECT_FALSE(b.isPlaying());
  // Three attempts at this name, from two different sources, leave a single warning, so the record
  // of reported names is not kept per source.
  EXPECT_EQ(logs.count(LogLevel::warning, "'missing'"), 1u);
  EXPECT_EQ(logs.count(LogLevel::warning, "'other'"), 1u);
  EXPECT_TRUE(calls().empty());
  // An empty clip name is "no sound", not an unknown clip.
  SoundSource& c = source("C");
  c.play();
  c.playOneShot("");
  // The total is still the two warnings from above, so the empty names added none.
  EXPECT_EQ(logs.count(LogLevel::warning), 2u);
}

TEST_F(Sounds, SwitchingOffStopsAndPlayOnAwakePlaysOnEachSwitchOn) {
  SceneObject& o = make("Explosion");
  // The object goes off before it gets its source, so clip and playOnAwake are set by the time the
  // first switch-on reads them.
  o.setActive(false);
  SoundSource& s = o.addComponent<SoundSource>();
  s.clip = "explosion";
  s.playOnAwake = true;
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  run(1);
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.play();  // a switched-off source cannot play
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(logs.count(LogLevel::warning, "switched off"), 1u);
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  // The sound was 1 s in when it was switched off. Switching on begins the clip anew and does not
  // resume it.
  EXPECT_DOUBLE_EQ(s.time(), 0);
}

TEST_F(Sounds, TheDeviceFollowsMovesOfPlacedSoundsAndTheMainCamera) {
  SoundSource& s = source("Drone");
  s.clip = "explosion";
  s.spatialBlend = 1;
  s.play();
  run(0.125);
  EXPECT_EQ(count("update"), 0u);  // nothing changed
  s.object().transform().setPosition(Vec3(3, 0, 0));
  s.volume = 0.5f;
  run(0.125);
  // Position and volume changed before the same frame, and the device gets one update that carries
  // both.
  ASSERT_EQ(count("update"), 1u);
  EXPECT_EQ(calls().back().settings.position, Vec3(3, 0, 0));
  EXPECT_FLOAT_EQ(calls().back().settings.volume, 0.5f);
  EXPECT_FLOAT_EQ(calls().back().settings.spatialBlend, 1);

  SceneObject& cam = make("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  cam.transform().setPosition(Vec3(0, 5, -10));
  frame();
  EXPECT_EQ(backend->listener, Vec3(0, 5, -10));
}

TEST_F(Sounds, ScenesSetTheFieldsByNameAndClonesPlayOnAwake) {
  SceneLoader::loadString(world, R"({"templates": [{"name": "Boom", "components": [
    {"type": "SoundSource", "clip": "explosion", "volume": 0.7, "pitch": 1.5, "loop": false,
     "playOnAwake": true, "spatialBlend": 1}]}]})", "scene.json");
  SceneObject& boom = world.clone(*world.findTemplate("Boom"), Vec3(1, 2, 3), Quat::identity());
  SoundSource* s = boom.getComponent<SoundSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->volume, 0.7f);
  EXPECT_FLOAT_EQ(s->pitch, 1.5f);
  EXPECT_TRUE(s->isPlaying());
  // Ten frames bring the clip to 10 × 0.125 × 1.5 = 1.875 s. The eleventh passes its 2 s length at
  // 2.0625 s, so the end need not fall exactly on a frame.
  run(1.25);  // 2 s at pitch 1.5: 1.33 s
  EXPECT_TRUE(s->isPlaying());
  run(0.125);
  EXPECT_FALSE(s->isPlaying());
}

TEST(SoundWithoutAudioWorld, PlaysNothingAndSaysSoOnce) {
  World world;
  CaptureSink logs;
  CaptureSink::Scope scope(logs);
  SoundSource& s = world.createObject("Gun").addComponent<SoundSource>();
  s.clip = "shot";
  s.play();
  s.playOneShot("shot");
  EXPECT_FALSE(s.isPlaying());
  // Both play() and playOneShot() find no AudioWorld, yet only one error is logged.
  EXPECT_EQ(logs.count(LogLevel::error, "no AudioWorld"), 1u);
}

}  // namespace
