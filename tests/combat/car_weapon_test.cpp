// The single gun: when it works, what it aims at, how it leads, and how often
// it fires.
#include "combat/car_weapon.h"
#include "combat/combat_physics_fixture.h"
#include "platform/audio.h"

#include <set>

using namespace plat;

namespace {

class Gun : public vctest::CombatPhysicsFixture {
 protected:
  SceneObject& bullet = makeProjectileTemplate();
  TargetHealth& buggy = makeBodyVehicle("Buggy", {0, 0, 0}, false);
  CarWeapon& gun = buggy.object().addComponent<CarWeapon>();
  // The fire point sits 0.6 m ahead of the 4 m body, the aim point further on.
  SceneObject& firePoint = make("FirePoint", &buggy.object());
  SceneObject& aimPoint = make("AimPoint", &buggy.object());

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    firePoint.transform().setLocalPosition({0, 1, 2.6f});
    aimPoint.transform().setLocalPosition({0, 1, 10});
    gun.bulletPrefab = bullet.ref();
    gun.firePoint = firePoint.transform().ref();
    gun.aimPoint = aimPoint.transform().ref();
    gun.canShoot = true;
  }

  // An enemy whose collider centre is at `centre`.
  TargetHealth& enemyAt(const std::string& name, Vec3 centre) { return makeBodyVehicle(name, centre, true); }

  static InputFrame mouse(bool down) {
    InputFrame f;
    f.add(down ? InputEvent::mouseDown(0) : InputEvent::mouseUp(0));
    return f;
  }
  // Frames with fire held by the mouse for `seconds`; returns the shots fired.
  size_t holdFire(double seconds) {
    const size_t before = shotsSoFar;
    frame(mouse(true));
    simulate(seconds - kFrame, [&](int) { countShots(); });
    countShots();
    frame(mouse(false));
    return shotsSoFar - before;
  }
  void countShots() {
    for (SceneObject* p : projectiles())
      if (seen.insert(p).second) ++shotsSoFar;
  }
  std::set<SceneObject*> seen;
  size_t shotsSoFar = 0;

  Vec3 lastShotVelocity() {
    auto shots = projectiles();
    return shots.empty() ? Vec3() : shots.back()->getComponent<RigidBody>()->velocity();
  }
};

}  // namespace

TEST_F(Gun, PicksTheEnemyNearestTheAimLineAndNeverAPlayerVehicle) {
  TargetHealth& ahead = enemyAt("Ahead", {0, 1, 102.6f});
  enemyAt("Aside", Vec3(0, 1, 2.6f) + Vec3(std::sin(10 * kDegToRad), 0, std::cos(10 * kDegToRad)) * 20);
  makeBodyVehicle("Ally", {0, 1, 30}, false);  // right on the aim line, but a player vehicle
  frame();
  EXPECT_EQ(gun.currentTarget.get(), &ahead.transform());

  // Rechosen every frame: once the leader is gone the other one takes over.
  world.remove(ahead.object());
  frame();
  frame();
  ASSERT_TRUE(gun.currentTarget);
  EXPECT_EQ(gun.currentTarget->object().name(), "Aside");
}

TEST_F(Gun, WithoutAFirePointOrAnAimLineThereIsNoTarget) {
  enemyAt("Ahead", {0, 1, 50});
  frame();
  ASSERT_TRUE(gun.currentTarget);
  aimPoint.transform().setLocalPosition({0, 1, 2.62f});  // 0.02 m: too short an aim line
  frame();
  EXPECT_FALSE(gun.currentTarget);
  aimPoint.transform().setLocalPosition({0, 1, 10});
  gun.firePoint.reset();
  frame();
  EXPECT_FALSE(gun.currentTarget);
}

TEST_F(Gun, TheTargetCentreIsTheMiddleOfItsActiveCollidersOrOneMetreAboveItsOrigin) {
  TargetHealth& e = enemyAt("Raider", {0, 0, 40});
  SceneObject& turret = make("Turret", &e.object());
  turret.transform().setLocalPosition({0, 2, 0});
  turret.addComponent<BoxCollider>().setSize({1, 1, 1});  // box top now at 2.5
  SceneObject& shield = make("Shield", &e.object());
  shield.transform().setLocalPosition({0, 10, 0});
  shield.addComponent<BoxCollider>();
  shield.setActive(false);  // not counted
  frame();
  const Vec3 c = gun.GetTargetCenter(e.transform());
  EXPECT_NEAR(c.x, 0, 1e-3);
  EXPECT_NEAR(c.y, (-0.6f + 2.5f) / 2, 1e-3);
  EXPECT_NEAR(c.z, 40, 1e-3);

  SceneObject& ghost = make("Ghost");
  ghost.transform().setPosition({3, 0, 30});
  ghost.addComponent<TargetHealth>();
  const Vec3 g = gun.GetTargetCenter(ghost.transform());
  EXPECT_NEAR(distance(g, {3, 1, 30}), 0, 1e-5);
}

