// The explore, evade and seek-health enemy: its required parts, wandering,
// fleeing from the threat after a hit and firing back with a pushed shot,
// driving to the nearest pickup when low, and its model's +X front.
#include <cmath>

#include "combat/combat_physics_fixture.h"
#include "combat/vehicle_health.h"
#include "enemies/enemy_ai.h"
#include "platform/audio.h"

using namespace plat;

namespace {

class ShotSoundCounter : public NullAudioBackend {
 public:
  explicit ShotSoundCounter(int& plays) : plays_(plays) {}
  void play(VoiceId, const AudioClip&, const VoiceSettings&) override { ++plays_; }

 private:
  int& plays_;
};

using State = EnemyAI::AIState;

class LegacyEnemy : public vctest::CombatPhysicsFixture {
 protected:
  int soundPlays = 0;
  AudioWorld& audio = AudioWorld::install(world, std::make_unique<ShotSoundCounter>(soundPlays));
  SceneObject& bullet = makeProjectileTemplate();
  TargetHealth& scout = makeBodyVehicle("Scout", {0, 0, 0}, true);
  VehicleHealth& adapter = scout.object().addComponent<VehicleHealth>();
  EnemyAI& ai = scout.object().addComponent<EnemyAI>();
  RigidBody& body = *scout.object().getComponent<RigidBody>();
  // The threat while nobody drives: a bare marker, 10 m behind the scout's +X front.
  SceneObject& dummy = make("Dummy");

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    audio.registerClip("cannon", 0.2);
    bullet.getComponent<RigidBody>()->setMass(1);
    // A tail gun at the rear (local -X): the scout flees nose first and fires
    // back over its tail, clear of its own 2 m wide body.
    SceneObject& fp = make("TailGun", &scout.object());
    fp.transform().setLocalPosition({-3, 0.5f, 0});
    ai.firePoint = fp.transform().ref();
    ai.projectilePrefab = bullet.ref();
    ai.audioSource = scout.object().addComponent<SoundSource>().ref<SoundSource>();
    ai.shootSound = "cannon";
    dummy.transform().setPosition({-10, 0, 0});
    ai.playerTarget = dummy.transform().ref();
  }

  void step() { world.runFrame(world.fixedDeltaTime()); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Damage that reaches the scout's health component, then the frame in which
  // the adapter copies it: the next step sees the drop.
  void hit(float amount) {
    scout.TakeDamage(amount);
    step();
  }
  SceneObject& pickup(const std::string& name, Vec3 at) {
    SceneObject& p = make(name);
    p.setTag("HealthPickup");
    p.transform().setPosition(at);
    return p;
  }
  Vec3 position() const { return body.position(); }
  Vec3 front() const { return body.rotation() * Vec3(1, 0, 0); }
};

}  // namespace

TEST_F(LegacyEnemy, WithoutARigidBodyOrAnAdapterItLogsAnErrorAndSwitchesItselfOff) {
  SceneObject& bare = make("Wreck");
  auto& a = bare.addComponent<EnemyAI>();
  SceneObject& shell = make("Shell");
  shell.addComponent<RigidBody>().setUseGravity(false);
  auto& b = shell.addComponent<EnemyAI>();
  // An adapter named in the scene-file field is used even on another object.
  SceneObject& rig = make("Rig");
  rig.addComponent<RigidBody>().setUseGravity(false);
  auto& c = rig.addComponent<EnemyAI>();
  c.vehicleHealth = adapter.ref<VehicleHealth>();
  step();  // the first frame; from here the clock and the physics steps agree
  EXPECT_TRUE(logs.contains("Wreck EnemyAI precisa de Rigidbody."));
  EXPECT_FALSE(logs.contains("Wreck EnemyAI precisa de VehicleHealth."));
  EXPECT_TRUE(logs.contains("Shell EnemyAI precisa de VehicleHealth."));
  EXPECT_EQ(logs.count(LogLevel::error), 2u);
  EXPECT_FALSE(a.enabled());
  EXPECT_FALSE(b.enabled());
  EXPECT_TRUE(c.enabled());
  EXPECT_TRUE(ai.enabled());
  EXPECT_EQ(ai.vehicleHealth.get(), &adapter);
  EXPECT_EQ(ai.state(), State::Explore);
  EXPECT_EQ(body.interpolation(), Interpolation::Interpolate);
}

