#include "combat/dual_car_weapon.h"

void DualCarWeapon::describe(plat::TypeBuilder<DualCarWeapon>& t) {
  t.field("canShoot", &DualCarWeapon::canShoot);
}

PLAT_COMPONENT(DualCarWeapon)
