// The older enemy vehicle: a three-state machine run every physics step.
//   Explore     wander between random points drawn around itself;
//   Evade       after a hit while still healthy, flee straight away from the
//               threat (the driven vehicle, else `playerTarget`) for
//               `evadeDuration` after the latest hit, firing back within
//               `attackDistance`;
//   SeekHealth  at or below `seekHealthThreshold` of its health, drive to the
//               nearest object tagged "HealthPickup".
// Only Evade fires. Health is read through the legacy adapter VehicleHealth,
// never from TargetHealth directly.
//
// The vehicle is moved kinematically through its rigid body (moves within the
// physics step, never forces), horizontally; height is left to the physics.
// Its model faces local +X: every turn aims the body's +X at the destination
// and it drives along +X. Shots are pushed off by a force (`bulletForce`)
// rather than given a speed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/particles.h"
#include "platform/physics_body.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class VehicleHealth;

class EnemyAI : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnemyAI)
  static void describe(plat::TypeBuilder<EnemyAI>& t);

  enum class AIState : std::int32_t { Explore = 0, Evade = 1, SeekHealth = 2 };

  // References. Taken from this object at the first frame when empty.
  plat::Ref<VehicleHealth> vehicleHealth;
  // Movement
  float moveSpeed = 6;  // m/s, in every state
  float turnSpeed = 3;  // share of the remaining turn per second of step time
  // Explore
  float exploreRadius = 25;      // m, disc around the vehicle for new points
  float reachPointDistance = 4;  // m
  float changePointTime = 6;     // s an explore point lives
  // Evade. The threat while no vehicle is driven.
  plat::Ref<plat::Transform> playerTarget;
  float evadeDuration = 3;   // s after the latest hit
  float evadeDistance = 20;  // m ahead of itself, away from the threat
  // Health. Ratio currentHealth / maxHealth, 0..1 in scene files.
  float seekHealthThreshold = 0.3f;
  float healthReachDistance = 3;  // m
  // Attack
  float attackDistance = 15;  // m
  float fireRate = 1;         // s from one shot to the earliest next
  float bulletForce = 5000;   // N over one physics step
  plat::Ref<plat::Transform> firePoint;
  plat::Ref<plat::SceneObject> projectilePrefab;
  // Effects
  plat::Ref<plat::SoundSource> audioSource;
  std::string shootSound;  // played once per shot
  plat::Ref<plat::ParticleSystem> muzzleFlash;

  void onFirstFrame() override;
  void onPhysicsStep() override;

  AIState state() const { return currentState; }
  plat::Vec3 currentExplorePoint() const { return explorePoint; }
  double explorePointExpiry() const { return nextExplorePointTime; }
  double evadeEnd() const { return evadeEndTime; }
  double nextShotTime() const { return nextFireTime; }
  plat::Transform* healthTarget() const { return currentHealthTarget.get(); }

 private:
  void DetectDamage();
  void Explore();
  void ChooseNewExplorePoint();
  void Evade();
  void SeekHealth();
  void FindNearestHealthPickup();
  void MoveToward(plat::Vec3 destination);
  plat::Transform* GetPlayerThreat() const;
  void Shoot(plat::Transform* target);
  float healthRatio() const;

  plat::Ref<plat::RigidBody> rb;
  AIState currentState = AIState::Explore;
  plat::Vec3 explorePoint;
  double nextExplorePointTime = 0;
  double evadeEndTime = 0;
  double nextFireTime = 0;
  plat::Ref<plat::Transform> currentHealthTarget;
  float lastHealth = 0;
};