TEST_F(LegacyEnemy, ItWandersAtFullSpeedTowardARandomPointAroundItselfAndRenewsItInTime) {
  ai.playerTarget.reset();
  step();
  const Vec3 start = position();
  const Vec3 goal = ai.currentExplorePoint();
  EXPECT_LE(distance(goal, start), ai.exploreRadius + 1e-3f);
  EXPECT_FLOAT_EQ(goal.y, start.y);
  EXPECT_NEAR(ai.explorePointExpiry(), world.time() + 6, 1e-6);

  // Every step drives moveSpeed × step time along the body's +X, level.
  for (int i = 0; i < 20; ++i) {
    const Vec3 before = position();
    step();
    if (ai.currentExplorePoint() != goal) break;  // reached: a fresh point
    EXPECT_NEAR(distance(position(), before), 6 * 0.02f, 1e-4) << i;
    EXPECT_FLOAT_EQ(position().y, start.y) << i;
  }
  simulate(6.1);  // past the point's life
  EXPECT_NE(ai.currentExplorePoint(), goal);
  EXPECT_EQ(ai.state(), State::Explore);
}

TEST_F(LegacyEnemy, AnExplorePointExactlyAtTheReachDistanceCountsAsReached) {
  ai.moveSpeed = 0;
  step();
  const Vec3 goal = ai.currentExplorePoint();
  ai.reachPointDistance = std::nextafter(distance(position(), goal), 0.0f);
  steps(3);
  EXPECT_EQ(ai.currentExplorePoint(), goal);
  ai.reachPointDistance = distance(position(), goal);
  step();
  EXPECT_NE(ai.currentExplorePoint(), goal);
}

TEST_F(LegacyEnemy, AHitMakesItFleeNoseFirstStraightAwayFromTheThreatWithItsPlusXFront) {
  ai.turnSpeed = 1000;  // turns fully in one step
  ai.projectilePrefab.reset();
  dummy.transform().setPosition({0, 0, -10});  // flee toward +Z
  step();
  hit(10);
  step();
  EXPECT_EQ(ai.state(), State::Evade);
  EXPECT_TRUE(logs.contains("Scout ENTROU EM MODO DE FUGA."));
  step();  // the turn lands with the step after it is asked for
  const Vec3 start = position();
  steps(50);
  EXPECT_NEAR(distance(front(), {0, 0, 1}), 0, 0.01);
  EXPECT_NEAR(distance(body.rotation() * Vec3::up(), {0, 1, 0}), 0, 0.01);
  EXPECT_NEAR(position().z - start.z, 6, 0.05);
  EXPECT_NEAR(position().x, start.x, 0.02);
}

TEST_F(LegacyEnemy, EachHitProlongsTheFlightToThreeSecondsAfterTheLatestAndLogsAgain) {
  ai.projectilePrefab.reset();
  step();
  double lastHit = 0;
  for (int i = 0; i < 3; ++i) {
    hit(5);
    step();
    lastHit = world.time();
    EXPECT_EQ(ai.state(), State::Evade) << i;
    EXPECT_NEAR(ai.evadeEnd(), lastHit + 3, 1e-6) << i;
    if (i < 2) steps(48);  // 1 s between hits
  }
  EXPECT_EQ(logs.count("Scout ENTROU EM MODO DE FUGA."), 3u);
  while (world.time() + 1e-6 < lastHit + 3 - world.fixedDeltaTime()) step();
  EXPECT_EQ(ai.state(), State::Evade);
  steps(2);  // the clock reaches the end within a step's rounding
  EXPECT_EQ(ai.state(), State::Explore);
  EXPECT_NEAR(ai.explorePointExpiry(), world.time() + 6, 0.03);
}

