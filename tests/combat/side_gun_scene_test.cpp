// Buggy03 on the Base 01 map carries a side gun on each flank and a turret:
// they track the parked buggies on either side of it from the start, stay quiet until
// mouse button 1 is held, and then fire from clear of its own body, with the
// player still on foot.
#include "combat/side_weapon_fire.h"
#include "combat/side_weapon_tracker.h"
#include "combat/turret_tracker.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class SideGunScene : public ::testing::Test {};

// Projectile clones within `radius` metres of `where`.
size_t shotsNear(World& world, Vec3 where, float radius) {
  size_t n = 0;
  for (SceneObject* o : world.roots())
    if (o->name() == "Projectile(Clone)" && distance(o->transform().position(), where) < radius) ++n;
  return n;
}

}  // namespace

TEST_F(SideGunScene, Buggy03TracksFromTheStartAndFiresItsSideGunsOnlyOnMouseButtonOneWhileThePlayerWalks) {
  vctest::SceneRun run(defaultScenePath().string(), "120 mouse 1 down\n");
  SceneObject& buggy = run.object("Vehicles/Buggy03");
  auto* fire = buggy.getComponent<SideWeaponFire>();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->canShoot);
  SideWeaponTracker *left = nullptr, *right = nullptr;
  for (SideWeaponTracker* t : buggy.getComponents<SideWeaponTracker>()) (t->leftSide ? left : right) = t;
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  auto* turret = buggy.getComponent<TurretTracker>();
  ASSERT_NE(turret, nullptr);

  // Two seconds on foot: the guns and the turret pick their vehicles and
  // turn, and nothing leaves Buggy03.
  run.runUntil(120, [&](int) { EXPECT_EQ(shotsNear(*run.world, buggy.transform().position(), 6), 0u); });
  EXPECT_FALSE(run.logs.contains("PERTO DO VEICULO: Buggy03")) << "the player starts outside its enter range";
  EXPECT_FALSE(run.logs.contains("SideWeaponFire: Tracker"));
  // Buggy03 faces the start: Buggy02 on its left flank, KVolt01 on its right.
  ASSERT_TRUE(left->currentTarget);
  ASSERT_TRUE(right->currentTarget);
  EXPECT_EQ(left->currentTarget->object().name(), "Buggy02");
  EXPECT_EQ(right->currentTarget->object().name(), "KVolt01");
  ASSERT_TRUE(turret->currentTarget);
  EXPECT_EQ(turret->currentTarget->object().name(), "Buggy02") << "the nearer of the two";
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), nullptr);

  // Mouse button 1: both guns fire, and their shots land on the vehicles
  // they track, never on Buggy03 itself.
  run.runUntil(121);
  EXPECT_EQ(shotsNear(*run.world, buggy.transform().position(), 3), 2u);
  run.runUntil(240);
  EXPECT_TRUE(run.logs.contains("BALA ACERTOU: Buggy02"));
  EXPECT_TRUE(run.logs.contains("BALA ACERTOU: KVolt01"));
  EXPECT_FALSE(run.logs.contains("BALA ACERTOU: Buggy03"));
}
