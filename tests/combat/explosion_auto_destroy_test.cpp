// Explosion clean-up: effects go when their particles and sounds end, and at
// the latest 10 s after their first frame.
#include "combat/explosion_auto_destroy.h"
#include "platform/audio.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Tests shape the template first and spawn afterwards, since a clone carries what the template
// held when it was cloned. ExplosionAutoDestroy is on the template from SetUp on, so each spawned
// clone cleans itself up.
class Explosion : public vctest::WorldFixture {
 protected:
  AudioWorld& audio = AudioWorld::install(world);
  SceneObject& tmpl = world.createDetachedObject("Boom", nullptr, true);

  void SetUp() override {
    WorldFixture::SetUp();
    audio.registerClip("blast", 3.0);
    tmpl.addComponent<ExplosionAutoDestroy>();
  }

  // Eight particles come out in one burst and nothing follows, so without looping the effect is
  // over when they die at 1 s, not when the 0.5 s duration ends.
  ParticleSystem& addParticles(SceneObject& o, bool looping) {
    auto& p = o.addComponent<ParticleSystem>();
    p.looping = looping;
    p.duration = 0.5f;
    p.burstCount = 8;
    p.emissionRate = 0;
    p.startLifetime = 1;
    return p;
  }
  SceneObject& spawn() { return world.clone(tmpl, {0, 0, 0}, Quat::identity()); }

  // Game seconds until the clone is gone (frames of kFrame), or -1 within `limit`.
  double lifetime(SceneObject& clone, double limit = 12) {
    // The reference turns empty on removal, which the plain C++ reference cannot show. The default
    // limit of 12 s lies beyond the 10 s cap, and a result of -1 fails the comparisons with
    // positive times.
    Ref<SceneObject> r = clone.ref();
    const double start = world.time();
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      frame();
      if (!r) return world.time() - start;
    }
    return -1;
  }
};

}  // namespace

TEST_F(Explosion, AnEffectWithNothingToRunGoesAtTheEndOfItsFirstFrame) {
  SceneObject& clone = spawn();
  Ref<SceneObject> r = clone.ref();
  frame();
  EXPECT_FALSE(r);
}

TEST_F(Explosion, AnEffectStaysWhileItsParticlesLiveAndGoesWhenTheyHaveDied) {
  // The particles sit on a child, so the clean-up has to look below its own object.
  SceneObject& flash = world.createDetachedObject("Flash", &tmpl, true);
  addParticles(flash, false);
  EXPECT_NEAR(lifetime(spawn()), 1.0, 3 * kFrame);
}

TEST_F(Explosion, AnEffectStaysWhileASoundPlays) {
  auto& s = tmpl.addComponent<SoundSource>();
  s.clip = "blast";
  s.playOnAwake = true;
  EXPECT_NEAR(lifetime(spawn()), 3.0, 2 * kFrame);
}

TEST_F(Explosion, ALoopingEffectIsRemovedTenSecondsAfterItsFirstFrame) {
  addParticles(tmpl, true);
  SceneObject& clone = spawn();
  Ref<SceneObject> r = clone.ref();
  frame();  // the first frame: the cap is set from here
  const double first = world.time();
  while (r && world.time() < first + 20) frame();
  EXPECT_NEAR(world.time() - first, 10.0, 2 * kFrame);
}

TEST_F(Explosion, ThePausedGameKeepsTheEffect) {
  addParticles(tmpl, false);
  SceneObject& clone = spawn();
  Ref<SceneObject> r = clone.ref();
  frame();
  world.setTimeScale(0);
  // These 20 s are twice the cap, so a cap that ran on while the game is paused would remove the
  // effect here.
  simulate(20);
  EXPECT_TRUE(r);
  world.setTimeScale(1);
  simulate(1.1);
  EXPECT_FALSE(r);
}

TEST_F(Explosion, AParticleSystemThatWasRemovedNoLongerHoldsTheEffect) {
  auto& s = tmpl.addComponent<SoundSource>();
  s.clip = "blast";
  s.playOnAwake = true;
  SceneObject& smoke = world.createDetachedObject("Smoke", &tmpl, true);
  // Looping smoke alone would hold the effect until the 10 s cap. With it removed, the 3 s sound
  // decides, less the one frame that has already run.
  addParticles(smoke, true);
  SceneObject& clone = spawn();
  Ref<SceneObject> r = clone.ref();
  frame();
  world.remove(*clone.transform().find("Smoke")->object().ref());
  EXPECT_NEAR(lifetime(clone), 3.0 - kFrame, 2 * kFrame);
}
