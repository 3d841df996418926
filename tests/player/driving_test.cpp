// The arcade driving model on simulated wheels.
#include <cmath>

#include "player/simple_car_controller.h"
#include "support/physics_fixture.h"

using namespace plat;

namespace {

// Runs a car with simulated wheels in a physics world, one 0.02 s step per frame, so 25 steps are
// half a second. A test lays ground if it needs any, calls makeCar, lets the car settle and then
// feeds keys or stick input. The pointers are null until makeCar has run, and settle() depends on
// them.
class Driving : public vctest::PhysicsFixture {
 protected:
  static constexpr double kStep = 0.02;  // one physics step per frame

  SceneObject* car = nullptr;
  SimpleCarController* ctl = nullptr;
  RigidBody* rb = nullptr;
  MobileJoystick* stick = nullptr;
  Transform* pivotFL = nullptr;
  WheelCollider* wheelFL = nullptr;
  ParticleSystem* dust = nullptr;

  // A 1200 kg car on four wheels, its origin 0.75 m above its wheels' contact.
  void makeCar(Vec3 pos, Quat rot = Quat::identity()) {
    car = &make("Car");
    car->transform().setPositionAndRotation(pos, rot);
    rb = &car->addComponent<RigidBody>();
    rb->setMass(1200);
    rb->setCenterOfMass({0, -0.3f, 0});
    car->addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4});
    ctl = &car->addComponent<SimpleCarController>();
    // Names, mounts and slots share one index order: front left, front right, rear left, rear
    // right. Reordering one means reordering all three.
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vec3 mounts[] = {{-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}};
    Ref<WheelCollider>* slots[] = {&ctl->frontLeftCollider, &ctl->frontRightCollider, &ctl->rearLeftCollider,
                                   &ctl->rearRightCollider};
    for (int i = 0; i < 4; ++i) {
      auto& w = make(names[i], car);
      w.transform().setLocalPosition(mounts[i]);
      auto& wc = w.addComponent<WheelCollider>();
      wc.radius = 0.4f;
      wc.suspensionDistance = 0.3f;
      wc.spring = 60000;
      wc.damper = 6000;
      *slots[i] = wc.ref<WheelCollider>();
    }
    wheelFL = ctl->frontLeftCollider.get();
    auto& pivot = make("PivotFL", car);
    // A rest rotation other than identity shows whether steering is added to it or overwrites it.
    pivot.transform().setLocalRotation(Quat::euler(0, 0, 90));
    pivotFL = &pivot.transform();
    ctl->frontLeftPivot = pivot.transform().ref();
    dust = &make("Dust", car).addComponent<ParticleSystem>();
    ctl->dustLeft = dust->ref<ParticleSystem>();
    auto& ui = make("Stick");
    stick = &ui.addComponent<MobileJoystick>();
    ctl->leftJoystick = stick->ref<MobileJoystick>();
  }

  // Input goes into the first frame only. A key stays down until a keyUp arrives, so
  // keys({Key::W}) holds the throttle for all n steps and beyond.
  void steps(int n, const InputFrame& first = {}) {
    for (int i = 0; i < n; ++i) world.runFrame(kStep, i == 0 ? first : InputFrame{});
  }
  static InputFrame keys(std::initializer_list<Key> down) {
    InputFrame f;
    for (Key k : down) f.add(InputEvent::keyDown(k));
    return f;
  }
  void settle() {
    // The first frame runs undriven, so first-frame values such as the pivot's rest rotation are
    // taken before any steering.
    steps(1);
    ctl->canDrive = true;
    steps(60);  // let the suspension come to rest
  }
};

}  // namespace

