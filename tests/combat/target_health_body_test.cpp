// The health component of a vehicle with a rigid body: the spawn pose comes
// from the body, and destruction and respawn go through it.
#include "combat/combat_physics_fixture.h"

using namespace plat;

namespace {

class HealthWithBody : public vctest::CombatPhysicsFixture {};

}  // namespace

TEST_F(HealthWithBody, ADestroyedVehicleStopsAtOnceAndIsPutBackThroughItsBodyAtRest) {
  TargetHealth& h = makeBodyVehicle("Buggy", {4, 0, 8}, false);
  h.transform().setEulerAngles({0, 30, 0});
  physics.syncTransforms();  // the body reads the pose the physics world has
  auto& rb = *h.object().getComponent<RigidBody>();
  frame();
  EXPECT_TRUE(logs.contains("Buggy SPAWN SALVO EM: (4.00, 0.00, 8.00)"));

  rb.setVelocity({0, 0, 15});
  rb.setAngularVelocity({0, 2, 0});
  simulate(1);
  h.TakeDamage(100);
  EXPECT_EQ(rb.velocity(), Vec3::zero());
  EXPECT_EQ(rb.angularVelocity(), Vec3::zero());
  EXPECT_GT(h.transform().position().z, 15);  // left where it died...

  rb.setVelocity({3, 0, 0});  // still a body in the world: it can be pushed meanwhile
  simulate(2.1);
  EXPECT_FALSE(h.isDestroyed());
  EXPECT_NEAR(distance(rb.position(), {4, 0, 8}), 0, 1e-3);  // ...and back at the spawn pose
  EXPECT_NEAR(angle(rb.rotation(), Quat::euler(0, 30, 0)), 0, 0.05);
  EXPECT_EQ(rb.velocity(), Vec3::zero());
  EXPECT_EQ(rb.angularVelocity(), Vec3::zero());
  // The physics world already has the vehicle where it now stands.
  EXPECT_FALSE(physics.overlapSphere({4, 0, 8}, 0.5f).empty());
}
