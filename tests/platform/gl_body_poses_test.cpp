// Bodies drawn between physics steps: an interpolating body, and what rides
// on it, are drawn at its blended pose; other bodies at their transforms.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "../../src/platform/src/gl/body_poses.h"
#include "platform/math_expect.h"
#include "platform/physics.h"
#include "support/world_fixture.h"

using namespace plat;
using plat::math_test::expectVecNear;

namespace {

class BodyPoses : public vctest::WorldFixture {
 protected:
  PhysicsWorld& physics = world.addSystem(std::make_unique<PhysicsWorld>(world));

  SceneObject& makeBox(const std::string& name, Vec3 position) {
    SceneObject& o = make(name);
    o.transform().setPosition(position);
    o.addComponent<RigidBody>();
    o.addComponent<BoxCollider>();
    return o;
  }
  static Vec3 apply(const glm::mat4& m, Vec3 p) {
    const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1);
    return {r.x, r.y, r.z};
  }
};

TEST_F(BodyPoses, AnInterpolatingBodyAndItsPartsAreDrawnAtTheBlendedPose) {
  SceneObject& car = makeBox("Car", {0, 10, 0});
  auto& body = *car.getComponent<RigidBody>();
  body.setInterpolation(Interpolation::Interpolate);
  body.setAngularVelocity({0, 2, 0});
  SceneObject& wheel = make("Wheel", &car);
  wheel.transform().setLocalPosition({1, 0, 0});
  // Falling, and half a step past the last one.
  for (int i = 0; i < 10; ++i) world.runFrame(world.fixedDeltaTime());
  world.runFrame(world.fixedDeltaTime() * 0.5);
  ASSERT_GT(physics.stepFraction(), 0.25);
  ASSERT_LT(physics.stepFraction(), 0.75);

  gl::BodyPoses poses;
  poses.beginFrame();
  const glm::mat4* moved = poses.correctionFor(car);
  ASSERT_NE(moved, nullptr);
  const Pose drawn = body.renderPose();
  ASSERT_GT(distance(drawn.position, car.transform().position()), 1e-4f) << "the blend differs from the last step";
  expectVecNear(apply(*moved, car.transform().position()), drawn.position, 1e-4f, "the body");
  // A part keeps its place on the body.
  const glm::mat4* movedWheel = poses.correctionFor(wheel);
  ASSERT_EQ(movedWheel, moved) << "one correction per body";
  expectVecNear(apply(*movedWheel, wheel.transform().position()), drawn.position + drawn.rotation * Vec3(1, 0, 0),
                1e-4f, "the part");
}

TEST_F(BodyPoses, BodiesThatDoNotInterpolateAndLooseObjectsAreDrawnWhereTheyAre) {
  SceneObject& crate = makeBox("Crate", {0, 10, 0});
  SceneObject& sign = make("Sign");
  for (int i = 0; i < 5; ++i) world.runFrame(world.fixedDeltaTime() * 0.7);
  gl::BodyPoses poses;
  poses.beginFrame();
  EXPECT_EQ(poses.correctionFor(crate), nullptr);
  EXPECT_EQ(poses.correctionFor(sign), nullptr);
  // Switched off, an interpolating body is no longer simulated: drawn in place.
  auto& body = *crate.getComponent<RigidBody>();
  body.setInterpolation(Interpolation::Interpolate);
  body.setEnabled(false);
  poses.beginFrame();
  EXPECT_EQ(poses.correctionFor(crate), nullptr);
}

}  // namespace
