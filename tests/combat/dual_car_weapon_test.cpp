// The twin gun: both barrels along their own aim lines, how often, on which
// input, and only while the player drives.
#include "combat/car_weapon.h"
#include "combat/combat_physics_fixture.h"
#include "combat/dual_car_weapon.h"
#include "platform/audio.h"

using namespace plat;

namespace {

class TwinGun : public vctest::CombatPhysicsFixture {
 protected:
  static constexpr double kStep = 0.02;  // frames as long as a physics step

  SceneObject& bullet = makeProjectileTemplate();
  TargetHealth& buggy = makeBodyVehicle("Buggy", {0, 0, 0}, false);
  DualCarWeapon& gun = buggy.object().addComponent<DualCarWeapon>();
  // Both barrels sit clear of the 4 m body; the left one aims a little
  // inward and up, the right one straight ahead.
  SceneObject& fireLeft = make("FirePointL", &buggy.object());
  SceneObject& aimLeft = make("AimPointL", &buggy.object());
  SceneObject& fireRight = make("FirePointR", &buggy.object());
  SceneObject& aimRight = make("AimPointR", &buggy.object());

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    fireLeft.transform().setLocalPosition({-0.6f, 1, 2.6f});
    aimLeft.transform().setLocalPosition({-0.2f, 1.5f, 12.6f});
    fireRight.transform().setLocalPosition({0.6f, 1, 2.6f});
    aimRight.transform().setLocalPosition({0.6f, 1, 12.6f});
    gun.bulletPrefab = bullet.ref();
    gun.firePointLeft = fireLeft.transform().ref();
    gun.aimPointLeft = aimLeft.transform().ref();
    gun.firePointRight = fireRight.transform().ref();
    gun.aimPointRight = aimRight.transform().ref();
    gun.canShoot = true;
  }

  void step(const InputFrame& in = {}) {
    world.runFrame(kStep, in);
    for (SceneObject* p : projectiles())
      if (!known(*p)) {
        shots.push_back(p->ref());
        speeds.push_back(p->getComponent<RigidBody>()->velocity().length());
      }
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void mouse(bool down) { step(InputFrame().add(down ? InputEvent::mouseDown(0) : InputEvent::mouseUp(0))); }

  // Projectiles in launch order, as they were first seen. (Compared through
  // references: a new clone may take a removed one's address.)
  bool known(const SceneObject& p) const {
    for (auto& s : shots)
      if (s.get() == &p) return true;
    return false;
  }
  std::vector<Ref<SceneObject>> shots;
  std::vector<float> speeds;  // of each shot when first seen
  Vec3 velocityOf(size_t i) const { return shots.at(i)->getComponent<RigidBody>()->velocity(); }
  Vec3 launchedFrom(size_t i) const { return shots.at(i)->transform().position(); }
};

}  // namespace

TEST_F(TwinGun, AVolleyLaunchesOneShotFromEachBarrelLeftFirstAlongItsOwnAimLine) {
  step();
  ShootButton::shootPressed = true;
  world.runFrame(kStep);  // look at the shots before any physics step moves them
  ShootButton::shootPressed = false;
  std::vector<SceneObject*> fired = projectiles();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0]->transform().position(), fireLeft.transform().position());
  EXPECT_EQ(fired[1]->transform().position(), fireRight.transform().position());
  const Vec3 left = (aimLeft.transform().position() - fireLeft.transform().position()).normalised();
  const Vec3 right = Vec3(0, 0, 1);
  EXPECT_LT(distance(fired[0]->getComponent<RigidBody>()->velocity(), left * 60), 1e-3);
  EXPECT_LT(distance(fired[1]->getComponent<RigidBody>()->velocity(), right * 60), 1e-3);
  // Each looks along its own shot.
  EXPECT_LT(distance(fired[0]->transform().forward(), left), 1e-5);
  EXPECT_LT(distance(fired[1]->transform().forward(), right), 1e-5);
}

TEST_F(TwinGun, NoTargetIsSoughtAndNoLeadTaken) {
  // A crossing enemy right off the left barrel's aim line changes nothing.
  TargetHealth& e = makeBodyVehicle("Raider", {3, 1, 30}, true);
  step();
  e.object().getComponent<RigidBody>()->setVelocity({-20, 0, 0});
  gun.bulletSpeed = 120;
  mouse(true);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_LT(distance(velocityOf(1), {0, 0, 120}), 1e-3);
}

TEST_F(TwinGun, HeldFireGivesAVolleyInTheFirstFrameThatReachesTheNextFireTime) {
  // 0.25 s between volleys with frames 0.02 s apart: every 13th frame (0.26 s).
  mouse(true);
  EXPECT_EQ(shots.size(), 2u);
  steps(12);
  EXPECT_EQ(shots.size(), 2u);
  step();
  EXPECT_EQ(shots.size(), 4u);
  steps(12);
  EXPECT_EQ(shots.size(), 4u);
  step();
  EXPECT_EQ(shots.size(), 6u);
  mouse(false);
  steps(30);
  EXPECT_EQ(shots.size(), 6u);
}

