// Fall recovery: whatever drops below `deathHeight` is put back onto the map.
// Every frame it watches the walking player and every active object tagged
// "Vehicle" (each carrying its rigid body on itself). The walking player is
// teleported at once to the respawn point, or to where it stood at the
// start; a vehicle is parked, moved above the respawn point and handed back
// to the physics over two physics steps. Nothing else changes on a fall:
// health is untouched and a driver stays in the vehicle.
#pragma once

#include <vector>

#include "platform/reflect.h"

class GameOverManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(GameOverManager)
  static void describe(plat::TypeBuilder<GameOverManager>& t);

  static constexpr const char* kVehicleTag = "Vehicle";
  static constexpr float kPlayerRespawnLift = 0.5f;  // m above the respawn point

  // REFERENCES
  plat::Ref<plat::Transform> player;        // the walking player
  plat::Ref<plat::Transform> respawnPoint;  // where the player and fallen vehicles go back
  // SETTINGS
  float deathHeight = -20;          // world y; strictly below it counts as fallen
  float vehicleRespawnHeight = 1;   // m above the respawn point for a vehicle

  void onFirstFrame() override;
  void onFrame() override;

  // Whether `vehicle`'s reset routine is running (it is not watched then).
  bool isResetting(const plat::SceneObject& vehicle) const;

 private:
  void CheckPlayerFall();
  void CheckVehiclesFall();
  void ResetPlayer();
  plat::Routine ResetVehicleRoutine(plat::Ref<plat::SceneObject> vehicle);
  void StopWatchingReset(const plat::SceneObject* vehicle);

  plat::Vec3 playerStartPosition;
  plat::Quat playerStartRotation;
  // Vehicles whose reset routine is running. A vehicle removed meanwhile
  // tests empty here and is dropped by its own routine.
  std::vector<plat::Ref<plat::SceneObject>> vehiclesResetting;
};
