// The single main gun of a player vehicle. Possession switches `canShoot`.
#pragma once

#include "platform/reflect.h"

class CarWeapon : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(CarWeapon)
  static void describe(plat::TypeBuilder<CarWeapon>& t);

  // Written by possession: only the driven vehicle's gun answers the fire input.
  bool canShoot = false;
};
