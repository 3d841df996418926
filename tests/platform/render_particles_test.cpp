// Particle systems: emission timing on the game clock, the emission switch,
// the alive test with children, time scale 0, world-space particles and
// replayable randomness.
#include <vector>

#include "platform/particles.h"
#include "platform/render_world.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Frame times that add up exactly in binary, so counts at a time are exact.
constexpr double kStep = 0.125;

class Particles : public vctest::WorldFixture {
 protected:
  RenderWorld& rw = RenderWorld::install(world);

  // Made on an inactive object, so that playOnAwake acts on the fields the
  // test sets: call start() once they are set.
  ParticleSystem& system(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = make(name, parent);
    o.setActive(false);
    return o.addComponent<ParticleSystem>();
  }
  static void start(ParticleSystem& ps) { ps.object().setActive(true); }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) world.runFrame(kStep);
  }
};

TEST_F(Particles, ABurstLivesItsLifetimeAndThenTheSystemEnds) {
  ParticleSystem& ps = system("Explosion");
  ps.playOnAwake = false;
  ps.duration = 0.5f;
  ps.emissionRate = 0;
  ps.burstCount = 12;
  ps.startLifetime = 1;
  start(ps);
  EXPECT_FALSE(ps.isPlaying());
  ps.play();
  EXPECT_EQ(ps.particleCount(), 12);  // the burst comes with play
  EXPECT_TRUE(ps.isPlaying());
  run(0.875);
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_TRUE(ps.isAlive());
  EXPECT_FALSE(ps.isEmitting());  // past its duration
  run(0.125);                     // age 1: the lifetime is over
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, TheRateEmitsOverTheDurationOnly) {
  ParticleSystem& ps = system("Smoke");
  ps.duration = 1;
  ps.emissionRate = 10;
  ps.startLifetime = 5;
  start(ps);
  EXPECT_TRUE(ps.isPlaying());  // playOnAwake
  EXPECT_EQ(ps.particleCount(), 0);
  run(0.5);
  EXPECT_EQ(ps.particleCount(), 5);
  run(0.5);
  EXPECT_EQ(ps.particleCount(), 10);
  run(2);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isAlive());
  // The first particle was emitted at 0.1 s and dies at 5.1 s, the last at 6 s.
  run(2);
  EXPECT_EQ(ps.particleCount(), 10);
  run(0.125);
  EXPECT_EQ(ps.particleCount(), 9);
  run(0.875);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, NothingMovesOrDiesAtTimeScaleZero) {
  ParticleSystem& ps = system("Dust");
  ps.looping = true;
  ps.emissionRate = 8;
  ps.startLifetime = 0.5f;
  start(ps);
  run(0.5);
  const int count = ps.particleCount();
  ASSERT_GT(count, 0);
  std::vector<ParticleSystem::Particle> before = ps.particles();
  world.setTimeScale(0);
  run(3);
  ASSERT_EQ(ps.particleCount(), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(ps.particles()[i].position, before[i].position);
    EXPECT_EQ(ps.particles()[i].age, before[i].age);
  }
  EXPECT_TRUE(ps.isAlive());

  // A finished burst stays alive while time stands still.
  ParticleSystem& flash = system("Flash");
  flash.playOnAwake = false;
  flash.emissionRate = 0;
  flash.burstCount = 3;
  flash.startLifetime = 0.1f;
  flash.duration = 0.1f;
  start(flash);
  flash.play();
  run(1);
  EXPECT_TRUE(flash.isAlive());
  world.setTimeScale(1);
  run(0.125);
  EXPECT_FALSE(flash.isAlive());
}

