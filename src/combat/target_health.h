// Health of anything that can be shot: enemy vehicles and the vehicles the
// player drives, on the vehicle's root object.
//
// Damage arrives only through TakeDamage. At zero health an enemy explodes,
// is reported to the victory tracker and is removed in the same frame; a
// player vehicle explodes, is hidden, and `respawnDelay` seconds of game time
// later stands again at the pose it had at its first frame, with full health.
#pragma once

#include <vector>

#include "platform/physics_body.h"
#include "platform/reflect.h"
#include "platform/renderer.h"

class TargetHealth : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(TargetHealth)
  static void describe(plat::TypeBuilder<TargetHealth>& t);

  // HEALTH. The value at the first frame is also the maximum a respawn restores.
  float health = 100;
  // RESPAWN DO JOGADOR. Its pose at the first frame is the spawn pose.
  plat::Ref<plat::Transform> respawnPoint;
  float respawnDelay = 2;  // seconds of game time
  // EFFECTS. Cloned at the destruction, at `explosionPoint` or else here.
  plat::Ref<plat::SceneObject> explosionPrefab;
  plat::Ref<plat::Transform> explosionPoint;
  // VICTORY. Set: enemy, removed for good and counted; cleared: player
  // vehicle, hidden and respawned.
  bool isEnemy = true;

  // Lowers health by `damage` (never below 0; a negative amount raises it,
  // uncapped) and destroys the target at 0. Ignored while destroyed.
  void TakeDamage(float damage);

  void onFirstFrame() override;

  bool isDestroyed() const { return destroyed; }
  float maximumHealth() const { return maxHealth; }
  plat::Vec3 spawnPosition() const { return respawnPosition; }
  plat::Quat spawnRotation() const { return respawnRotation; }

 private:
  void DestroyTarget();
  plat::Routine RespawnPlayerVehicle();
  void SetVehicleVisible(bool visible);

  float maxHealth = 0;
  bool destroyed = false;
  plat::Vec3 respawnPosition;
  plat::Quat respawnRotation;
  plat::Ref<plat::RigidBody> rb;  // on this object, taken at the first frame; may be empty
  // Every renderer on this object and below it, switched-off ones included,
  // taken once at the first frame.
  std::vector<plat::Ref<plat::Renderer>> vehicleRenderers;
};
