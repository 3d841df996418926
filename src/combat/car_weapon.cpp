/*
 * Picks a target each frame and then, when fire is held and the delay has run out, shoots at it.
 * FindBestTarget offers the centre of each enemy to a TargetChooser and leaves the winner in
 * currentTarget; Shoot reads it in the same frame, so the search has to run first.
 * GetPredictedPosition builds on GetTargetCenter to aim ahead of a moving body. Without firePoint
 * or aimPoint the search clears the target and no shot leaves.
 */
#include "combat/car_weapon.h"

#include <algorithm>

#include "combat/projectile_launch.h"
#include "combat/shoot_button.h"
#include "combat/target_choice.h"
#include "combat/target_health.h"
#include "combat/unit_direction.h"
#include "platform/physics_body.h"
#include "platform/physics_colliders.h"
#include "platform/world.h"

using plat::Vec3;

void CarWeapon::describe(plat::TypeBuilder<CarWeapon>& t) {
  t.field("canShoot", &CarWeapon::canShoot)
      .field("bulletPrefab", &CarWeapon::bulletPrefab)
      .field("firePoint", &CarWeapon::firePoint)
      .field("aimPoint", &CarWeapon::aimPoint)
      .field("bulletSpeed", &CarWeapon::bulletSpeed)
      .field("fireRate", &CarWeapon::fireRate)
      .field("autoAim", &CarWeapon::autoAim)
      .field("targetRange", &CarWeapon::targetRange)
      .field("targetAngle", &CarWeapon::targetAngle)
      .field("predictionStrength", &CarWeapon::predictionStrength)
      .field("audioSource", &CarWeapon::audioSource)
      .field("shootSound", &CarWeapon::shootSound)
      .field("muzzleFlash", &CarWeapon::muzzleFlash)
      .field("currentTarget", &CarWeapon::currentTarget);
}

void CarWeapon::onFrame() {
  if (!canShoot) {
    currentTarget.reset();
    return;
  }
  if (autoAim)
    FindBestTarget();
  else
    currentTarget.reset();

  const bool fireHeld = world().input().mouseButton(0) || ShootButton::shootPressed;
  // A shot at 10.00 s with a fireRate of 0.25 allows the next from 10.25 s; if that one only comes
  // in a frame at 10.27 s, the one after waits until 10.52 s, so lateness is not made up.
  if (fireHeld && world().time() >= nextFireTime) {
    Shoot();
    // Restarts even when a missing reference kept the shot from leaving.
    nextFireTime = world().time() + fireRate;
  }
}

void CarWeapon::FindBestTarget() {
  if (!firePoint || !aimPoint) {
    currentTarget.reset();
    return;
  }
  const std::vector<TargetHealth*> candidates = world().findAll<TargetHealth>();
  const Vec3 from = firePoint->position();
  Vec3 aim = aimPoint->position() - from;
  // Keeps the division below away from a near-zero length: points 0.03 m apart give 0.0009 and are
  // refused.
  if (aim.sqrLength() < 0.001f) {
    currentTarget.reset();
    return;
  }
  aim = aim / aim.length();

  TargetChooser chooser(from, aim, targetRange, targetAngle);
  plat::Ref<plat::Transform> best;
  for (TargetHealth* candidate : candidates) {
    if (!candidate || !candidate->isEnemy) continue;
    if (chooser.offer(GetTargetCenter(candidate->transform()))) best = candidate->transform().ref();
  }
  // Still empty when no enemy was accepted, which drops last frame's target.
  currentTarget = best;
}

// Merges the boxes of all the colliders and takes the middle of the result, not the mean of their
// centres: x spans of 0..2 and 1..5 merge to 0..5 and give 2.5.
Vec3 CarWeapon::GetTargetCenter(const plat::Transform& target) const {
  const std::vector<plat::Collider*> colliders = target.object().getComponentsInChildren<plat::Collider>(false);
  if (colliders.empty()) return target.position() + Vec3(0, 1, 0);
  const plat::Bounds first = colliders.front()->bounds();
  Vec3 lo = first.min(), hi = first.max();
  for (size_t i = 1; i < colliders.size(); ++i) {
    const plat::Bounds b = colliders[i]->bounds();
    const Vec3 bl = b.min(), bh = b.max();
    lo = {std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z)};
    hi = {std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z)};
  }
  return (lo + hi) * 0.5f;
}

Vec3 CarWeapon::GetPredictedPosition(const plat::Transform& target) const {
  const Vec3 centre = GetTargetCenter(target);
  const auto* body = target.object().getComponentInParent<plat::RigidBody>();
  if (!body || !firePoint) return centre;
  return leadPoint(centre, firePoint->position(), body->velocity(), bulletSpeed, predictionStrength);
}

void CarWeapon::Shoot() {
  // Checked before the sound and the flash, so an incomplete gun makes neither.
  if (!bulletPrefab || !firePoint || !aimPoint) return;
  if (audioSource && !shootSound.empty()) audioSource->playOneShot(shootSound);
  if (muzzleFlash) muzzleFlash->play();
  const Vec3 aim = currentTarget ? GetPredictedPosition(*currentTarget) : aimPoint->position();
  launchProjectile(*bulletPrefab, *firePoint, unitDirection(firePoint->position(), aim), bulletSpeed);
}

PLAT_COMPONENT(CarWeapon)