TEST_F(LegacyEnemy, WhileFleeingItFiresBackAForcePushedShotOncePerFireRate) {
  ai.moveSpeed = 0;
  ai.turnSpeed = 0;  // the muzzle stays put
  step();
  hit(10);
  soundPlays = 0;
  const size_t before = projectiles().size();
  step();  // the first step with the threat in range fires at once
  ASSERT_EQ(projectiles().size() - before, 1u);
  EXPECT_EQ(soundPlays, 1);
  EXPECT_NEAR(ai.nextShotTime(), world.time() + 1, 1e-6);
  SceneObject& shot = *projectiles().back();
  const Vec3 muzzle = ai.firePoint->position();
  const Vec3 d = (dummy.transform().position() - muzzle).normalised();
  EXPECT_NEAR(distance(shot.transform().forward(), d), 0, 1e-4);
  // 5000 N over one 0.02 s step on 1 kg: 100 m/s, no spin.
  step();
  const auto* rb = shot.getComponent<RigidBody>();
  EXPECT_NEAR(distance(rb->velocity(), d * 100), 0, 0.05);
  EXPECT_NEAR(rb->angularVelocity().length(), 0, 1e-4);

  // Kept fleeing by fresh hits, it fires again only after the fire rate.
  for (int i = 0; i < 45; ++i) {
    if (i % 20 == 0) scout.TakeDamage(1);
    step();
  }
  EXPECT_EQ(soundPlays, 1);
  steps(5);
  EXPECT_EQ(soundPlays, 2);
  Ref<SceneObject> first = shot.ref();
  simulate(3.1);
  EXPECT_FALSE(first);  // removed 3 s after the shot
}

TEST_F(LegacyEnemy, ItFiresAtAThreatUpToExactlyTheAttackDistance) {
  struct Case {
    const char* what;
    float x;
    bool fires;
  };
  ai.moveSpeed = 0;
  step();
  for (const Case c : {Case{"exactly at the attack distance", -15, true},
                       Case{"just past the attack distance", -15.01f, false}}) {
    dummy.transform().setPosition({c.x, 0, 0});
    soundPlays = 0;
    hit(1);
    steps(55);  // more than the fire rate
    EXPECT_EQ(soundPlays > 0, c.fires) << c.what;
    EXPECT_EQ(ai.state(), State::Evade) << c.what;
  }
}

TEST_F(LegacyEnemy, AShotAtAThreatOnItsMuzzleLaunchesNothingButSpendsTheCooldown) {
  ai.moveSpeed = 0;
  ai.turnSpeed = 0;  // the muzzle stays put
  step();
  dummy.transform().setPosition(ai.firePoint->position() + Vec3(0.05f, 0, 0));
  hit(1);
  const size_t before = projectiles().size();
  step();
  EXPECT_EQ(projectiles().size(), before);
  EXPECT_EQ(soundPlays, 0);
  EXPECT_NEAR(ai.nextShotTime(), world.time() + 1, 1e-6);
}

TEST_F(LegacyEnemy, ADestinationWithinATenthOfAMetreHorizontallyLeavesItUnturnedAndUnmoved) {
  // Fleeing from a threat right above it, and seeking a pickup right above it.
  step();
  dummy.transform().setPosition(position() + Vec3(0.05f, 8, 0.05f));
  hit(5);
  const Vec3 start = position();
  const Quat turn = body.rotation();
  steps(10);
  EXPECT_EQ(ai.state(), State::Evade);
  EXPECT_EQ(soundPlays, 0);
  EXPECT_NEAR(distance(position(), start), 0, 1e-5);
  EXPECT_NEAR(angle(body.rotation(), turn), 0, 1e-3);

  pickup("Medkit", position() + Vec3(0.05f, 8, 0));
  hit(70);
  steps(10);
  EXPECT_EQ(ai.state(), State::SeekHealth);
  EXPECT_NEAR(distance(position(), start), 0, 1e-5);
  EXPECT_NEAR(angle(body.rotation(), turn), 0, 1e-3);
}

TEST_F(LegacyEnemy, WithNoThreatAFlightTurnsBackToExploringAtOnce) {
  ai.playerTarget.reset();
  step();
  hit(10);
  step();
  EXPECT_TRUE(logs.contains("Scout ENTROU EM MODO DE FUGA."));
  EXPECT_EQ(ai.state(), State::Explore);
}