TEST_F(Particles, TheEmissionSwitchStopsNewParticlesAndLetsTheOthersLiveOn) {
  ParticleSystem& dust = system("DustLeft");
  dust.looping = true;
  dust.emissionRate = 16;
  dust.startLifetime = 1;
  dust.startSpeed = 2;
  start(dust);
  run(1);
  EXPECT_EQ(dust.particleCount(), 16);
  dust.setEmissionEnabled(false);
  EXPECT_FALSE(dust.emissionEnabled());
  EXPECT_FALSE(dust.isEmitting());
  Vec3 newest = dust.particles().back().position;
  run(0.5);
  EXPECT_EQ(dust.particleCount(), 8);  // only deaths: the older half is gone
  EXPECT_NEAR(distance(dust.particles().back().position, newest), 1, 1e-4);  // 2 m/s for 0.5 s
  run(0.5);
  EXPECT_EQ(dust.particleCount(), 0);
  // Still playing: a switched-off emitter of a looping system counts as alive.
  EXPECT_TRUE(dust.isPlaying());
  EXPECT_TRUE(dust.isAlive());
  dust.setEmissionEnabled(true);
  run(0.5);
  EXPECT_EQ(dust.particleCount(), 8);
}

TEST_F(Particles, StopEndsEmissionAndLeavesParticlesToLiveOut) {
  ParticleSystem& ps = system("Muzzle");
  ps.looping = true;
  ps.emissionRate = 8;
  ps.startLifetime = 0.5f;
  start(ps);
  run(0.5);
  ASSERT_EQ(ps.particleCount(), 4);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isAlive());
  run(0.25);
  EXPECT_EQ(ps.particleCount(), 2);
  run(0.25);
  EXPECT_FALSE(ps.isAlive());
  ps.play();
  EXPECT_TRUE(ps.isAlive());
}

TEST_F(Particles, PlayingAPlayingSystemChangesNothing) {
  ParticleSystem& ps = system("Flash");
  ps.emissionRate = 0;
  ps.burstCount = 4;
  ps.duration = 1;
  ps.startLifetime = 2;
  start(ps);
  EXPECT_EQ(ps.particleCount(), 4);
  run(0.5);
  ps.play();
  EXPECT_EQ(ps.particleCount(), 4);
  EXPECT_DOUBLE_EQ(ps.time(), 0.5);
}

TEST_F(Particles, TheAliveTestCountsTheChildrensParticles) {
  ParticleSystem& root = system("Explosion");
  root.playOnAwake = false;
  root.emissionRate = 0;
  ParticleSystem& sparks = system("Sparks", &root.object());
  sparks.playOnAwake = false;
  sparks.emissionRate = 0;
  sparks.burstCount = 5;
  sparks.startLifetime = 2;
  ParticleSystem& smoke = system("Smoke", &sparks.object());  // a grandchild
  smoke.playOnAwake = false;
  smoke.emissionRate = 0;
  smoke.burstCount = 1;
  smoke.startLifetime = 3;
  start(smoke);
  start(sparks);
  start(root);

  EXPECT_FALSE(root.isAlive());
  root.play();  // with its children
  EXPECT_TRUE(sparks.isPlaying());
  EXPECT_TRUE(smoke.isPlaying());
  run(1.5);  // the root's own second is over, the children's particles live on
  EXPECT_FALSE(root.isAlive(false));
  EXPECT_TRUE(root.isAlive());
  run(0.5);
  EXPECT_FALSE(sparks.isAlive(false));
  EXPECT_TRUE(root.isAlive());  // the grandchild still holds a particle
  run(1);
  EXPECT_FALSE(root.isAlive());

  // Playing without children leaves them alone.
  root.play(false);
  EXPECT_TRUE(root.isPlaying());
  EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(Particles, SwitchingOffClearsAndSwitchingOnPlaysAgain) {
  ParticleSystem& ps = system("Flame");
  ps.looping = true;
  ps.emissionRate = 8;
  start(ps);
  run(0.5);
  ASSERT_GT(ps.particleCount(), 0);
  ps.object().setActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());
  ps.play();  // not simulated while inactive: refused
  EXPECT_FALSE(ps.isPlaying());
  ps.object().setActive(true);
  EXPECT_TRUE(ps.isPlaying());
  run(0.5);
  EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(Particles, LoopingSystemsRepeatTheirBurstEveryCycleUpToTheCap) {
  ParticleSystem& ps = system("Fountain");
  ps.looping = true;
  ps.duration = 0.5f;
  ps.emissionRate = 0;
  ps.burstCount = 3;
  ps.startLifetime = 10;
  start(ps);
  EXPECT_EQ(ps.particleCount(), 3);
  run(1);
  EXPECT_EQ(ps.particleCount(), 9);  // bursts at 0, 0.5 and 1
  ps.maxParticles = 10;
  run(1);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isAlive());
}

