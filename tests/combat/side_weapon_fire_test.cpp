// Side-gun firing: mouse button 1 only, only with the scene-file switch set,
// whoever drives; a gun fires only while its tracker has a target; one sound
// and one interval per volley.
#include "combat/side_gun_fixture.h"
#include "platform/audio.h"

using namespace plat;

namespace {

// Holds a mouse button over whole frames and counts what the side guns launch, along with the
// sound voices, muzzle flashes and next volley time they leave behind. SetUp gives the fire
// component launch and aim points of its own under the fixture's pivots, while the fixture's
// trackers decide whether a gun has a target. Tests that need a target at the first press
// therefore create the other car and run a frame before pressing, so that a search has taken
// place. Shots are told apart by remembering the projectiles already counted.
class SideGunFire : public vctest::SideGunFixture {
 protected:
  SceneObject& bullet = makeProjectileTemplate();
  SideWeaponFire& guns = car.addComponent<SideWeaponFire>();
  // The launch points are the fire component's own: children of the pivots
  // but apart from the trackers' aim lines.
  SceneObject& muzzleLeft = make("MuzzleL", left.pivot);
  SceneObject& muzzleLeftAim = make("MuzzleAimL", left.pivot);
  SceneObject& muzzleRight = make("MuzzleR", right.pivot);
  SceneObject& muzzleRightAim = make("MuzzleAimR", right.pivot);

  void SetUp() override {
    SideGunFixture::SetUp();
    // Both sides take the same local offsets, 4 m apart along the pivot's -X axis, so where a shot
    // goes in the world depends on how its pivot is turned.
    muzzleLeft.transform().setLocalPosition({-1, 0, 0});
    muzzleLeftAim.transform().setLocalPosition({-5, 0, 0});
    muzzleRight.transform().setLocalPosition({-1, 0, 0});
    muzzleRightAim.transform().setLocalPosition({-5, 0, 0});
    guns.bulletPrefab = bullet.ref();
    guns.firePointLeft = muzzleLeft.transform().ref();
    guns.aimPointLeft = muzzleLeftAim.transform().ref();
    guns.firePointRight = muzzleRight.transform().ref();
    guns.aimPointRight = muzzleRightAim.transform().ref();
    guns.canShoot = true;
  }

  // Frames while mouse button `button` is held, counting launches.
  size_t hold(int button, double seconds) {
    size_t launched = 0;
    world.runFrame(kFrame, mouse(button, true));
    launched += fresh();
    // The press above has already used one frame, hence the shorter time here. Counting in the
    // callback also catches a shot that is gone before the hold ends, and repeated calls add
    // nothing because counted shots are in the seen list.
    simulate(seconds - kFrame, [&](int) { launched += fresh(); });
    launched += fresh();
    world.runFrame(kFrame, mouse(button, false));
    return launched + fresh();
  }
  // Shots not seen before.
  size_t fresh() {
    // Must be counted before the list is replaced; the other way round every shot would already be
    // known and the result would be 0.
    size_t n = newProjectiles(seen);
    seen = projectileRefs();
    return n;
  }
  // Kept between holds, so a shot still flying from an earlier hold is not counted again in the
  // next. References rather than raw pointers, since projectiles may be removed in between.
  std::vector<Ref<SceneObject>> seen;
};

}  // namespace

TEST_F(SideGunFire, OnlyMouseButtonOneFiresAndOnlyWithTheSceneFileSwitchSet) {
  makeCar("Other", {-10, 0, 3});
  frame();
  EXPECT_EQ(hold(0, 0.5), 0u) << "mouse button 0 belongs to the main guns";
  guns.canShoot = false;
  EXPECT_EQ(hold(1, 0.5), 0u);
  EXPECT_TRUE(leftTracker.currentTarget) << "the trackers search without the switch";
  // Still 0 because the hold of button 0 above launched nothing either, so no volley has run in
  // this test yet.
  EXPECT_EQ(guns.nextVolleyTime(), 0) << "a refused press starts no interval";
  guns.canShoot = true;
  // 0.25 s volleys over 1 s of holding: at 0, 0.25, 0.5, 0.75 and 1.0.
  const size_t shots = hold(1, 1.0);
  // The next volley time counts from the frame that fired, so frames that fall a little late push
  // the later volleys back, and the fifth may miss the release.
  EXPECT_GE(shots, 4u);
  EXPECT_LE(shots, 5u);
}

