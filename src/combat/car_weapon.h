// The single main gun of a player vehicle: one barrel that picks its own
// target. While the player drives the vehicle it searches every frame for the
// best enemy in a cone around its aim line and, while fire is held (mouse
// button 0 or the on-screen fire button), launches a projectile every
// `fireRate` seconds toward that enemy's lead point, or along the aim line
// when it has none. Possession switches `canShoot`.
#pragma once

#include <string>

#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class CarWeapon : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(CarWeapon)
  static void describe(plat::TypeBuilder<CarWeapon>& t);

  // Written by possession: only the driven vehicle's gun answers the fire input.
  bool canShoot = false;

  // BULLET
  plat::Ref<plat::SceneObject> bulletPrefab;  // projectile template
  // FIRE POINTS. The aim line runs from the fire point to the aim point, which
  // must lie at least about 0.032 m ahead of it.
  plat::Ref<plat::Transform> firePoint;
  plat::Ref<plat::Transform> aimPoint;
  // BULLET SETTINGS
  float bulletSpeed = 120;  // m/s, at launch and for the lead
  float fireRate = 0.25f;   // seconds between shots at the shortest
  // AUTO AIM
  bool autoAim = true;
  float targetRange = 150;  // m: farthest enemy the search takes
  float targetAngle = 35;   // degrees: widest angle off the aim line at which an enemy is locked
  // How far ahead of a moving enemy to aim: 0 aims at the centre, 1 at the
  // full lead point (scene files use 0..1.5).
  float predictionStrength = 1;
  // AUDIO
  plat::Ref<plat::SoundSource> audioSource;
  std::string shootSound;  // clip played once per shot
  // EFFECTS
  plat::Ref<plat::ParticleSystem> muzzleFlash;
  // DEBUG: the object of the chosen enemy's health component, rewritten every frame.
  plat::Ref<plat::Transform> currentTarget;

  void onFrame() override;

  // Where the gun would aim at `target`: the centre of its colliders (on
  // active objects), or 1 m above its origin without any.
  plat::Vec3 GetTargetCenter(const plat::Transform& target) const;
  // The centre moved ahead by the velocity of the target's rigid body (on it
  // or above it) times the flight time; the centre itself without a body.
  plat::Vec3 GetPredictedPosition(const plat::Transform& target) const;

  double nextShotTime() const { return nextFireTime; }

 private:
  void FindBestTarget();
  void Shoot();

  double nextFireTime = 0;  // game clock from which the next shot may fire
};
