// The chase-and-fire enemy: required parts, exploring, choosing and chasing
// its target, and firing volleys.
#include <cmath>

#include "combat/combat_physics_fixture.h"
#include "enemies/enemy_ai_new_vehicles.h"
#include "platform/audio.h"

using namespace plat;

namespace {

// Counts the sounds started.
class CountingBackend : public NullAudioBackend {
 public:
  explicit CountingBackend(int& plays) : plays_(plays) {}
  void play(VoiceId, const AudioClip&, const VoiceSettings&) override { ++plays_; }

 private:
  // Refers to the fixture's own counter, so a test can zero it between phases and still see every
  // later play.
  int& plays_;
};

// Members are initialised in the order they are declared, and later ones need earlier ones: the
// backend takes a reference to soundPlays, and ai and body come from raider's object. Keep that
// order when adding or moving members.
class Enemy : public vctest::CombatPhysicsFixture {
 protected:
  int soundPlays = 0;
  AudioWorld& audio = AudioWorld::install(world, std::make_unique<CountingBackend>(soundPlays));
  SceneObject& bullet = makeProjectileTemplate();
  TargetHealth& raider = makeBodyVehicle("Raider", {0, 0, 0}, true);
  EnemyAI_NewVehicles& ai = raider.object().addComponent<EnemyAI_NewVehicles>();
  RigidBody& body = *raider.object().getComponent<RigidBody>();
  TargetHealth& buggy = makeBodyVehicle("Buggy", {0, 0, 50}, false, 1e6f);

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    audio.registerClip("cannon", 0.2);
    ai.bulletPrefab = bullet.ref();
    ai.audioSource = raider.object().addComponent<SoundSource>().ref<SoundSource>();
    ai.shootSound = "cannon";
    // Two barrels at the front corners, clear of the 4 m body.
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -0.6f : 0.6f;
      SceneObject& fp = make(i == 0 ? "FirePoint1" : "FirePoint2", &raider.object());
      fp.transform().setLocalPosition({x, 0.5f, 2.7f});
      SceneObject& ap = make(i == 0 ? "AimPoint1" : "AimPoint2", &raider.object());
      // Shares x and y with its fire point, so each barrel points straight along the raider's +Z,
      // from 2.7 to 10.
      ap.transform().setLocalPosition({x, 0.5f, 10});
      (i == 0 ? ai.firePoint1 : ai.firePoint2) = fp.transform().ref();
      (i == 0 ? ai.aimPoint1 : ai.aimPoint2) = ap.transform().ref();
    }
  }

  // Sets the static reference directly, with no player or key press; it holds until a test assigns
  // another vehicle.
  void drive(SceneObject& vehicle) { EnterVehicle::currentVehicle = vehicle.transform().ref(); }
  // One physics step in a frame of exactly one step.
  void step() { world.runFrame(world.fixedDeltaTime()); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Reads the physics body, not the transform: the enemy switches its body to interpolation, so
  // the transform may show a pose between two steps.
  Vec3 position() const { return body.position(); }
};

}  // namespace

TEST_F(Enemy, WithoutARigidBodyOrAHealthComponentItLogsAnErrorAndSwitchesItselfOff) {
  SceneObject& bare = make("Wreck");
  auto& a = bare.addComponent<EnemyAI_NewVehicles>();
  SceneObject& bodyOnly = make("Shell");
  bodyOnly.addComponent<RigidBody>().setUseGravity(false);
  auto& b = bodyOnly.addComponent<EnemyAI_NewVehicles>();
  frame();
  EXPECT_TRUE(logs.contains("Wreck EnemyAI_NewVehicles precisa de Rigidbody."));
  EXPECT_FALSE(logs.contains("Wreck EnemyAI_NewVehicles precisa de TargetHealth."));
  EXPECT_TRUE(logs.contains("Shell EnemyAI_NewVehicles precisa de TargetHealth."));
  // One error for each incomplete object: the one lacking both parts reports the body and stops
  // there, without a second message about health.
  EXPECT_EQ(logs.count(LogLevel::error), 2u);
  EXPECT_FALSE(a.enabled());
  EXPECT_FALSE(b.enabled());
  EXPECT_TRUE(ai.enabled());
  // The fixture never assigns this field, so the enemy must have found the component on its own
  // object.
  EXPECT_EQ(ai.targetHealth.get(), &raider);
  EXPECT_EQ(body.interpolation(), Interpolation::Interpolate);
}