// Never sets canDrive, so the car stays parked. At 5 m/s the shove would carry it 1 m in ten steps
// if it were not held; 1 cm is allowed.
TEST_F(Driving, AParkedCarStandsOnItsWheelsAndKeepsNoMotion) {
  makeGround();
  makeCar({0, 1.0f, 0});
  steps(100);
  EXPECT_TRUE(wheelFL->isGrounded());
  // Held still every step: a shove does not carry into the next step.
  Vec3 p0 = car->transform().position();
  rb->setVelocity({5, 0, 0});
  rb->setAngularVelocity({0, 3, 0});
  steps(10);
  EXPECT_LT(std::fabs(car->transform().position().x - p0.x), 0.01f);
  EXPECT_LT(std::fabs(rb->velocity().x), 0.01f);
  EXPECT_LT(std::fabs(rb->angularVelocity().y), 0.01f);
  EXPECT_EQ(wheelFL->steerAngle, 0);
  EXPECT_FALSE(dust->emissionEnabled());
}

TEST_F(Driving, FullThrottleOnLevelGroundMovesTheSpeedTimesTheStep) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  float z0 = car->transform().position().z;
  steps(25, keys({Key::W}));
  // Averaged over 25 steps: 20 m/s × 0.02 s is 0.4 m a step, about 10 m in all.
  float perStep = (car->transform().position().z - z0) / 25;
  EXPECT_NEAR(perStep, 20 * 0.02, 0.03);
  EXPECT_NEAR(car->transform().position().x, 0, 0.05);
}

TEST_F(Driving, DustRunsOnlyOnTheGroundWithThrottleAboveTheSpeedThreshold) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  ctl->dustSpeedThreshold = -1;  // any speed passes
  steps(3, keys({Key::W}));
  EXPECT_TRUE(dust->emissionEnabled());
  ctl->dustSpeedThreshold = 1000;  // no speed passes
  // W is still held from the steps above, so only the threshold can switch the dust off here.
  steps(1);
  EXPECT_FALSE(dust->emissionEnabled());
  // Lets any speed pass again, so that the missing throttle is the one reason left for the dust to
  // stop.
  ctl->dustSpeedThreshold = -1;
  InputFrame release;
  release.add(InputEvent::keyUp(Key::W));
  steps(1, release);  // no throttle
  EXPECT_FALSE(dust->emissionEnabled());
}

TEST_F(Driving, SteeringTurnsAboutTheCarsUpAxisAlsoStandingStill) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  steps(10, keys({Key::D}));
  // 55 degrees per second for 0.2 s, turning right (toward +X).
  EXPECT_NEAR(car->transform().eulerAngles().y, 11, 0.5);
  EXPECT_NEAR(wheelFL->steerAngle, 30, 1e-4);
  // The pivot turns relative to its first-frame rotation.
  Quat expected = Quat::euler(0, 0, 90) * Quat::euler(0, 30, 0);
  // The steering is multiplied on the right, so it turns about the pivot's own axis after the rest
  // rotation.
  EXPECT_NEAR(plat::angle(pivotFL->localRotation(), expected), 0, 0.01);
}

// The threshold is on the length of the whole stick vector, not on x. That is why (0, 0.5)
// silences a held D and steers 0, while -0.11 gives -0.11 × 30 = -3.3 degrees.
TEST_F(Driving, TheJoystickReplacesTheKeysOnlyAboveATenthOfDeflection) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  struct Case {
    Vec2 input;
    float expectedSteer;  // with D held the keyboard says +1
  };
  const Case cases[] = {
      {{0.1f, 0}, 30},     // length exactly 0.1: the keys stand
      {{-0.11f, 0}, -3.3f},  // above: replaces the keys, even a small value
      {{0, 0.5f}, 0},      // throttle only: steering 0 although D is held
  };
  InputFrame d = keys({Key::D});
  // Pressed once and never released, so D is down in every case below.
  world.runFrame(kStep, d);
  for (const Case& c : cases) {
    stick->input = c.input;
    steps(1);
    EXPECT_NEAR(wheelFL->steerAngle, c.expectedSteer, 1e-4) << c.input.x << "," << c.input.y;
  }
}

