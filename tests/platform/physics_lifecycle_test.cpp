// Bodies and colliders that change while the world runs: switched off,
// moved between bodies, resized, turned into triggers, removed.
#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

using PhysicsLifecycle = vcphys::PhysicsStepFixture;

}  // namespace

TEST_F(PhysicsLifecycle, ABodySwitchedOffLeavesItsCollidersAsStaticShapesUntilItReturns) {
  makeGround();
  auto& shelf = makeBox({0, 3, 0}, {2, 0.2f, 2}, 1, "Shelf");
  steps(5);
  body(shelf).setEnabled(false);
  EXPECT_EQ(shelf.getComponent<Collider>()->attachedRigidBody(), nullptr);
  const float y = shelf.transform().position().y;
  auto& ball = makeSphere({0, 5, 0}, 0.3f);
  seconds(2);
  EXPECT_FLOAT_EQ(shelf.transform().position().y, y);  // stood still, holding the ball
  EXPECT_NEAR(ball.transform().position().y, y + 0.1f + 0.3f, 0.05f);
  body(shelf).setEnabled(true);
  EXPECT_EQ(shelf.getComponent<Collider>()->attachedRigidBody(), &body(shelf));
  seconds(2);
  EXPECT_NEAR(shelf.transform().position().y, 0.1f, 0.05f);  // fell to the ground
}

TEST_F(PhysicsLifecycle, AColliderReparentedUnderABodyBecomesPartOfIt) {
  physics->setGravity({});
  auto& hull = makeBox({0, 0, 0}, {1, 1, 1}, 2, "Hull");
  auto& plate = makeBox({3, 0, 0}, {1, 1, 1}, 0, "Plate");  // static at first
  steps(1);
  plate.transform().setParent(&hull.transform());
  steps(1);
  EXPECT_EQ(plate.getComponent<Collider>()->attachedRigidBody(), &body(hull));
  // The plate now rides with the hull.
  body(hull).setVelocity({0, 1, 0});
  seconds(1);
  EXPECT_NEAR(plate.transform().position().y, hull.transform().position().y, 1e-4f);
  EXPECT_GT(plate.transform().position().y, 0.9f);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({3, -5, 0}, {0, 1, 0}, 20, &hit));
  EXPECT_EQ(hit.rigidBody, &body(hull));
}

TEST_F(PhysicsLifecycle, ShapeChangesTakeEffectAtOnce) {
  physics->setGravity({});
  auto& crate = makeBox({0, 0, 0}, {1, 1, 1}, 1, "Crate");
  auto& box = *crate.getComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({-5, 0, 0}, {1, 0, 0}, 10, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  box.setSize({3, 1, 1});
  ASSERT_TRUE(physics->raycast({-5, 0, 0}, {1, 0, 0}, 10, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  crate.transform().setLocalScale({2, 1, 1});
  physics->syncTransforms();
  ASSERT_TRUE(physics->raycast({-5, 0, 0}, {1, 0, 0}, 10, &hit));
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
  EXPECT_NEAR(box.bounds().extents.x, 3, 1e-3f);
}

TEST_F(PhysicsLifecycle, ACollidersTurnIntoATriggerStartsItsPairsAfresh) {
  makeGround();
  auto& pad = makeBox({0, 0.25f, 0}, {2, 0.5f, 2}, 0, "Pad");
  auto& ball = makeSphere({0, 2, 0}, 0.3f);
  auto& padLog = listen(pad);
  seconds(2);
  ASSERT_EQ(padLog.events, std::vector<std::string>{"contact Ball"});
  pad.getComponent<Collider>()->setTrigger(true);
  seconds(1);
  // The ball now sinks through the pad (entered as a trigger) to the ground.
  EXPECT_EQ(padLog.events, (std::vector<std::string>{"contact Ball", "enter Ball"}));
  EXPECT_NEAR(ball.transform().position().y, 0.3f, 0.05f);
}

TEST_F(PhysicsLifecycle, APartOfACompoundBodyMovesToABodyOfItsOwnAndBack) {
  auto& cart = makeAt("Cart", {0, 2, 0});
  auto& cartBody = cart.addComponent<RigidBody>();
  cartBody.setUseGravity(false);
  // The part's collider sits one level below the object that gets the body.
  auto& left = makeAt("Left", {-1, 0, 0}, &cart);
  makeAt("Box", {0, 0, 0}, &left).addComponent<BoxCollider>();
  auto& right = makeAt("Right", {1, 0, 0}, &cart);
  right.addComponent<BoxCollider>();
  // The body a downward ray at x finds under it.
  auto bodyAt = [&](float x) -> RigidBody* {
    RaycastHit hit;
    return physics->raycast({x, 10, 0}, {0, -1, 0}, 20, &hit) ? hit.rigidBody : nullptr;
  };
  steps(3);
  ASSERT_EQ(bodyAt(-1), &cartBody);
  // Spheres come and go meanwhile, as shots do: structure changes elsewhere.
  auto& leftBody = left.addComponent<RigidBody>();
  leftBody.setUseGravity(false);
  makeSphere({20, 2, 0}, 0.3f);
  steps(1);
  EXPECT_EQ(bodyAt(-1), &leftBody);
  EXPECT_EQ(bodyAt(1), &cartBody);
  makeSphere({25, 2, 0}, 0.3f);
  steps(2);
  EXPECT_EQ(bodyAt(-1), &leftBody);
  // Its own body gone, the part goes back to the cart's.
  world.removeComponent(leftBody);
  makeSphere({30, 2, 0}, 0.3f);
  steps(2);
  EXPECT_EQ(bodyAt(-1), &cartBody);
}

TEST_F(PhysicsLifecycle, RemovingOnePartOfACompoundBodyKeepsTheRest) {
  makeGround();
  auto& cart = makeAt("Cart", {0, 2, 0});
  cart.addComponent<RigidBody>();
  auto& left = makeAt("Left", {-1, 0, 0}, &cart);
  left.addComponent<BoxCollider>();
  auto& right = makeAt("Right", {1, 0, 0}, &cart);
  right.addComponent<BoxCollider>();
  steps(3);
  world.remove(left);
  steps(1);
  RaycastHit hit;
  EXPECT_FALSE(physics->raycast({-1, 10, 0}, {0, -1, 0}, 8.5f, &hit));  // left is gone
  ASSERT_TRUE(physics->raycast({1, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider, right.getComponent<Collider>());
  seconds(3);
  EXPECT_NEAR(right.transform().position().y, 0.5f, 0.05f);  // landed on what is left
}
