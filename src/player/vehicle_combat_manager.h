// Optional per-vehicle switch of the two main guns that possession uses in
// place of the guns on the vehicle's own object.
#pragma once

#include "combat/car_weapon.h"
#include "combat/dual_car_weapon.h"
#include "platform/reflect.h"

class VehicleCombatManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleCombatManager)
  static void describe(plat::TypeBuilder<VehicleCombatManager>& t);

  void SetPlayerControl(bool enabled);
  void onFirstFrame() override;

  plat::Ref<CarWeapon> primaryWeapon;
  plat::Ref<DualCarWeapon> dualPrimaryWeapon;
  bool playerControlling = false;
};