TEST_F(LegacyEnemy, TheDrivenVehicleIsTheThreatWhereverItIs) {
  ai.turnSpeed = 1000;
  ai.projectilePrefab.reset();
  TargetHealth& buggy = makeBodyVehicle("Buggy", {0, 0, 500}, false);
  EnterVehicle::currentVehicle = buggy.transform().ref();
  step();
  hit(10);
  steps(20);
  // Away from the buggy 500 m up the road, not from the dummy behind it.
  EXPECT_NEAR(distance(front(), {0, 0, -1}), 0, 1e-3);
}

TEST_F(LegacyEnemy, ALowHitAtExactlyTheThresholdSendsItToTheNearestPickupWithoutAFlight) {
  pickup("FarKit", {30, 0, 0});
  SceneObject& near = pickup("NearKit", {0, 0, 12});
  step();
  hit(70);  // 30 of 100: exactly the threshold
  step();
  EXPECT_FALSE(logs.contains("ENTROU EM MODO DE FUGA."));
  EXPECT_EQ(ai.state(), State::SeekHealth);
  EXPECT_EQ(ai.healthTarget(), &near.transform());
  const float before = distance(position(), near.transform().position());
  steps(100);
  // It stays around the pickup, which does nothing for an enemy.
  EXPECT_LT(distance(position(), near.transform().position()), before - 6);
  EXPECT_EQ(ai.state(), State::SeekHealth);
  EXPECT_EQ(soundPlays, 0);
}

TEST_F(LegacyEnemy, APickupExactlyAtTheReachDistanceIsReachedAndOnlyThenDoesARecoveredVehicleExplore) {
  ai.moveSpeed = 0;
  SceneObject& kit = pickup("Kit", {3, 0, 0});
  step();
  ai.healthReachDistance = std::nextafter(3.0f, 0.0f);
  hit(80);
  step();
  ASSERT_EQ(ai.state(), State::SeekHealth);
  ASSERT_EQ(ai.healthTarget(), &kit.transform());

  // Health back above the threshold (not by the pickup): it still goes on
  // to the pickup first.
  scout.health = 90;
  steps(5);
  EXPECT_EQ(ai.state(), State::SeekHealth);
  EXPECT_EQ(ai.healthTarget(), &kit.transform());
  ai.healthReachDistance = 3;
  step();
  EXPECT_EQ(ai.state(), State::Explore);
  EXPECT_EQ(ai.healthTarget(), nullptr);
}

TEST_F(LegacyEnemy, LowAndWithNoPickupAnywhereItStandsStill) {
  step();
  hit(75);
  const Vec3 start = position();
  steps(50);
  EXPECT_NEAR(distance(position(), start), 0, 1e-5);
  EXPECT_EQ(soundPlays, 0);

  // A pickup that appears later is driven to; a removed one is forgotten.
  SceneObject& kit = pickup("Kit", {0, 0, 20});
  steps(2);
  EXPECT_EQ(ai.healthTarget(), &kit.transform());
  world.remove(kit);
  steps(2);
  EXPECT_EQ(ai.healthTarget(), nullptr);
  const Vec3 held = position();
  steps(10);
  EXPECT_NEAR(distance(position(), held), 0, 1e-5);
}

TEST_F(LegacyEnemy, WithAZeroMaximumEveryHitStartsAFlightAndItNeverSeeksAPickup) {
  pickup("Kit", {0, 0, 10});
  ai.projectilePrefab.reset();
  step();
  adapter.maxHealth = 0;
  for (int i = 0; i < 3; ++i) {
    hit(30);
    step();
    EXPECT_EQ(ai.state(), State::Evade) << i;
  }
  EXPECT_EQ(logs.count("Scout ENTROU EM MODO DE FUGA."), 3u);
}

TEST_F(LegacyEnemy, ItStandsStillWhilePausedAndOnceItsAdapterIsGone) {
  step();
  world.setTimeScale(0);
  const Vec3 start = position();
  simulate(1);
  EXPECT_EQ(position(), start);
  world.setTimeScale(1);

  world.removeComponent(adapter);
  step();
  const Vec3 held = position();
  steps(50);
  EXPECT_NEAR(distance(position(), held), 0, 1e-5);
}
