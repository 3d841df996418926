/*
 * Fires two barrels on one shared timer. onFrame checks possession, input and the clock, ShootBoth
 * runs the volley, and ShootFrom launches a barrel's projectile along the line between its own two
 * points. Neither barrel depends on the other, so one with a missing point does not hold back its
 * neighbour.
 */
#include "combat/dual_car_weapon.h"

#include "combat/projectile_launch.h"
#include "combat/shoot_button.h"
#include "combat/unit_direction.h"
#include "platform/world.h"

void DualCarWeapon::describe(plat::TypeBuilder<DualCarWeapon>& t) {
  t.field("canShoot", &DualCarWeapon::canShoot)
      .field("bulletPrefab", &DualCarWeapon::bulletPrefab)
      .field("bulletSpeed", &DualCarWeapon::bulletSpeed)
      .field("fireRate", &DualCarWeapon::fireRate)
      .field("firePointLeft", &DualCarWeapon::firePointLeft)
      .field("aimPointLeft", &DualCarWeapon::aimPointLeft)
      .field("firePointRight", &DualCarWeapon::firePointRight)
      .field("aimPointRight", &DualCarWeapon::aimPointRight)
      .field("audioSource", &DualCarWeapon::audioSource)
      .field("shootSound", &DualCarWeapon::shootSound)
      .field("muzzleFlashLeft", &DualCarWeapon::muzzleFlashLeft)
      .field("muzzleFlashRight", &DualCarWeapon::muzzleFlashRight);
}

void DualCarWeapon::onFrame() {
  if (!canShoot) return;
  const bool fireHeld = world().input().mouseButton(0) || ShootButton::shootPressed;
  if (!fireHeld) return;
  // One timer serves both barrels: after a volley at 4.0 s with a fireRate of 0.25, the next may
  // leave from 4.25 s.
  if (world().time() >= nextFireTime) {
    ShootBoth();
    // Restarts even when the volley launched nothing.
    nextFireTime = world().time() + fireRate;
  }
}

void DualCarWeapon::ShootBoth() {
  // Covers both ShootFrom calls, which dereference the template without a check of their own;
  // leaving here also skips the sound and the flashes.
  if (!bulletPrefab) return;
  ShootFrom(firePointLeft, aimPointLeft);
  ShootFrom(firePointRight, aimPointRight);
  // One sound and both flashes per volley, whichever barrels launched.
  if (audioSource && !shootSound.empty()) audioSource->playOneShot(shootSound);
  if (muzzleFlashLeft) muzzleFlashLeft->play();
  if (muzzleFlashRight) muzzleFlashRight->play();
}

void DualCarWeapon::ShootFrom(const plat::Ref<plat::Transform>& firePoint, const plat::Ref<plat::Transform>& aimPoint) {
  if (!firePoint || !aimPoint) return;
  const plat::Vec3 direction = unitDirection(firePoint->position(), aimPoint->position());
  launchProjectile(*bulletPrefab, *firePoint, direction, bulletSpeed);
}

PLAT_COMPONENT(DualCarWeapon)
