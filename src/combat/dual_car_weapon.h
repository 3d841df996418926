// The twin main gun of a player vehicle. Possession switches `canShoot`.
#pragma once

#include "platform/reflect.h"

class DualCarWeapon : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(DualCarWeapon)
  static void describe(plat::TypeBuilder<DualCarWeapon>& t);

  // Written by possession: only the driven vehicle's gun answers the fire input.
  bool canShoot = false;
};