TEST_F(Gun, TheLeadPointFollowsTheBodyOnTheTargetOrAboveIt) {
  // 60 m from the fire point, crossing at 20 m/s: 0.5 s of flight, 10 m of lead.
  TargetHealth& e = enemyAt("Crossing", {0, 1, 62.6f});
  frame();
  e.object().getComponent<RigidBody>()->setVelocity({20, 0, 0});
  const Vec3 lead = gun.GetPredictedPosition(e.transform());
  EXPECT_NEAR(distance(lead, {10, 1, 62.6f}), 0, 1e-3);

  gun.predictionStrength = 0;
  EXPECT_NEAR(distance(gun.GetPredictedPosition(e.transform()), {0, 1, 62.6f}), 0, 1e-3);
  gun.predictionStrength = 1;
  gun.bulletSpeed = 0;  // flight time is then the distance over 1 m/s
  EXPECT_NEAR(distance(gun.GetPredictedPosition(e.transform()), {1200, 1, 62.6f}), 0, 0.05);
  gun.bulletSpeed = 120;

  // The body on a parent carries the health component's object.
  SceneObject& convoy = make("Convoy");
  convoy.transform().setPosition({0, 0, 32.6f});
  auto& convoyBody = convoy.addComponent<RigidBody>();
  convoyBody.setUseGravity(false);
  SceneObject& trailer = make("Trailer", &convoy);
  trailer.addComponent<TargetHealth>();
  trailer.addComponent<BoxCollider>().setSize({2, 2, 2});
  frame();
  convoyBody.setVelocity({0, 0, 12});
  const Vec3 c = gun.GetTargetCenter(trailer.transform());
  const float t = distance(firePoint.transform().position(), c) / 120;
  EXPECT_NEAR(distance(gun.GetPredictedPosition(trailer.transform()), c + Vec3(0, 0, 12) * t), 0, 1e-3);

  // No body anywhere up the chain: the centre, without lead.
  SceneObject& post = make("Post");
  post.transform().setPosition({0, 0, 20});
  post.addComponent<TargetHealth>();
  EXPECT_NEAR(distance(gun.GetPredictedPosition(post.transform()), {0, 1, 20}), 0, 1e-5);
}

TEST_F(Gun, ShotsGoTowardTheTargetsLeadPointOrAlongTheAimLineWithout) {
  holdFire(kFrame);
  EXPECT_NEAR(distance(lastShotVelocity(), {0, 0, 120}), 0, 1e-2);

  TargetHealth& e = enemyAt("Crossing", {0, 1, 62.6f});
  simulate(0.5);
  e.object().getComponent<RigidBody>()->setVelocity({20, 0, 0});
  holdFire(kFrame);
  const Vec3 v = lastShotVelocity();
  EXPECT_NEAR(v.length(), 120, 1e-2);
  // Aimed ahead of the crossing enemy, by about 10 m at 60 m.
  EXPECT_GT(v.x, 0);
  EXPECT_NEAR(v.x / v.z, 10.0f / 60.0f, 0.01);
}

TEST_F(Gun, WithAutoAimOffItFiresAlongItsAimLineWhateverIsAhead) {
  gun.autoAim = false;
  aimPoint.transform().setLocalPosition({3, 1, 10});
  enemyAt("Raider", {0, 1, 40});
  holdFire(kFrame);
  EXPECT_FALSE(gun.currentTarget);
  const Vec3 expected = Vec3(3, 0, 7.4f).normalised() * 120;
  EXPECT_NEAR(distance(lastShotVelocity(), expected), 0, 1e-2);
}

TEST_F(Gun, HeldFireShootsOncePerIntervalRoundedUpToWholeFramesAndMouseAndButtonTogetherDoNotAddUp) {
  gun.fireRate = 0.24f;  // 14.4 frames: a shot every 15th frame
  EXPECT_EQ(holdFire(1.0), 4u);
  simulate(0.5);
  ShootButton::shootPressed = true;
  EXPECT_EQ(holdFire(1.0), 4u);
  ShootButton::shootPressed = false;
}

TEST_F(Gun, TheFireButtonAloneFires) {
  frame();
  ShootButton::shootPressed = true;
  frame();
  ShootButton::shootPressed = false;
  EXPECT_EQ(projectiles().size(), 1u);
}

TEST_F(Gun, AGunThatIsOffClearsItsTargetAndIgnoresFire) {
  enemyAt("Raider", {0, 1, 40});
  frame();
  ASSERT_TRUE(gun.currentTarget);
  gun.canShoot = false;  // the player left the vehicle
  EXPECT_EQ(holdFire(0.5), 0u);
  EXPECT_FALSE(gun.currentTarget);
}

TEST_F(Gun, WithoutATemplateNothingLeavesButTheIntervalStillRestarts) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = buggy.object().addComponent<SoundSource>();
  gun.audioSource = speaker.ref<SoundSource>();
  gun.shootSound = "shot";
  gun.bulletPrefab.reset();
  frame();
  const double before = gun.nextShotTime();
  holdFire(kFrame);
  EXPECT_GT(gun.nextShotTime(), before);
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_TRUE(projectiles().empty());
}

TEST_F(Gun, EachShotPlaysTheSoundAndTheMuzzleFlash) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = buggy.object().addComponent<SoundSource>();
  auto& flash = firePoint.addComponent<ParticleSystem>();
  flash.stop();  // it played on being added
  gun.audioSource = speaker.ref<SoundSource>();
  gun.shootSound = "shot";
  gun.muzzleFlash = flash.ref<ParticleSystem>();
  frame();
  EXPECT_FALSE(flash.isPlaying());
  holdFire(kFrame);
  EXPECT_TRUE(speaker.isPlaying());
  EXPECT_TRUE(flash.isPlaying());
}

TEST_F(Gun, WhilePausedAHeldGunWhoseIntervalHasRunOutFiresOnceAndThenWaitsForTime) {
  frame();
  world.setTimeScale(0);
  EXPECT_EQ(holdFire(1.0), 1u);
  world.setTimeScale(1);
  EXPECT_GE(holdFire(0.3), 1u);
}