TEST_F(SideGunFire, TheGunsFireWhoeverDrivesAndWhileThePlayerWalks) {
  makeCar("Other", {-10, 0, 3});
  // About 57 m away, outside the 25 m range the tracker tests use, so this car only serves as
  // something to drive and not as a target.
  SceneObject& driven = makeCar("Driven", {40, 0, 40});
  struct Case {
    const char* what;
    Transform* current;
  } cases[] = {{"walking", nullptr}, {"driving this vehicle", &car.transform()}, {"driving another", &driven.transform()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterVehicle::currentVehicle = c.current ? c.current->ref() : Ref<Transform>();
    car.getComponent<SimpleCarController>()->canDrive = c.current == &car.transform();
    // Longer than the 0.25 s interval, so a volley from the case before cannot hold back the first
    // shot of this one.
    simulate(0.3);
    EXPECT_GE(hold(1, 0.1), 1u);
  }
}

TEST_F(SideGunFire, ShotsLeaveFromTheFireComponentsOwnPointsTowardItsOwnAimPointsAtBulletSpeed) {
  guns.bulletSpeed = 45;
  makeCar("Other", {-10, 0, 0});  // straight out to the left: the left gun is already on it
  frame();
  world.runFrame(kFrame, mouse(1, true));
  std::vector<SceneObject*> shots = projectiles();
  ASSERT_EQ(shots.size(), 1u);
  // The shot is still at the muzzle after the frame that launched it, so position and velocity can
  // be compared before any flight.
  EXPECT_LT(distance(shots[0]->transform().position(), muzzleLeft.transform().position()), 1e-4f);
  // Taken from world positions after the frame, so a turn of the pivot is already included in the
  // expected direction.
  const Vec3 along = (muzzleLeftAim.transform().position() - muzzleLeft.transform().position()).normalised();
  EXPECT_LT(distance(shots[0]->getComponent<RigidBody>()->velocity(), along * 45), 1e-3f);
}

TEST_F(SideGunFire, WithNoTargetNothingFiresUntilTheFirstFrameATrackerHasOne) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = car.addComponent<SoundSource>();
  guns.audioSource = speaker.ref<SoundSource>();
  guns.shootSound = "shot";
  // The button is not released in this test: it is still down when the target appears, so the shot
  // needs no new press.
  world.runFrame(kFrame, mouse(1, true));
  simulate(0.5);
  EXPECT_TRUE(projectiles().empty());
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_EQ(guns.nextVolleyTime(), 0);
  makeCar("Other", {10, 0, 2});
  // Seen at the next search, and fired at in that same frame or the next.
  size_t frames = 0;
  // The 30 only ends the loop when no shot ever comes; the limit that counts is the 17 frames
  // checked below.
  while (projectiles().empty() && frames < 30) {
    frame();
    ++frames;
  }
  ASSERT_EQ(projectiles().size(), 1u);
  EXPECT_LE(frames, 17u);
  EXPECT_TRUE(rightTracker.currentTarget);
  EXPECT_EQ(speaker.voiceCount(), 1u);
}

TEST_F(SideGunFire, TargetsOnBothFlanksFireBothGunsInOneVolleyWithOneSound) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = car.addComponent<SoundSource>();
  auto& flashLeft = muzzleLeft.addComponent<ParticleSystem>();
  auto& flashRight = muzzleRight.addComponent<ParticleSystem>();
  guns.audioSource = speaker.ref<SoundSource>();
  guns.shootSound = "shot";
  guns.muzzleFlashLeft = flashLeft.ref<ParticleSystem>();
  guns.muzzleFlashRight = flashRight.ref<ParticleSystem>();
  makeCar("LeftOne", {-10, 0, 3});
  makeCar("RightOne", {10, 0, -3});
  frame();
  // Stopped after the first frame, so that a flash found playing later can only have been started
  // by the volley.
  flashLeft.stop();
  flashRight.stop();
  world.runFrame(kFrame, mouse(1, true));
  EXPECT_EQ(projectiles().size(), 2u);
  EXPECT_EQ(speaker.voiceCount(), 1u);
  EXPECT_TRUE(flashLeft.isPlaying());
  EXPECT_TRUE(flashRight.isPlaying());
  EXPECT_NEAR(guns.nextVolleyTime(), world.time() + 0.25, 1e-9);
  // Nothing more until the interval has run.
  simulate(0.2);
  // The button is still held. At 0.2 s the 0.25 s interval is not over; at 0.3 s one more volley
  // of two has left, and a third would need 0.5 s.
  EXPECT_EQ(projectiles().size(), 2u);
  simulate(0.1);
  EXPECT_EQ(projectiles().size(), 4u);
}