TEST_F(Enemy, WithNoTargetItDrivesLevelTowardARandomPointAroundItselfAndRenewsItInTime) {
  frame();
  const Vec3 start = position();
  const Vec3 goal = ai.currentExplorePoint();
  EXPECT_LE(distance(goal, start), ai.exploreRadius + 1e-3f);
  EXPECT_FLOAT_EQ(goal.y, start.y);
  EXPECT_NEAR(ai.explorePointExpiry(), world.time() + 6, 1e-6);

  simulate(2);
  EXPECT_FALSE(ai.currentTarget);
  EXPECT_FLOAT_EQ(position().y, start.y);
  // Somewhere between 6 and 12 m driven, turning on the way.
  const float driven = distance(position(), start);
  EXPECT_GT(driven, 5);
  EXPECT_LT(driven, 12.5f);
  // At 6 m/s it covers at most 12 m in 2 s, so only a point farther off than that plus the reach
  // distance is sure not to have been reached and replaced yet.
  if (distance(goal, start) > ai.reachPointDistance + 12) {
    EXPECT_LT(distance(position(), goal), distance(start, goal));
  }

  simulate(4.1);  // past the point's life
  EXPECT_NE(ai.currentExplorePoint(), goal);
}

TEST_F(Enemy, ItChasesTheDrivenVehicleAndStopsDrivingAtTheStopDistance) {
  drive(buggy.object());
  // Far enough that after 6 m of driving the gap is still 54 m, well outside the 25 m stop
  // distance.
  buggy.transform().setPosition({0, 0, 60});
  frame();
  const Vec3 start = position();
  steps(50);  // 1 s
  EXPECT_EQ(ai.currentTarget.get(), &buggy.transform());
  EXPECT_NEAR(position().z - start.z, 6, 0.2);

  // Within the stop distance it turns toward the target but drives no further.
  body.setPosition({0, 0, 40});
  // 20 m off to the side: inside the stop distance, and about a right angle away from the heading,
  // which leaves plenty of turn to measure.
  buggy.transform().setPosition({20, 0, 40});
  // Lets motion left from the chase die out before the resting position is taken.
  steps(2);
  const Vec3 held = position();
  const float before = angle(body.rotation() * Vec3::forward(), Vec3(1, 0, 0));
  steps(25);
  EXPECT_NEAR(distance(position(), held), 0, 1e-3);
  // 25 steps are 0.5 s, so losing more than 20 degrees means turning faster than 40 degrees a
  // second.
  EXPECT_LT(angle(body.rotation() * Vec3::forward(), Vec3(1, 0, 0)), before - 20);
}

TEST_F(Enemy, EachVolleyFiresEveryCompleteBarrelWithOneSoundAndTheNextWaitsForTheFireRate) {
  drive(buggy.object());
  buggy.transform().setPosition({0, 0, 40});
  step();  // the first frame; from here the clock and the physics steps agree
  soundPlays = 0;
  const size_t before = projectiles().size();
  step();
  EXPECT_EQ(projectiles().size() - before, 2u);
  EXPECT_EQ(soundPlays, 1);
  // Aimed 1 m above the target's origin from each barrel, at 120 m/s.
  for (SceneObject* p : projectiles()) {
    const Vec3 v = p->getComponent<RigidBody>()->velocity();
    const Vec3 from = p->transform().position();
    EXPECT_NEAR(v.length(), 120, 1e-2);
    EXPECT_NEAR(angle(v, Vec3(0, 1, 40) - from), 0, 0.5);
  }
  const double next = ai.nextVolleyTime();
  EXPECT_NEAR(next, world.time() + 0.5, 1e-6);
  while (world.time() + world.fixedDeltaTime() < next - 1e-9) step();
  // The loop ends one step short of the due time: with 0.02 s steps and a 0.5 s interval, 24 steps
  // pass in silence and the 25th fires. The 1e-9 keeps clock rounding from adding a step.
  EXPECT_EQ(soundPlays, 1);
  step();
  EXPECT_EQ(soundPlays, 2);
}

TEST_F(Enemy, ABarrelNeedsBothItsPointsAndAVolleyWithNoneStillRestartsTheInterval) {
  drive(buggy.object());
  buggy.transform().setPosition({0, 0, 40});
  ai.aimPoint2.reset();
  step();
  soundPlays = 0;
  size_t before = projectiles().size();
  step();
  EXPECT_EQ(projectiles().size() - before, 1u);
  EXPECT_EQ(soundPlays, 1);

  ai.aimPoint1.reset();
  // Remembers the shots themselves, not their number: earlier ones may disappear during the next
  // 30 steps, and a shrinking count could hide a new one.
  const auto known = projectileRefs();
  const double previous = ai.nextVolleyTime();
  steps(30);  // longer than the fire rate: at least one more volley is made
  EXPECT_EQ(newProjectiles(known), 0u);
  EXPECT_EQ(soundPlays, 1);
  // With no usable barrel the volley is silent and launches nothing, yet the next time still moves
  // on.
  EXPECT_GT(ai.nextVolleyTime(), previous);
}

TEST_F(Enemy, WithoutATemplateItChasesButNeverFires) {
  ai.bulletPrefab.reset();
  drive(buggy.object());
  buggy.transform().setPosition({0, 0, 40});
  frame();
  steps(30);
  EXPECT_TRUE(ai.currentTarget);
  EXPECT_EQ(soundPlays, 0);
  // Still at its initial zero: without a template no volley is even attempted, unlike one without
  // barrels, which restarts the interval.
  EXPECT_EQ(ai.nextVolleyTime(), 0);
}

