// Simulated wheels: a vehicle stands on its four wheels at the suspension's
// rest point, on flat ground and on a slope, and reports the ground's normal.
#include <cmath>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

class PhysicsWheels : public vcphys::PhysicsStepFixture {
 protected:
  static constexpr float kMass = 1500;
  // Suspension reach below the mount: travel 0.3 + radius 0.4; at rest a
  // wheel sits at half its travel, so the mounts stand 0.55 m off the ground.
  static constexpr float kRestHeight = 0.7f - 0.15f;

  // A 1.8 × 0.6 × 4 m chassis above its origin with a wheel mounted under
  // each corner at the origin's height.
  SceneObject& makeVehicle(Vec3 position, Quat rotation = Quat::identity()) {
    auto& car = makeAt("Car", position);
    car.transform().setRotation(rotation);
    car.addComponent<RigidBody>().setMass(kMass);
    auto& chassis = car.addComponent<BoxCollider>();
    chassis.setSize({1.8f, 0.6f, 4});
    chassis.setCenter({0, 0.3f, 0});
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    const Vec3 mounts[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) wheels[i] = &makeAt(names[i], mounts[i], &car).addComponent<WheelCollider>();
    return car;
  }

  WheelCollider* wheels[4] = {};
};

}  // namespace

TEST_F(PhysicsWheels, AVehicleStandsOnItsWheelsAtTheSuspensionsRestHeight) {
  auto& ground = makeGround();
  auto& car = makeVehicle({0, 1.2f, 0});
  auto& log = listen(car);
  seconds(3);
  const float settled = car.transform().position().y;
  EXPECT_NEAR(settled, kRestHeight, 0.01f);
  seconds(1);
  EXPECT_NEAR(car.transform().position().y, settled, 1e-3f);  // stable, not bouncing
  EXPECT_LT(body(car).velocity().length(), 0.01f);
  EXPECT_LT(angle(car.transform().rotation(), Quat::identity()), 0.2f);
  for (WheelCollider* w : wheels) {
    SCOPED_TRACE(w->object().name());
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_EQ(hit.collider, ground.getComponent<Collider>());  // not its own chassis
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4, 0.05f * kMass * 9.81f / 4);
    // The wheel's centre rests one radius above the ground.
    EXPECT_NEAR(w->worldPose().position.y, 0.4f, 0.01f);
  }
  // The chassis never touched the ground.
  EXPECT_TRUE(log.events.empty());
}

TEST_F(PhysicsWheels, OnASlopeTheWheelsReportTheSlopesNormalAndHold) {
  const Quat tilt = Quat::euler(20, 0, 0);  // descends toward +Z
  const Vec3 n = tilt * Vec3::up();
  auto& ground = make("Slope");
  ground.transform().setRotation(tilt);
  ground.transform().setPosition(n * -0.5f);  // top face through the origin
  ground.addComponent<BoxCollider>().setSize({60, 1, 60});
  auto& car = makeVehicle(n * (kRestHeight + 0.05f), tilt);
  seconds(1);
  const Vec3 settled = car.transform().position();
  seconds(1);
  ASSERT_FALSE(body(car).isSleeping());
  EXPECT_LT(distance(car.transform().position(), settled), 0.001f);  // friction holds it: no creep
  for (WheelCollider* w : wheels) {
    SCOPED_TRACE(w->object().name());
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_GT(dot(hit.normal, n), 0.99999f);
    EXPECT_NEAR(angle(hit.normal, Vec3::up()), 20, 0.05f);
  }
  EXPECT_GT(dot(car.transform().up(), n), 0.999f);
  EXPECT_NEAR(dot(car.transform().position(), n), kRestHeight, 0.03f);
}

TEST_F(PhysicsWheels, SteeringTurnsTheRollingDirectionOfTheWheel) {
  makeGround();
  makeVehicle({0, kRestHeight, 0});
  wheels[0]->steerAngle = 30;
  steps(2);
  WheelHit steered, straight;
  ASSERT_TRUE(wheels[0]->getGroundHit(steered));
  ASSERT_TRUE(wheels[2]->getGroundHit(straight));
  EXPECT_NEAR((steered.forwardDir - Vec3(0.5f, 0, 0.8660254f)).length(), 0, 1e-3f);  // toward the right
  EXPECT_NEAR((steered.sidewaysDir - Vec3(0.8660254f, 0, -0.5f)).length(), 0, 1e-3f);
  EXPECT_NEAR((straight.forwardDir - Vec3(0, 0, 1)).length(), 0, 1e-3f);
  EXPECT_LT(angle(wheels[0]->worldPose().rotation, Quat::euler(0, 30, 0)), 0.1f);
}

TEST_F(PhysicsWheels, AWheelOffTheGroundReportsNoContactAndHangsAtFullTravel) {
  auto& car = makeVehicle({0, 50, 0});
  body(car).setUseGravity(false);
  steps(2);
  WheelHit hit;
  hit.force = -1;
  EXPECT_FALSE(wheels[1]->getGroundHit(hit));
  EXPECT_EQ(hit.force, -1);  // untouched
  EXPECT_FALSE(wheels[1]->isGrounded());
  EXPECT_NEAR((wheels[1]->worldPose().position - Vec3(0.8f, 50 - 0.3f, 1.4f)).length(), 0, 1e-4f);
  EXPECT_EQ(wheels[1]->attachedRigidBody(), car.getComponent<RigidBody>());
}

TEST_F(PhysicsWheels, AVehicleDrivenByMovesKeepsItsWheelsOnTheGround) {
  makeGround();
  auto& car = makeVehicle({0, kRestHeight, 0});
  seconds(1);
  // The arcade way: a move along the heading each step, nothing else.
  seconds(2, [&] { body(car).movePosition(body(car).position() + car.transform().forward() * (10 * dt())); });
  EXPECT_NEAR(car.transform().position().z, 20, 0.1f);
  EXPECT_NEAR(car.transform().position().y, kRestHeight, 0.02f);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
  // Released, it does not coast: its own velocity was never the move's.
  const float z = car.transform().position().z;
  seconds(1);
  EXPECT_NEAR(car.transform().position().z, z, 0.02f);
}
