// The chase-and-fire enemy vehicle. Each physics step it decides afresh: with
// no target in range it wanders between random explore points around itself;
// with one it turns toward it, drives up to `stopDistance` and fires volleys
// from up to two front barrels when the target is within `attackDistance` and
// roughly ahead. The target is the vehicle the player drives; only while there
// is none does `playerTarget` stand in.
//
// The vehicle is moved through its rigid body (moves within the physics step,
// never forces), horizontally; its height is left to the physics. Its model
// faces local +Z. It needs a rigid body and a health component on its own
// object, and switches itself off without them.
#pragma once

#include <string>

#include "platform/particles.h"
#include "platform/physics_body.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class TargetHealth;

class EnemyAI_NewVehicles : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnemyAI_NewVehicles)
  static void describe(plat::TypeBuilder<EnemyAI_NewVehicles>& t);

  // REFERENCIAS. Filled from this object at the first frame when empty.
  plat::Ref<TargetHealth> targetHealth;
  // Optional; when empty, the vehicle the player drives is the target. Used
  // only while no vehicle is driven: a driven vehicle always takes
  // precedence, even a distant one.
  plat::Ref<plat::Transform> playerTarget;
  // MOVIMENTO
  float moveSpeed = 6;  // m/s
  float turnSpeed = 3;  // share of the remaining turn per second of step time
  // EXPLORACAO
  float exploreRadius = 25;       // m
  float changePointTime = 6;      // s an explore point lives
  float reachPointDistance = 4;   // m
  // DETECCAO / COMBATE
  float detectionRange = 100;  // m
  float attackDistance = 80;   // m
  float stopDistance = 25;     // m
  // Degrees the vehicle's heading may miss the target by and still fire.
  float aimTolerance = 12;
  // ARMA FRONTAL 1 / 2. A barrel fires only with both of its points set; the
  // aim point plays no other part.
  plat::Ref<plat::Transform> firePoint1;
  plat::Ref<plat::Transform> aimPoint1;
  plat::Ref<plat::Transform> firePoint2;
  plat::Ref<plat::Transform> aimPoint2;
  // PROJETIL
  plat::Ref<plat::SceneObject> bulletPrefab;
  float bulletSpeed = 120;  // m/s
  float fireRate = 0.5f;    // s from one volley to the next
  // EFEITOS
  plat::Ref<plat::SoundSource> audioSource;
  std::string shootSound;  // played once per volley
  plat::Ref<plat::ParticleSystem> muzzleFlash1;
  plat::Ref<plat::ParticleSystem> muzzleFlash2;
  // DEBUG: the target of the latest physics step.
  plat::Ref<plat::Transform> currentTarget;

  void onFirstFrame() override;
  void onPhysicsStep() override;

  plat::Vec3 currentExplorePoint() const { return explorePoint; }
  double explorePointExpiry() const { return nextExplorePointTime; }
  double nextVolleyTime() const { return nextFireTime; }

 private:
  void UpdateTarget();
  void Explore();
  void ChooseNewExplorePoint();
  void CombatMovement(float distance);
  void RotateToward(plat::Vec3 point);
  void MoveForward();
  void TryShoot();
  void ShootFrom(const plat::Ref<plat::Transform>& firePoint);

  plat::Ref<plat::RigidBody> rb;
  plat::Vec3 explorePoint;
  double nextExplorePointTime = 0;
  double nextFireTime = 0;
};
