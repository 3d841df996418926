// Self-righting: when an overturned vehicle starts righting, how it turns and
// lifts, when it stops, and the emergency key on every vehicle.
#include <cmath>
#include <string>

#include "platform/scene_file.h"
#include "player/simple_car_controller.h"
#include "player/vehicle_self_righting.h"
#include "support/physics_fixture.h"

using namespace plat;

namespace {

class SelfRighting : public vctest::PhysicsFixture {
 protected:
  static constexpr double kStep = 0.02;  // one physics step per frame

  struct Car {
    SceneObject* root;
    RigidBody* body;
    VehicleSelfRighting* righting;
  };

  enum class Kit { RightingOnly, WithDrivingModel, NoRighting };

  // A 2 x 1 x 4 m, 1200 kg body with self-righting, turned by `euler`
  // degrees. A driving model goes before self-righting, as on the buggies.
  Car makeCar(const std::string& name, Vec3 pos, Vec3 euler, Kit kit = Kit::RightingOnly) {
    SceneObject& o = make(name);
    o.transform().setPositionAndRotation(pos, Quat::euler(euler));
    auto& rb = o.addComponent<RigidBody>();
    rb.setMass(1200);
    o.addComponent<BoxCollider>().setSize({2, 1, 4});
    if (kit == Kit::WithDrivingModel) o.addComponent<SimpleCarController>().airGravityMultiplier = 1;
    auto* r = kit == Kit::NoRighting ? nullptr : &o.addComponent<VehicleSelfRighting>();
    return {&o, &rb, r};
  }

  // Floating free: no gravity, nothing to touch, so each step shows only
  // what self-righting does.
  void weightless() { physics.setGravity({0, 0, 0}); }