TEST_F(TwinGun, TheMouseAndTheFireButtonFireAloneOrTogetherAtTheSameRate) {
  struct Hold {
    bool mouse, button;
  };
  for (Hold h : {Hold{true, false}, Hold{false, true}, Hold{true, true}}) {
    steps(30);  // any interval has run out
    const size_t before = shots.size();
    if (h.mouse) mouse(true);
    ShootButton::shootPressed = h.button;
    for (int i = 0; i < 50; ++i) step();  // 1 s of held fire
    ShootButton::shootPressed = false;
    if (h.mouse) mouse(false);
    EXPECT_EQ(shots.size() - before, 8u) << "mouse " << h.mouse << ", button " << h.button;
  }
}

TEST_F(TwinGun, ItWorksOnlyWhilePossessionLetsItShoot) {
  gun.canShoot = false;
  mouse(true);
  ShootButton::shootPressed = true;
  steps(30);
  EXPECT_TRUE(shots.empty());
  gun.canShoot = true;  // the player gets in with fire held
  step();
  EXPECT_EQ(shots.size(), 2u);
  ShootButton::shootPressed = false;
}

TEST_F(TwinGun, ABarrelMissingAPointStaysSilentWhileTheVolleyStillSoundsAndFlashesBoth) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = buggy.object().addComponent<SoundSource>();
  auto& flashLeft = fireLeft.addComponent<ParticleSystem>();
  auto& flashRight = fireRight.addComponent<ParticleSystem>();
  gun.audioSource = speaker.ref<SoundSource>();
  gun.shootSound = "shot";
  gun.muzzleFlashLeft = flashLeft.ref<ParticleSystem>();
  gun.muzzleFlashRight = flashRight.ref<ParticleSystem>();
  gun.aimPointRight.reset();
  step();
  flashLeft.stop();
  flashRight.stop();
  mouse(true);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(launchedFrom(0), fireLeft.transform().position());
  EXPECT_EQ(speaker.voiceCount(), 1u);
  EXPECT_TRUE(flashLeft.isPlaying());
  EXPECT_TRUE(flashRight.isPlaying());

  // With neither barrel whole, the volley still plays its sound and flashes.
  gun.firePointLeft.reset();
  flashLeft.stop();
  flashRight.stop();
  steps(13);
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_EQ(speaker.voiceCount(), 2u);
  EXPECT_TRUE(flashLeft.isPlaying());
  EXPECT_TRUE(flashRight.isPlaying());
}

TEST_F(TwinGun, WithoutATemplateNothingIsLaunchedOrPlayedButTheIntervalRestarts) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = buggy.object().addComponent<SoundSource>();
  auto& flash = fireLeft.addComponent<ParticleSystem>();
  gun.audioSource = speaker.ref<SoundSource>();
  gun.shootSound = "shot";
  gun.muzzleFlashLeft = flash.ref<ParticleSystem>();
  gun.bulletPrefab.reset();
  step();
  flash.stop();
  const double before = gun.nextVolleyTime();
  mouse(true);
  EXPECT_NEAR(gun.nextVolleyTime(), world.time() + 0.25, 1e-9);
  EXPECT_GT(gun.nextVolleyTime(), before);
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_FALSE(flash.isPlaying());
}

TEST_F(TwinGun, AnAimPointOnItsFirePointGivesAShotThatStaysPutAndGoesAfterThreeSeconds) {
  aimRight.transform().setLocalPosition(fireRight.transform().localPosition());
  step();
  ShootButton::shootPressed = true;
  step();
  ShootButton::shootPressed = false;
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(velocityOf(1), Vec3::zero());
  steps(148);  // 2.96 s after launch
  EXPECT_TRUE(shots[1]);
  steps(3);
  EXPECT_FALSE(shots[1]);
}

TEST_F(TwinGun, AVehicleWithBothMainGunsFiresBothEachAtItsOwnRate) {
  auto& single = buggy.object().addComponent<CarWeapon>();
  SceneObject& fire = make("FirePoint", &buggy.object());
  SceneObject& aim = make("AimPoint", &buggy.object());
  fire.transform().setLocalPosition({0, 1.5f, 2.6f});
  aim.transform().setLocalPosition({0, 1.5f, 12.6f});
  single.bulletPrefab = bullet.ref();
  single.firePoint = fire.transform().ref();
  single.aimPoint = aim.transform().ref();
  single.fireRate = 0.09f;  // 4.5 frames: every 5th frame
  single.canShoot = true;
  mouse(true);
  steps(25);  // 26 frames of held fire
  size_t twin = 0, one = 0;
  for (float speed : speeds) (speed > 100 ? one : twin)++;
  EXPECT_EQ(twin, 2u * 2);  // volleys in frames 1 and 14
  EXPECT_EQ(one, 6u);       // shots in frames 1, 6, 11, 16, 21 and 26
}

TEST_F(TwinGun, WhilePausedAHeldGunWhoseIntervalHasRunOutFiresOnceThenWaitsForTime) {
  step();
  world.setTimeScale(0);
  mouse(true);
  steps(50);
  EXPECT_EQ(shots.size(), 2u);
  world.setTimeScale(1);
  steps(13);
  EXPECT_EQ(shots.size(), 4u);
}