TEST_F(Driving, ATinySteeringValueTurnsNothingButStillShowsOnTheWheels) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  float yaw0 = car->transform().eulerAngles().y;
  // The y part lifts the length above 0.1 so the stick counts at all. The wheels then show 0.01 ×
  // 30 = 0.3 degrees, whereas a body turning at 55 degrees a second would gain about 0.22 in these
  // 0.4 s.
  stick->input = {0.01f, 0.2f};
  steps(20);
  EXPECT_NEAR(wheelFL->steerAngle, 0.3f, 1e-4);
  // Compared as a wrapped difference, because a heading near zero can read as just under 360.
  EXPECT_NEAR(plat::deltaAngle(yaw0, car->transform().eulerAngles().y), 0, 0.05);
}

TEST_F(Driving, OnASlopeTheCarDrivesAlongTheGround) {
  makeGround(0, -15);  // rises toward +Z
  // Pitched like the slope, so the car starts parallel to the ground.
  makeCar({0, 1.0f, 0}, Quat::euler(-15, 0, 0));
  settle();
  Vec3 p0 = car->transform().position();
  steps(25, keys({Key::W}));
  Vec3 d = car->transform().position() - p0;
  EXPECT_GT(d.y, 0.5f);
  // The angle of the path travelled, which has to match the 15 degrees of the ground.
  EXPECT_NEAR(std::atan2(d.y, d.z) * kRadToDeg, 15, 2.0);
}

TEST_F(Driving, InTheAirTheHeadingIsFlattenedAndGravityIsStronger) {
  makeCar({0, 50, 0}, Quat::euler(-30, 0, 0));  // nose up, no ground anywhere
  steps(1);
  ctl->canDrive = true;
  // Taken after the first step, so the fall during that step isn't counted.
  Vec3 p0 = car->transform().position();
  steps(25, keys({Key::W}));
  Vec3 d = car->transform().position() - p0;
  // Following the raised nose would give only 10 × cos 30, about 8.7 m, along Z.
  EXPECT_NEAR(d.z, 25 * 0.4f, 0.05);  // the full speed, flattened onto the horizontal
  // 0.5 s of free fall at 2.5 g: about 3 m (and no climb from the raised nose).
  EXPECT_NEAR(d.y, -0.5f * 2.5f * 9.81f * 0.25f, 0.4f);
  EXPECT_FALSE(dust->emissionEnabled());
}

// Flattening a heading that points straight up leaves no horizontal direction at all. The car must
// then stay put rather than move along an undefined one.
TEST_F(Driving, ACarPointingStraightUpInTheAirDoesNotMoveByInput) {
  makeCar({0, 50, 0}, Quat::euler(-90, 0, 0));
  // Gravity is off and the multiplier is 1, so there is no extra pull and only input could move
  // the car.
  rb->setUseGravity(false);
  ctl->airGravityMultiplier = 1;
  steps(1);
  ctl->canDrive = true;
  Vec3 p0 = car->transform().position();
  steps(10, keys({Key::W}));
  EXPECT_NEAR((car->transform().position() - p0).length(), 0, 1e-3);
}

TEST_F(Driving, WithoutARigidBodyTheModelReportsAndSwitchesItselfOff) {
  auto& o = make("Wreck");
  auto& c = o.addComponent<SimpleCarController>();
  steps(2);
  EXPECT_TRUE(logs.contains("SimpleCarController: Rigidbody não encontrado no veículo."));
  // Two frames ran but one error was logged, so the second frame no longer reached the check.
  EXPECT_EQ(logs.count(LogLevel::error), 1u);
  EXPECT_FALSE(c.enabled());
}

TEST_F(Driving, AtTimeScaleZeroTheCarNeitherMovesNorAnswers) {
  makeGround();
  makeCar({0, 0.9f, 0});
  settle();
  world.setTimeScale(0);
  Vec3 p0 = car->transform().position();
  steps(20, keys({Key::W}));
  // Exact equality, although the throttle is held for all 20 frames.
  EXPECT_EQ(car->transform().position(), p0);
}
