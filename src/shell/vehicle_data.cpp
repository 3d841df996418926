/*
 * Ties the record's members to the field names used in its data and registers the type; there is
 * no behaviour here, so whoever holds a record reads its members directly.
 */
#include "shell/vehicle_data.h"

#include "platform/scene_object.h"

void VehicleData::describe(plat::RecordBuilder<VehicleData>& t) {
  // The quoted string is the field's name in the data, separate from the member's own: renaming a
  // member leaves existing records alone, while changing a string does not. A new member needs its
  // own entry here, or the description does not cover it and it stays at its initializer.
  t.field("vehicleName", &VehicleData::vehicleName)
      .field("description", &VehicleData::description)
      .field("vehicleImage", &VehicleData::vehicleImage)
      .field("unlocked", &VehicleData::unlocked)
      .field("attack", &VehicleData::attack)
      .field("armor", &VehicleData::armor)
      .field("speed", &VehicleData::speed)
      .field("handling", &VehicleData::handling)
      .field("maxSpeedKmh", &VehicleData::maxSpeedKmh)
      .field("acceleration", &VehicleData::acceleration)
      .field("brakeForce", &VehicleData::brakeForce)
      .field("turnSpeed", &VehicleData::turnSpeed)
      .field("maxHealth", &VehicleData::maxHealth)
      .field("primaryDamage", &VehicleData::primaryDamage)
      .field("secondaryDamage", &VehicleData::secondaryDamage)
      .field("fireRate", &VehicleData::fireRate)
      .field("reloadTime", &VehicleData::reloadTime)
      .field("primaryWeaponIcon", &VehicleData::primaryWeaponIcon)
      .field("secondaryWeaponIcon", &VehicleData::secondaryWeaponIcon)
      .field("specialAbilityIcon", &VehicleData::specialAbilityIcon)
      .field("supportAbilityIcon", &VehicleData::supportAbilityIcon)
      .field("engineSound", &VehicleData::engineSound)
      .field("primaryWeaponSound", &VehicleData::primaryWeaponSound)
      .field("secondaryWeaponSound", &VehicleData::secondaryWeaponSound)
      .field("vehiclePrefab", &VehicleData::vehiclePrefab);
}

PLAT_RECORD(VehicleData)
