// The twin main gun of a player vehicle: two barrels, left and right, that
// fire together along their own fixed aim lines, with no target search and
// no lead. While the player drives the vehicle and fire is held (mouse button
// 0 or the on-screen fire button) it fires a volley every `fireRate` seconds:
// one projectile from each complete barrel, one shot sound and both muzzle
// flashes. Possession switches `canShoot`.
#pragma once

#include <string>

#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/sound_source.h"

class DualCarWeapon : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(DualCarWeapon)
  static void describe(plat::TypeBuilder<DualCarWeapon>& t);

  // CONTROL. Written by possession: only the driven vehicle's gun answers the fire input.
  bool canShoot = false;

  // BULLET
  plat::Ref<plat::SceneObject> bulletPrefab;  // projectile template of both barrels
  float bulletSpeed = 60;                     // m/s at launch
  float fireRate = 0.25f;                     // seconds between volleys at the shortest
  // LEFT GUN / RIGHT GUN. Each barrel fires from its fire point toward its
  // aim point; a barrel missing either point stays silent.
  plat::Ref<plat::Transform> firePointLeft;
  plat::Ref<plat::Transform> aimPointLeft;
  plat::Ref<plat::Transform> firePointRight;
  plat::Ref<plat::Transform> aimPointRight;
  // AUDIO
  plat::Ref<plat::SoundSource> audioSource;
  std::string shootSound;  // clip played once per volley
  // MUZZLE FLASH
  plat::Ref<plat::ParticleSystem> muzzleFlashLeft;
  plat::Ref<plat::ParticleSystem> muzzleFlashRight;

  void onFrame() override;

  double nextVolleyTime() const { return nextFireTime; }

 private:
  void ShootBoth();
  void ShootFrom(const plat::Ref<plat::Transform>& firePoint, const plat::Ref<plat::Transform>& aimPoint);

  double nextFireTime = 0;  // game clock from which the next volley may fire
};
