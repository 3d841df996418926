/*
 * Fires both side guns as one volley on one shared timer. The first frame binds a left and a right
 * tracker; after that the frame callback checks the switch, the button and the clock, and each gun
 * shoots if its tracker has a target. The trackers do the aiming, and this code only reads their
 * result.
 */
#include "combat/side_weapon_fire.h"

#include "combat/projectile_launch.h"
#include "combat/unit_direction.h"
#include "platform/log.h"
#include "platform/world.h"

void SideWeaponFire::describe(plat::TypeBuilder<SideWeaponFire>& t) {
  t.field("canShoot", &SideWeaponFire::canShoot)
      .field("bulletPrefab", &SideWeaponFire::bulletPrefab)
      .field("bulletSpeed", &SideWeaponFire::bulletSpeed)
      .field("fireRate", &SideWeaponFire::fireRate)
      .field("firePointLeft", &SideWeaponFire::firePointLeft)
      .field("aimPointLeft", &SideWeaponFire::aimPointLeft)
      .field("muzzleFlashLeft", &SideWeaponFire::muzzleFlashLeft)
      .field("firePointRight", &SideWeaponFire::firePointRight)
      .field("aimPointRight", &SideWeaponFire::aimPointRight)
      .field("muzzleFlashRight", &SideWeaponFire::muzzleFlashRight)
      .field("audioSource", &SideWeaponFire::audioSource)
      .field("shootSound", &SideWeaponFire::shootSound);
}

void SideWeaponFire::onFirstFrame() {
  // A later tracker of the same side replaces an earlier one.
  for (SideWeaponTracker* tracker : object().getComponents<SideWeaponTracker>()) {
    if (tracker->leftSide)
      leftTracker = tracker->ref<SideWeaponTracker>();
    else
      rightTracker = tracker->ref<SideWeaponTracker>();
  }
  // Only a warning: the side without a tracker stays silent while the other one still fires.
  if (!leftTracker) plat::log::warning("SideWeaponFire: Tracker esquerdo não encontrado.");
  if (!rightTracker) plat::log::warning("SideWeaponFire: Tracker direito não encontrado.");
}

void SideWeaponFire::onFrame() {
  if (!canShoot || !world().input().mouseButton(1) || world().time() < nextFireTime) return;

  // A gun with a target counts as fired even when a missing template or
  // point kept its shot from leaving.
  bool fired = false;
  if (leftTracker && leftTracker->currentTarget) {
    ShootFrom(firePointLeft, aimPointLeft);
    if (muzzleFlashLeft) muzzleFlashLeft->play();
    fired = true;
  }
  if (rightTracker && rightTracker->currentTarget) {
    ShootFrom(firePointRight, aimPointRight);
    if (muzzleFlashRight) muzzleFlashRight->play();
    fired = true;
  }
  // Nothing to shoot at: try again next frame, no interval started.
  if (!fired) return;

  if (audioSource && !shootSound.empty()) audioSource->playOneShot(shootSound);
  // Counted from this frame, not from the time the volley was due, so delays are not made up: due
  // at 10.25 s but fired at 10.27 s, the next waits until 10.52 s.
  nextFireTime = world().time() + fireRate;
}

void SideWeaponFire::ShootFrom(const plat::Ref<plat::Transform>& firePoint, const plat::Ref<plat::Transform>& aimPoint) {
  if (!bulletPrefab || !firePoint || !aimPoint) return;
  // Taken from where the two points stand now, not from the target, so a shot fired before the
  // pivot has swung round goes where the gun points.
  const plat::Vec3 direction = unitDirection(firePoint->position(), aimPoint->position());
  launchProjectile(*bulletPrefab, *firePoint, direction, bulletSpeed);
}

PLAT_COMPONENT(SideWeaponFire)