TEST_F(SideGunFire, AVolleyWithoutATemplateLaunchesNothingButStillFlashesSoundsAndWaits) {
  AudioWorld& audio = AudioWorld::install(world);
  audio.registerClip("shot", 0.5);
  auto& speaker = car.addComponent<SoundSource>();
  auto& flashLeft = muzzleLeft.addComponent<ParticleSystem>();
  guns.audioSource = speaker.ref<SoundSource>();
  guns.shootSound = "shot";
  guns.muzzleFlashLeft = flashLeft.ref<ParticleSystem>();
  // Takes away only the template that SetUp assigned; the points, the switch and the target stay,
  // so a volley is still due.
  guns.bulletPrefab.reset();
  makeCar("LeftOne", {-10, 0, 3});
  frame();
  flashLeft.stop();
  world.runFrame(kFrame, mouse(1, true));
  EXPECT_TRUE(projectiles().empty());
  EXPECT_TRUE(flashLeft.isPlaying());
  EXPECT_EQ(speaker.voiceCount(), 1u);
  // The interval starts because a gun had a target, whether or not a bullet was launched.
  EXPECT_NEAR(guns.nextVolleyTime(), world.time() + 0.25, 1e-9);
}

TEST_F(SideGunFire, ALaterTrackerOfASideReplacesAnEarlierOneAndAMissingSideIsWarned) {
  // A second gun set on its own object with two right trackers, one aiming
  // the fixture's right gun (so it finds a target) and one without
  // references (so it never does); the fixture's own guns stay quiet.
  guns.canShoot = false;
  makeCar("RightOne", {10, 0, -3});
  struct Case {
    const char* what;
    bool aimingTrackerFirst;
    size_t shots;
  } cases[] = {{"the bound tracker is the later, idle one", true, 0},
               {"the bound tracker is the later, aiming one", false, 1}};
  size_t warnings = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& solo = make("Solo");
    // Borrows the references of the fixture's right gun, so this tracker can find the car on the
    // right. Both helpers add right-side trackers, which leaves the left side of this object
    // without one.
    auto addAiming = [&] {
      auto& t = solo.addComponent<SideWeaponTracker>();
      t.vehicleRoot = car.transform().ref();
      t.weaponPivot = right.pivot->transform().ref();
      t.firePoint = right.fire->transform().ref();
      t.aimPoint = right.aim->transform().ref();
      t.leftSide = false;
    };
    auto addIdle = [&] { solo.addComponent<SideWeaponTracker>().leftSide = false; };
    if (c.aimingTrackerFirst) {
      addAiming();
      addIdle();
    } else {
      addIdle();
      addAiming();
    }
    auto& fire = solo.addComponent<SideWeaponFire>();
    fire.canShoot = true;
    fire.bulletPrefab = bullet.ref();
    fire.firePointRight = muzzleRight.transform().ref();
    fire.aimPointRight = muzzleRightAim.transform().ref();
    frame();
    // The log is not cleared between cases, so the expected total grows by one with each new
    // object: 1, then 2. It also shows that the fixture's own guns, which have both trackers,
    // never logged this line.
    EXPECT_EQ(logs.count("SideWeaponFire: Tracker esquerdo não encontrado."), ++warnings);
    EXPECT_EQ(logs.count("SideWeaponFire: Tracker direito não encontrado."), 0u);
    const size_t before = projectiles().size();
    world.runFrame(kFrame, mouse(1, true));
    // Released so that the next case begins with a new press.
    world.runFrame(kFrame, mouse(1, false));
    EXPECT_EQ(projectiles().size() - before, c.shots);
    world.remove(solo);
    // Removal takes effect at the end of a frame; without this one the old object would still be
    // there when the next case builds its own.
    frame();
  }
}
