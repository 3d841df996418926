// The description of one selectable vehicle: a data record of the scene file
// (its "records" section), not a component. The selection screen reads only
// the name, the description, the picture and the unlocked flag; the rest
// describes the vehicle for menus to come and changes nothing in play: the
// vehicle the player finds in the scene keeps its own values.
#pragma once

#include <string>

#include "platform/asset_refs.h"
#include "platform/records.h"
#include "platform/ref.h"

class VehicleData : public plat::Record {
 public:
  PLAT_RECORD_BODY(VehicleData)
  static void describe(plat::RecordBuilder<VehicleData>& t);

  // Identity
  std::string vehicleName;
  std::string description;  // a few lines of text
  plat::Sprite vehicleImage;
  // Availability
  bool unlocked = false;
  // Stats: ratings of 0 to 100 for menus; nothing clamps them
  int attack = 0;
  int armor = 0;
  int speed = 0;
  int handling = 0;
  // Driving
  float maxSpeedKmh = 120;
  float acceleration = 20;
  float brakeForce = 10;
  float turnSpeed = 80;
  // Health
  float maxHealth = 100;
  // Weapons
  float primaryDamage = 20;
  float secondaryDamage = 50;
  float fireRate = 0.2f;
  float reloadTime = 2;
  // HUD Icons
  plat::Sprite primaryWeaponIcon;
  plat::Sprite secondaryWeaponIcon;
  plat::Sprite specialAbilityIcon;
  plat::Sprite supportAbilityIcon;
  // Audio
  plat::SoundClip engineSound;
  plat::SoundClip primaryWeaponSound;
  plat::SoundClip secondaryWeaponSound;
  // Prefab: the vehicle's template
  plat::Ref<plat::SceneObject> vehiclePrefab;
};
