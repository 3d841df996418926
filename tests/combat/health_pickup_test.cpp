// Health pickups: who is healed, by how much, and when the pickup goes.
#include "combat/health_pickup.h"
#include "combat/combat_physics_fixture.h"

using namespace plat;

namespace {

// Vehicles start some 20 m off and are then placed straight onto the pickup, so the trigger sees a
// clear entry. The pickup may be gone once driveInto returns, which is why tests take a Ref to it
// beforehand and ask that instead.
class Pickup : public vctest::CombatPhysicsFixture {
 protected:
  HealthPickup& makePickup(Vec3 position) {
    SceneObject& o = make("Medkit");
    o.setTag("HealthPickup");
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setTrigger(true);
    return o.addComponent<HealthPickup>();
  }
  // Lets the vehicle's first frame run away from the pickup, then drives it in.
  void driveInto(TargetHealth& vehicle, const HealthPickup& pickup) {
    frame();
    vehicle.transform().setPosition(pickup.transform().position());
    simulate(0.1);
  }
};

}  // namespace

TEST_F(Pickup, APlayerVehicleIsHealedUpToThePickupsCapAndThePickupGoes) {
  struct Case {
    const char* what;
    float health, heal, cap, after;
    const char* line;  // nullptr: no line, and the pickup stays
  };
  // The gain is the smaller of healAmount and the room left below the pickup's cap: 70 has room
  // for 30 of the 40 and ends at 100, while 45 takes all 40 and ends at 85. The vehicle's own
  // maximum plays no part.
  const Case cases[] = {
      {"70 with the defaults reaches the cap, not 110", 70, 40, 100, 100, "VIDA RECUPERADA: 70 -> 100"},
      {"40 gains the full amount", 40, 40, 100, 80, "VIDA RECUPERADA: 40 -> 80"},
      {"a sum just reaching the cap", 60, 40, 100, 100, "VIDA RECUPERADA: 60 -> 100"},
      {"at the cap: refused", 100, 40, 100, 100, nullptr},
      {"above the cap (a vehicle whose own maximum is 150): refused", 150, 40, 100, 150, nullptr},
      {"45 of an own maximum of 50 goes past that maximum", 45, 40, 100, 85, "VIDA RECUPERADA: 45 -> 85"},
      {"fractions in general number form", 12.5f, 40, 100, 52.5f, "VIDA RECUPERADA: 12.5 -> 52.5"},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Each case gets a strip 50 m further along, because refused pickups and the earlier vehicles
    // stay in the world and must not touch the next case.
    x += 50;
    // The count below is per case, so lines from earlier cases have to go first.
    logs.clear();
    TargetHealth& v = makeBodyVehicle("Buggy", {x, 0, 20}, false, c.health);
    HealthPickup& p = makePickup({x, 0, 0});
    p.healAmount = c.heal;
    p.maxHealth = c.cap;
    Ref<SceneObject> pickup = p.object().ref();
    driveInto(v, p);
    EXPECT_FLOAT_EQ(v.health, c.after) << c.what;
    EXPECT_EQ(logs.count("VIDA RECUPERADA"), c.line ? 1u : 0u) << c.what;
    if (c.line) {
      EXPECT_TRUE(logs.contains(c.line)) << c.what;
    }
    EXPECT_EQ(static_cast<bool>(pickup), c.line == nullptr) << c.what;
  }
}

TEST_F(Pickup, AnEnemyOrAnObjectWithoutHealthLeavesThePickupUntouched) {
  TargetHealth& enemy = makeBodyVehicle("Raider", {0, 0, 20}, true, 30);
  HealthPickup& p = makePickup({0, 0, 0});
  Ref<SceneObject> pickup = p.object().ref();
  driveInto(enemy, p);
  EXPECT_EQ(enemy.health, 30);

  SceneObject& crate = make("Crate");
  crate.transform().setPosition({0, 0, 10});
  // The crate has a body and a collider like a vehicle, so it does enter the trigger. What it
  // lacks is a TargetHealth.
  crate.addComponent<RigidBody>().setUseGravity(false);
  crate.addComponent<BoxCollider>();
  frame();
  crate.transform().setPosition({0, 0, 0});
  simulate(0.1);
  EXPECT_TRUE(pickup);
  EXPECT_FALSE(logs.contains("VIDA RECUPERADA"));
}

TEST_F(Pickup, WithoutDestroyAfterUseThePickupStaysAndHealsAgainOnTheNextEntry) {
  TargetHealth& v = makeBodyVehicle("Buggy", {0, 0, 20}, false, 10);
  HealthPickup& p = makePickup({0, 0, 0});
  p.destroyAfterUse = false;
  Ref<SceneObject> pickup = p.object().ref();
  driveInto(v, p);
  // The vehicle has stood in the trigger for several steps by now, yet gained 40 just once:
  // healing follows the entry, not the stay.
  EXPECT_EQ(v.health, 50);
  v.transform().setPosition({0, 0, 20});  // out...
  simulate(0.1);
  v.transform().setPosition({0, 0, 0});  // ...and in again
  simulate(0.1);
  EXPECT_EQ(v.health, 90);
  EXPECT_TRUE(pickup);
}

TEST_F(Pickup, ASingleUsePickupHealsOnceEvenWhenTwoCollidersOfTheVehicleEnterInOneStep) {
  TargetHealth& v = makeBodyVehicle("Buggy", {0, 0, 20}, false, 10);
  // The bumper lies inside the 2 m trigger together with the body, so both colliders enter in the
  // same step. Healing per collider would give 10 + 40 + 40 = 90 instead of 50.
  SceneObject& bumper = make("Bumper", &v.object());
  bumper.transform().setLocalPosition({0, 0, 0.5f});
  bumper.addComponent<BoxCollider>().setSize({2.2f, 0.5f, 0.5f});
  HealthPickup& p = makePickup({0, 0, 0});
  driveInto(v, p);
  EXPECT_EQ(v.health, 50);
  EXPECT_EQ(logs.count("VIDA RECUPERADA"), 1u);
}

TEST_F(Pickup, AVehicleAwaitingItsRespawnCanBeHealedAndTheRespawnStillRestoresFullHealth) {
  TargetHealth& v = makeBodyVehicle("Buggy", {0, 0, 20}, false, 100);
  makePickup({0, 0, 0});
  frame();
  // This takes the full 100, so health is 0 and the respawn is pending when the vehicle reaches
  // the pickup. Healing to 40 must neither clear the destroyed state nor stop the respawn, which
  // then sets 100.
  v.TakeDamage(100);
  v.transform().setPosition({0, 0, 0});
  simulate(0.1);
  EXPECT_TRUE(logs.contains("VIDA RECUPERADA: 0 -> 40"));
  EXPECT_TRUE(v.isDestroyed());
  simulate(2.0);
  EXPECT_EQ(v.health, 100);
}
