/*
 * Passes one control flag to whichever of the two guns is set, starting with control off.
 */
#include "player/vehicle_combat_manager.h"

void VehicleCombatManager::describe(plat::TypeBuilder<VehicleCombatManager>& t) {
  t.field("primaryWeapon", &VehicleCombatManager::primaryWeapon)
      .field("dualPrimaryWeapon", &VehicleCombatManager::dualPrimaryWeapon)
      .field("playerControlling", &VehicleCombatManager::playerControlling);
}

void VehicleCombatManager::SetPlayerControl(bool enabled) {
  playerControlling = enabled;
  if (primaryWeapon) primaryWeapon->canShoot = enabled;
  if (dualPrimaryWeapon) dualPrimaryWeapon->canShoot = enabled;
}

// Overwrites a playerControlling value from the scene, and canShoot on both guns, at the first
// frame.
void VehicleCombatManager::onFirstFrame() { SetPlayerControl(false); }

PLAT_COMPONENT(VehicleCombatManager)
