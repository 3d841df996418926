#include "combat/car_weapon.h"

void CarWeapon::describe(plat::TypeBuilder<CarWeapon>& t) { t.field("canShoot", &CarWeapon::canShoot); }

PLAT_COMPONENT(CarWeapon)