  void step(const InputFrame& in = {}) { world.runFrame(kStep, in); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void holdKey(Key k) { step(InputFrame().add(InputEvent::keyDown(k))); }
  void releaseKey(Key k) { step(InputFrame().add(InputEvent::keyUp(k))); }

  static float uprightness(const SceneObject& o) { return dot(o.transform().up(), Vec3::up()); }
  // Degrees between the body's attitude and level at its heading.
  static float degreesFromLevel(const SceneObject& o) {
    return angle(o.transform().up(), Vec3::up());
  }
};

}  // namespace

namespace {

struct OverturnCase {
  const char* name;
  Vec3 euler;     // start attitude, degrees
  float restY;    // height of the origin when the box lies at rest that way
};

class SelfRightingOnGround : public SelfRighting, public ::testing::WithParamInterface<OverturnCase> {};

}  // namespace

TEST_P(SelfRightingOnGround, AnOverturnedVehicleAtRestWaitsThenComesBackOntoItsWheelsKeepingItsHeading) {
  makeGround();
  const OverturnCase& c = GetParam();
  Car car = makeCar("Car", {0, c.restY, 0}, c.euler);
  const float yaw = c.euler.y;

  // Lying over and still for just under the wait: it only counts.
  steps(1 + 55);  // the first frame finds the body; 55 steps = 1.1 s
  EXPECT_FALSE(car.righting->isRighting());
  EXPECT_NEAR(car.righting->tiltedTime(), 1.1, 0.001);
  EXPECT_LT(uprightness(*car.root), VehicleSelfRighting::kTilted);

  // The wait runs out within the next few steps and the turn starts.
  steps(6);
  EXPECT_TRUE(car.righting->isRighting());

  // At 120 degrees a second it is back on its wheels well within 3 s, and
  // then idle with its timer cleared.
  steps(150);
  EXPECT_GT(uprightness(*car.root), VehicleSelfRighting::kRighted);
  EXPECT_FALSE(car.righting->isRighting());
  EXPECT_EQ(car.righting->tiltedTime(), 0);
  EXPECT_NEAR(deltaAngle(yaw, car.root->transform().eulerAngles().y), 0, 5);
  // It settles and stays put.
  steps(100);
  EXPECT_GT(uprightness(*car.root), 0.99f);
  EXPECT_FALSE(car.righting->isRighting());
}

INSTANTIATE_TEST_SUITE_P(Attitudes, SelfRightingOnGround,
                         ::testing::Values(OverturnCase{"OnItsLeftSide", {0, 30, 90}, 1.0f},
                                           OverturnCase{"OnItsRightSide", {0, -60, -90}, 1.0f},
                                           OverturnCase{"OnItsRoof", {0, 120, 180}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfRighting, EachRightingStepTurnsByTheRightingSpeedAndLiftsByTwoMetresPerSecondSquared) {
  weightless();
  Car car = makeCar("Car", {0, 5, 0}, {0, 40, 90});
  car.righting->rightingSpeed = 60;  // 1.2 degrees a step
  step();
  holdKey(Key::R);
  EXPECT_TRUE(car.righting->isRighting());
  EXPECT_NEAR(degreesFromLevel(*car.root), 90 - 1.2f, 0.01);
  EXPECT_NEAR(car.body->velocity().y, 2 * kStep, 1e-4);
  // Once started it goes on with the key released.
  releaseKey(Key::R);
  steps(8);
  EXPECT_TRUE(car.righting->isRighting());
  EXPECT_NEAR(degreesFromLevel(*car.root), 90 - 10 * 1.2f, 0.05);
  EXPECT_NEAR(car.body->velocity().y, 10 * 2 * kStep, 1e-3);
  // The heading is kept while it turns.
  EXPECT_NEAR(deltaAngle(40, car.root->transform().eulerAngles().y), 0, 0.1);
}

TEST_F(SelfRighting, TheKeyRightsEveryVehicleThatCarriesItDrivenOrNot) {
  weightless();
  Car driven = makeCar("Driven", {0, 5, 0}, {0, 0, 90}, Kit::WithDrivingModel);
  Car parked = makeCar("Parked", {10, 5, 0}, {0, 0, 90}, Kit::WithDrivingModel);
  Car plain = makeCar("Plain", {20, 5, 0}, {0, 0, 90}, Kit::NoRighting);
  Car bare = makeCar("Bare", {30, 5, 0}, {0, 0, 90});
  step();
  driven.root->getComponent<SimpleCarController>()->canDrive = true;

  // Tilted but not for long enough: only the key starts them.
  holdKey(Key::R);
  for (Car* c : {&driven, &parked, &bare}) {
    EXPECT_TRUE(c->righting->isRighting()) << c->root->name();
    EXPECT_NEAR(degreesFromLevel(*c->root), 90 - 2.4f, 0.01) << c->root->name();
  }
  EXPECT_NEAR(degreesFromLevel(*plain.root), 90, 1e-3);
}

TEST_F(SelfRighting, HoldingTheKeyOnAnUprightVehicleRunsOneRightingStepInEveryStep) {
  weightless();
  Car car = makeCar("Car", {0, 5, 0}, {3, 70, 0});  // 3 degrees nose up
  step();
  car.body->setAngularVelocity({0, 1, 0});
  InputFrame down;
  down.add(InputEvent::keyDown(Key::R));
  step(down);
  // Turned toward level at its heading, lifted, its spin stopped, and idle again.
  EXPECT_FALSE(car.righting->isRighting());
  EXPECT_NEAR(degreesFromLevel(*car.root), 3 - 2.4f, 0.01);
  EXPECT_NEAR(car.body->angularVelocity().length(), 0, 1e-5);
  EXPECT_NEAR(car.body->velocity().y, 2 * kStep, 1e-4);
  // Held on, it is lifted in every step.
  steps(4);
  EXPECT_FALSE(car.righting->isRighting());
  EXPECT_NEAR(car.body->velocity().y, 5 * 2 * kStep, 1e-3);
  EXPECT_NEAR(degreesFromLevel(*car.root), 0, 0.01);
  // Let go, it is left alone.
  releaseKey(Key::R);
  steps(3);
  EXPECT_NEAR(car.body->velocity().y, 5 * 2 * kStep, 1e-3);
}

namespace {

// Rolls that stand for the attitudes nearest the tilt limit on either side.
constexpr float kJustAbove = -1, kJustBelow = -2;

struct TiltCase {
  const char* name;
  float roll;      // degrees about the forward axis, or kJustAbove / kJustBelow
  float speed;     // m/s, sideways
  bool autoRight;
  bool counts;     // the tilted timer runs
};

class SelfRightingTimer : public SelfRighting, public ::testing::WithParamInterface<TiltCase> {};

// The rolls (degrees, near 69.5) on either side of the tilt limit whose
// uprightness is the nearest the rotation arithmetic gets to 0.35 (it cannot
// hit 0.35 itself): the last roll still above the limit, and the first below.
float rollBesideTiltLimit(bool above) {
  float roll = std::acos(VehicleSelfRighting::kTilted) * kRadToDeg - 0.001f;
  auto upright = [](float r) { return dot(Quat::euler(0, 0, r) * Vec3::up(), Vec3::up()); };
  while (upright(std::nextafter(roll, 180.0f)) > VehicleSelfRighting::kTilted) roll = std::nextafter(roll, 180.0f);
  return above ? roll : std::nextafter(roll, 180.0f);
}

}  // namespace

TEST_P(SelfRightingTimer, AutomaticRightingNeedsTheVehicleFarOverSlowAndAutoRightOn) {
  weightless();
  const TiltCase& c = GetParam();
  const float roll = c.roll == kJustAbove ? rollBesideTiltLimit(true)
                     : c.roll == kJustBelow ? rollBesideTiltLimit(false)
                                            : c.roll;
  Car car = makeCar("Car", {0, 5, 0}, {0, 0, roll});
  car.righting->autoRight = c.autoRight;
  if (c.roll < 0) {
    ASSERT_NEAR(uprightness(*car.root), VehicleSelfRighting::kTilted, 2e-7);
  }
  step();
  car.body->setVelocity({c.speed, 0, 0});
  steps(50);  // 1 s
  EXPECT_NEAR(car.righting->tiltedTime(), c.counts ? 1.0 : 0.0, 0.001);
  EXPECT_FALSE(car.righting->isRighting());
  steps(12);
  EXPECT_EQ(car.righting->isRighting(), c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfRightingTimer,
    ::testing::Values(TiltCase{"OnItsSideAndStill", 90, 0, true, true},
                      TiltCase{"JustPastTheTiltLimit", 70, 0, true, true},
                      TiltCase{"AHairAboveTheTiltLimit", kJustAbove, 0, true, false},
                      TiltCase{"AHairBelowTheTiltLimit", kJustBelow, 0, true, true},
                      TiltCase{"LeaningLessThanTheLimit", 65, 0, true, false},
                      TiltCase{"SlidingJustBelowTheSpeedLimit", 90, 3.9f, true, true},
                      TiltCase{"SlidingAtTheSpeedLimit", 90, 4, true, false},
                      TiltCase{"AutoRightOff", 90, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfRighting, WithAutoRightOffOnlyTheKeyStartsIt) {
  weightless();
  Car car = makeCar("Car", {0, 5, 0}, {0, 0, 120});
  car.righting->autoRight = false;
  steps(1 + 100);
  EXPECT_FALSE(car.righting->isRighting());
  holdKey(Key::R);
  EXPECT_TRUE(car.righting->isRighting());
}

TEST_F(SelfRighting, OnceStartedItGoesOnUntilNearlyLevelWhateverTheSpeedOrSwitch) {
  weightless();
  Car car = makeCar("Car", {0, 5, 0}, {0, 0, 90});
  steps(1 + 62);
  ASSERT_TRUE(car.righting->isRighting());
  const float timer = car.righting->tiltedTime();
  car.righting->autoRight = false;
  car.body->setVelocity({10, 0, 0});
  steps(5);
  EXPECT_TRUE(car.righting->isRighting());
  EXPECT_EQ(car.righting->tiltedTime(), timer);  // kept while righting

  // Held where it cannot come level, it stays in righting and is lifted every step.
  car.righting->rightingSpeed = 0;
  const float vy = car.body->velocity().y;
  steps(10);
  EXPECT_TRUE(car.righting->isRighting());
  EXPECT_NEAR(car.body->velocity().y, vy + 10 * 2 * kStep, 1e-3);
  EXPECT_LT(uprightness(*car.root), VehicleSelfRighting::kRighted);
}

TEST_F(SelfRighting, NothingHappensWhileTheTimeScaleIsZero) {
  weightless();
  Car car = makeCar("Car", {0, 5, 0}, {0, 0, 90});
  steps(1 + 30);
  const float timer = car.righting->tiltedTime();
  const Quat attitude = car.root->transform().rotation();
  world.setTimeScale(0);
  holdKey(Key::R);
  steps(100);
  EXPECT_FALSE(car.righting->isRighting());
  EXPECT_EQ(car.righting->tiltedTime(), timer);
  EXPECT_EQ(car.root->transform().rotation(), attitude);
  // Time runs again with the key still held: the next step rights it.
  world.setTimeScale(1);
  step();
  EXPECT_TRUE(car.righting->isRighting());
  EXPECT_NEAR(degreesFromLevel(*car.root), 90 - 2.4f, 0.01);
}

TEST_F(SelfRighting, WithoutARigidBodyItLogsAnErrorAndSwitchesItselfOff) {
  SceneObject& o = make("Wreck");
  auto& r = o.addComponent<VehicleSelfRighting>();
  step();
  EXPECT_EQ(logs.entries(),
            (std::vector<CaptureSink::Entry>{{LogLevel::error, "VehicleSelfRighting: Rigidbody nao encontrado em Wreck"}}));
  EXPECT_FALSE(r.enabled());
}

TEST_F(SelfRighting, TheEmergencyKeyIsASceneFileFieldNamedAsInputScriptsNameKeys) {
  weightless();
  SceneLoader::loadString(world, R"({"objects": [{"name": "Car", "position": [0, 5, 0], "rotation": [0, 0, 90],
    "components": [{"type": "RigidBody", "mass": 1200}, {"type": "BoxCollider", "size": [2, 1, 4]},
                   {"type": "VehicleSelfRighting", "manualRightKey": "F2", "rightingSpeed": 90}]}]})",
                          "righting.json");
  SceneObject& car = *world.findObject("Car");
  auto& r = *car.getComponent<VehicleSelfRighting>();
  EXPECT_EQ(r.manualRightKey, Key::F2);
  EXPECT_EQ(r.componentType().findField("manualRightKey")->dump(r), "F2");
  step();
  holdKey(Key::R);
  EXPECT_FALSE(r.isRighting());
  holdKey(Key::F2);
  EXPECT_TRUE(r.isRighting());
  EXPECT_NEAR(degreesFromLevel(car), 90 - 1.8f, 0.01);
}