TEST_F(Enemy, TheDistanceLimitsAreInclusive) {
  struct Case {
    const char* what;
    float z;
    bool target, fires;
  };
  // Moves are switched off so the distance stays what the case says.
  const Case cases[] = {
      {"exactly at the detection range", 100, true, false},
      {"just past the detection range", 100.01f, false, false},
      {"exactly at the attack distance", 80, true, true},
      {"just past the attack distance", 80.01f, true, false},
  };
  ai.moveSpeed = 0;
  drive(buggy.object());
  frame();
  for (const Case& c : cases) {
    body.setPosition({0, 0, 0});
    buggy.transform().setPosition({0, 0, c.z});
    // Both vehicles were just moved by hand; this brings the physics world up to date before the
    // next step.
    physics.syncTransforms();
    soundPlays = 0;
    // Longer than the 0.5 s interval, so a cooldown left over from an earlier case cannot pass for
    // a refusal to fire.
    steps(30);  // 0.6 s: at least one volley when allowed
    EXPECT_EQ(static_cast<bool>(ai.currentTarget), c.target) << c.what;
    EXPECT_EQ(soundPlays > 0, c.fires) << c.what;
  }
}

TEST_F(Enemy, AtExactlyTheStopDistanceItKeepsTurningButDrivesNoFurther) {
  drive(buggy.object());
  buggy.transform().setPosition({0, 0, 25});
  frame();
  const Vec3 start = position();
  steps(20);
  EXPECT_NEAR(distance(position(), start), 0, 1e-3);
  buggy.transform().setPosition({0, 0, 25.5f});
  steps(5);
  // Only 0.5 m is left to drive before the stop distance holds it again, less than the 0.6 m that
  // five steps could cover, hence the small margin.
  EXPECT_GT(position().z, start.z + 0.1f);
}

TEST_F(Enemy, ItFiresUpToExactlyTheAimToleranceAndNeverAtATargetStraightAboveIt) {
  ai.moveSpeed = 0;
  ai.turnSpeed = 0;  // holds its heading
  drive(buggy.object());
  const Vec3 target(std::sin(12 * kDegToRad) * 50, 0, std::cos(12 * kDegToRad) * 50);
  buggy.transform().setPosition(target);
  frame();
  // Computed from the actual direction instead of written as 12, because rounding could put a
  // literal on either side of the limit.
  ai.aimTolerance = angle(Vec3(target.x, 0, target.z).normalised(), Vec3::forward());
  steps(2);
  EXPECT_EQ(soundPlays, 1);

  // The next smaller float puts the same angle just outside. The 30 steps outlast the fire
  // interval, so an unchanged count is due to the aim and not to the cooldown.
  ai.aimTolerance = std::nextafter(ai.aimTolerance, 0.0f);
  steps(30);
  EXPECT_EQ(soundPlays, 1);

  // Accepts any heading, which leaves the tiny horizontal offset as the reason for holding fire.
  ai.aimTolerance = 180;
  buggy.transform().setPosition({0.05f, 30, 0.05f});  // 30 m up, 0.07 m aside
  steps(30);
  EXPECT_TRUE(ai.currentTarget);
  EXPECT_EQ(soundPlays, 1);
}

TEST_F(Enemy, TheDrivenVehicleTakesPrecedenceOverTheFallbackEvenOutOfRange) {
  SceneObject& dummy = make("Dummy");
  dummy.transform().setPosition({0, 0, 30});
  ai.playerTarget = dummy.transform().ref();
  frame();
  step();
  EXPECT_EQ(ai.currentTarget.get(), &dummy.transform());  // on foot: the fallback

  drive(buggy.object());
  // Beyond the 100 m detection range, while the dummy is still at 30 m and would be picked if the
  // fallback applied.
  buggy.transform().setPosition({0, 0, 300});
  step();
  EXPECT_FALSE(ai.currentTarget);  // driving, but too far: explore, no fallback

  drive(raider.object());  // driving this very enemy: no target at all
  step();
  EXPECT_FALSE(ai.currentTarget);
}

TEST_F(Enemy, NothingMovesWhilePaused) {
  drive(buggy.object());
  buggy.transform().setPosition({0, 0, 60});
  frame();
  // Paused after a frame with the buggy at 60 m, in range for both chasing and firing; 2 s of
  // running time would bring about 12 m of driving and several volleys.
  world.setTimeScale(0);
  const Vec3 start = position();
  soundPlays = 0;
  simulate(2);
  // Compared exactly, with no tolerance: while paused not even a rounding-sized move is allowed.
  EXPECT_EQ(position(), start);
  EXPECT_EQ(soundPlays, 0);
}
