// Projectiles: the launch every gun uses, the damage at the first contact,
// and the removal at that contact or 3 s after launch.
#include "combat/combat_physics_fixture.h"
#include "combat/projectile_launch.h"

using namespace plat;

namespace {

class Projectile : public vctest::CombatPhysicsFixture {
 protected:
  SceneObject& bullet = makeProjectileTemplate();
  SceneObject& muzzle = make("Muzzle");

  // Moves the one shared muzzle and launches from it, so several shots can be fired in a row from
  // different points. At the default 40 m/s a shot covers 20 m in the half second most tests
  // simulate, enough to reach targets 10 m away.
  SceneObject& fire(Vec3 from, Vec3 direction, float speed = 40) {
    muzzle.transform().setPosition(from);
    return launchProjectile(bullet, muzzle.transform(), direction, speed);
  }
};

}  // namespace

TEST_F(Projectile, ALaunchPlacesTheCloneAtTheFirePointLookingAlongTheShotWithItsVelocityAndNoSpin) {
  muzzle.transform().setEulerAngles({0, 180, 0});  // the fire point's own turn plays no part
  const Vec3 d = Vec3(1, 0, 1).normalised();
  SceneObject& shot = fire({2, 1, 3}, d, 120);
  EXPECT_EQ(shot.transform().parent(), nullptr);
  EXPECT_NEAR(distance(shot.transform().position(), {2, 1, 3}), 0, 1e-5);
  EXPECT_NEAR(distance(shot.transform().forward(), d), 0, 1e-5);
  EXPECT_NEAR(distance(shot.transform().up(), {0, 1, 0}), 0, 1e-5);
  auto* rb = shot.getComponent<RigidBody>();
  // The tolerance is wider than for the directions because the values are larger: each part of
  // this velocity is about 85.
  EXPECT_NEAR(distance(rb->velocity(), d * 120), 0, 1e-3);
  EXPECT_EQ(rb->angularVelocity(), Vec3::zero());
}

TEST_F(Projectile, AShotThatTouchesNothingIsRemovedThreeSecondsAfterLaunch) {
  // Held as a Ref, which turns false once the object is removed; a plain reference could not be
  // tested after that.
  Ref<SceneObject> shot = fire({0, 0, 0}, {0, 0, 1}).ref();
  // The two checks fall at 2.95 s and 3.05 s, on either side of the limit.
  simulate(2.95);
  EXPECT_TRUE(shot);
  simulate(0.1);
  EXPECT_FALSE(shot);
}

TEST_F(Projectile, AZeroDirectionLeavesTheShotStillAndATemplateWithoutABodyIsOnlyPlaced) {
  SceneObject& still = fire({0, 0, 0}, Vec3::zero(), 120);
  EXPECT_EQ(still.getComponent<RigidBody>()->velocity(), Vec3::zero());

  // Launched directly, since fire always uses the bullet template. With no body it stays put, yet
  // it is still gone by 3.1 s.
  SceneObject& decoy = world.createDetachedObject("Decoy", nullptr, true);
  muzzle.transform().setPosition({5, 0, 0});
  Ref<SceneObject> placed = launchProjectile(decoy, muzzle.transform(), {0, 0, 1}, 120).ref();
  simulate(1);
  EXPECT_NEAR(distance(placed->transform().position(), {5, 0, 0}), 0, 1e-5);
  simulate(2.1);
  EXPECT_FALSE(placed);
}

TEST_F(Projectile, AHitOnAnEnemysChildColliderDamagesTheHealthOnItsRootAndRemovesTheShot) {
  makeTracker(4);
  TargetHealth& enemy = makeBodyVehicle("Raider", {0, 0, 10}, true);
  frame();
  logs.clear();
  Ref<SceneObject> shot = fire({0, 0, 0}, {0, 0, 1}).ref();
  simulate(0.5);
  EXPECT_FALSE(shot);
  EXPECT_EQ(enemy.health, 90);
  // The exact list also fixes the order: the health reports the damage before the shot reports its
  // hit.
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Raider tomou dano. VIDA: 90", "BALA ACERTOU: Raider | DANO: 10"}));
}

TEST_F(Projectile, AHitOnAWallRemovesTheShotWithoutALogLine) {
  makeWall("Wall", {0, 0, 6}, {10, 10, 1});
  frame();
  logs.clear();
  Ref<SceneObject> shot = fire({0, 0, 0}, {0, 0, 1}).ref();
  simulate(0.5);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(Projectile, AShotDamagesWhicheverHealthItMeetsTheShootersOwnIncluded) {
  TargetHealth& own = makeBodyVehicle("Buggy", {0, 0, 0}, false);
  frame();
  // Fired from behind the vehicle toward it: no owner test spares it.
  fire({0, 0, -6}, {0, 0, 1});
  simulate(0.5);
  EXPECT_EQ(own.health, 90);
  EXPECT_TRUE(logs.contains("BALA ACERTOU: Buggy | DANO: 10"));
}

TEST_F(Projectile, TwoShotsThatHitInTheSamePhysicsStepCountOneKill) {
  VictoryManager& v = makeTracker(4);
  // Ten health equals one shot's damage, so the first hit already destroys it.
  TargetHealth& enemy = makeBodyVehicle("Raider", {0, 0, 10}, true, 10);
  Ref<SceneObject> root = enemy.object().ref();
  frame();
  logs.clear();
  // Same depth, same speed and half a metre to either side, so both shots reach the body in the
  // same step.
  fire({-0.5f, 0, 0}, {0, 0, 1});
  fire({0.5f, 0, 0}, {0, 0, 1});
  simulate(0.5);
  EXPECT_FALSE(root);
  EXPECT_EQ(v.destroyedCount(), 1);
  // Both shots log their hit, but the damage, the destruction and the count appear once: the
  // second hit finds the target already destroyed.
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Raider tomou dano. VIDA: 0", "INIMIGO DESTRUIDO: Raider",
                                                    "INIMIGOS DESTRUIDOS: 1/4", "BALA ACERTOU: Raider | DANO: 10",
                                                    "BALA ACERTOU: Raider | DANO: 10"}));
}

TEST_F(Projectile, AShotTouchingTwoCollidersOfOneVehicleInOneStepHitsOnce) {
  // Two side panels 0.1 m apart, and a fat shot down the gap between them.
  TargetHealth& enemy = makeBodyVehicle("Raider", {0, 0, 10}, true);
  // Without its usual body, the vehicle offers the shot just the two panels.
  world.removeImmediately(enemy.transform().find("Body")->object());
  // Each panel is 1 m wide and centred 0.55 m out, so its inner face lies 0.05 m from the middle.
  // A shot of radius 0.3 down the centre therefore meets both at once.
  for (float x : {-0.55f, 0.55f}) {
    SceneObject& panel = make("Panel", &enemy.object());
    panel.transform().setLocalPosition({x, 0, 0});
    panel.addComponent<BoxCollider>().setSize({1, 1, 4});
  }
  // Changes the template, so it has to come before the launch that clones it.
  bullet.getComponent<SphereCollider>()->setRadius(0.3f);
  frame();
  logs.clear();
  fire({0, 0, 0}, {0, 0, 1});
  simulate(0.5);
  // A hit counted for each panel would leave 80.
  EXPECT_EQ(enemy.health, 90);
  EXPECT_EQ(logs.count("BALA ACERTOU"), 1u);
}