TEST_F(Particles, ParticlesFlyInWorldSpaceAlongTheEmitterAndFallWithGravity) {
  rw.setParticleGravity(Vec3(0, -8, 0));
  ParticleSystem& ps = system("Jet");
  ps.playOnAwake = false;
  ps.shape = EmitterShape::Cone;
  ps.coneAngle = 0;
  ps.radius = 0;
  ps.startSpeed = 4;
  ps.emissionRate = 0;
  ps.startLifetime = 10;
  ps.gravityModifier = 0.5f;
  ps.object().transform().setPosition(Vec3(1, 2, 3));
  ps.object().transform().setRotation(Quat::euler(0, 90, 0));  // forward is +X
  start(ps);
  ps.emit(1);
  const ParticleSystem::Particle& p0 = ps.particles()[0];
  EXPECT_EQ(p0.position, Vec3(1, 2, 3));
  EXPECT_NEAR(p0.velocity.x, 4, 1e-5);
  EXPECT_NEAR(p0.velocity.z, 0, 1e-5);

  ps.object().transform().setPosition(Vec3(50, 0, 0));  // the emitter moves away
  run(1);
  const ParticleSystem::Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.velocity.y, -4, 1e-4);  // 1 s at half of 8 m/s²
  EXPECT_NEAR(p.position.x, 5, 1e-4);   // 1 + 4 m/s for 1 s, from where it was emitted
  EXPECT_LT(p.position.y, 2 - 1.5f);
  EXPECT_GT(p.position.y, 2 - 2.5f);
  EXPECT_FLOAT_EQ(p.age, 1);
}

TEST_F(Particles, SphereEmittersFireOutwardFromInsideTheRadius) {
  ParticleSystem& ps = system("Blast");
  ps.playOnAwake = false;
  ps.shape = EmitterShape::Sphere;
  ps.radius = 2;
  ps.startSpeed = 3;
  ps.emissionRate = 0;
  ps.object().transform().setPosition(Vec3(0, 10, 0));
  start(ps);
  ps.emit(50);
  ASSERT_EQ(ps.particleCount(), 50);
  for (const auto& p : ps.particles()) {
    Vec3 offset = p.position - Vec3(0, 10, 0);
    EXPECT_LE(offset.length(), 2 + 1e-4f);
    EXPECT_NEAR(p.velocity.length(), 3, 1e-4);
    if (offset.length() > 1e-3f) {
      EXPECT_GT(dot(offset, p.velocity), 0);
    }
  }
}

TEST(ParticleReplay, TheSameSeedGivesTheSameParticles) {
  auto runOnce = [](uint64_t seed) {
    WorldSettings s;
    s.seed = seed;
    World w(s);
    RenderWorld::install(w);
    ParticleSystem& ps = w.createObject("Dust").addComponent<ParticleSystem>();
    ps.looping = true;
    ps.shape = EmitterShape::Sphere;
    for (int i = 0; i < 30; ++i) {
      ps.object().transform().setPosition(Vec3(static_cast<float>(i), 0, 0));
      w.runFrame(1.0 / 60.0);
    }
    std::vector<Vec3> out;
    for (auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  std::vector<Vec3> a = runOnce(7);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, runOnce(7));
  EXPECT_NE(a, runOnce(8));
}

}  // namespace
