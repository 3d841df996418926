// Possession: hands the player between walking and driving. One per drivable
// vehicle, on the object that carries its rigid body and driving model. While
// the walking player's own collider is inside the vehicle's trigger volume, E
// or the enter button enters the vehicle, and pressed again leaves it.
#pragma once

#include "platform/camera.h"
#include "platform/reflect.h"

class SimpleCarController;
class CarCameraFollow;
class VehicleCombatManager;
class CarWeapon;
class DualCarWeapon;

class EnterVehicle : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnterVehicle)
  static void describe(plat::TypeBuilder<EnterVehicle>& t);

  // The vehicle the player drives (the transform of the object carrying its
  // EnterVehicle), or empty on foot. Set only by entering, cleared only by
  // leaving that same vehicle.
  static inline plat::Ref<plat::Transform> currentVehicle;

  void onFirstFrame() override;
  void onFrame() override;
  void onTriggerEntry(plat::Collider& other) override;
  void onTriggerExit(plat::Collider& other) override;

  bool isDriving() const { return driving; }
  bool isPlayerInside() const { return playerInside; }

 private:
  void EnterCar();
  void ExitCar();
  void SetGuns(bool enabled);
  bool IsPlayer(plat::Collider& other) const;

  plat::Ref<plat::SceneObject> player;
  plat::Ref<plat::Camera> playerCamera;
  plat::Ref<plat::Camera> carCamera;

  plat::Ref<SimpleCarController> carController;
  plat::Ref<CarCameraFollow> carCameraFollow;
  plat::Ref<VehicleCombatManager> combatManager;
  plat::Ref<CarWeapon> carWeapon;
  plat::Ref<DualCarWeapon> dualCarWeapon;
  bool playerInside = false;
  bool driving = false;
};
