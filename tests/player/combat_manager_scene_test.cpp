// Every vehicle the player can drive in Base 01 carries a VehicleCombatManager
// naming its main gun, and possession hands the guns over through it.
#include <string>

#include "combat/car_weapon.h"
#include "combat/dual_car_weapon.h"
#include "player/enter_vehicle.h"
#include "player/vehicle_combat_manager.h"
#include "support/scene_run.h"

using namespace plat;

TEST(CombatManagerScene, EachDrivableVehicleNamesItsOwnMainGunAndEnteringAndLeavingSwitchItThroughTheManager) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n30 key E down\n31 key E up\n");
  run.runUntil(2);
  int vehicles = 0;
  for (EnterVehicle* seat : run.world->findAll<EnterVehicle>()) {
    SceneObject& v = seat->object();
    SCOPED_TRACE(v.name());
    ++vehicles;
    auto* manager = v.getComponent<VehicleCombatManager>();
    ASSERT_NE(manager, nullptr);
    auto* single = v.getComponent<CarWeapon>();
    auto* twin = v.getComponent<DualCarWeapon>();
    ASSERT_TRUE(single || twin) << "a drivable vehicle without a main gun";
    EXPECT_EQ(manager->primaryWeapon.get(), single);
    EXPECT_EQ(manager->dualPrimaryWeapon.get(), twin);
    EXPECT_FALSE(manager->playerControlling);
  }
  EXPECT_GE(vehicles, 5);

  // In Buggy01 the manager gives the player its gun; out again, it takes it.
  auto* manager = run.object("Vehicles/Buggy01").getComponent<VehicleCombatManager>();
  auto* gun = run.object("Vehicles/Buggy01").getComponent<CarWeapon>();
  run.runUntil(8);
  ASSERT_TRUE(run.logs.contains("ENTROU NO VEICULO: Buggy01"));
  EXPECT_TRUE(manager->playerControlling);
  EXPECT_TRUE(gun->canShoot);
  run.runUntil(33);
  ASSERT_TRUE(run.logs.contains("SAIU DO VEICULO: Buggy01"));
  EXPECT_FALSE(manager->playerControlling);
  EXPECT_FALSE(gun->canShoot);
}
