// Fires a vehicle's two side guns. While mouse button 1 is held, every gun
// whose SideWeaponTracker (on this same object) holds a target launches one
// projectile from its fire point toward its aim point; a volley plays one
// shot sound and waits `fireRate` seconds before the next. `canShoot` is a
// scene-file switch that possession never touches: a vehicle with it set answers
// mouse button 1 whoever drives, and also while the player walks.
#pragma once

#include <string>

#include "combat/side_weapon_tracker.h"
#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class SideWeaponFire : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SideWeaponFire)
  static void describe(plat::TypeBuilder<SideWeaponFire>& t);

  // CONTROLE. Set in the scene file only.
  bool canShoot = false;
  // BALA
  plat::Ref<plat::SceneObject> bulletPrefab;  // projectile template of both guns
  float bulletSpeed = 60;                     // m/s at launch
  float fireRate = 0.25f;                     // seconds between volleys at the shortest
  // ARMA ESQUERDA / ARMA DIREITA. Each gun launches from its fire point toward
  // its aim point: references of their own, apart from the trackers' aim lines.
  plat::Ref<plat::Transform> firePointLeft;
  plat::Ref<plat::Transform> aimPointLeft;
  plat::Ref<plat::ParticleSystem> muzzleFlashLeft;
  plat::Ref<plat::Transform> firePointRight;
  plat::Ref<plat::Transform> aimPointRight;
  plat::Ref<plat::ParticleSystem> muzzleFlashRight;
  // AUDIO
  plat::Ref<plat::SoundSource> audioSource;
  std::string shootSound;  // clip played once per volley

  void onFirstFrame() override;
  void onFrame() override;

  double nextVolleyTime() const { return nextFireTime; }

 private:
  void ShootFrom(const plat::Ref<plat::Transform>& firePoint, const plat::Ref<plat::Transform>& aimPoint);

  plat::Ref<SideWeaponTracker> leftTracker;   // bound at the first frame
  plat::Ref<SideWeaponTracker> rightTracker;  // bound at the first frame
  double nextFireTime = 0;                    // game clock from which the next volley may fire
};
