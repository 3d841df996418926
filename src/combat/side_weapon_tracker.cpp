/*
 * Chooses a target for one side gun and turns its pivot. A timed search over the driving models
 * replaces currentTarget; between searches the frame callback only checks the range, then either
 * tracks or swings back. The return swing relies on the rest rotation stored at the first frame.
 */
#include "combat/side_weapon_tracker.h"

#include <algorithm>

#include "combat/pivot_aim.h"
#include "platform/world.h"
#include "player/simple_car_controller.h"

using plat::Quat;
using plat::Vec3;

void SideWeaponTracker::describe(plat::TypeBuilder<SideWeaponTracker>& t) {
  t.field("vehicleRoot", &SideWeaponTracker::vehicleRoot)
      .field("weaponPivot", &SideWeaponTracker::weaponPivot)
      .field("firePoint", &SideWeaponTracker::firePoint)
      .field("aimPoint", &SideWeaponTracker::aimPoint)
      .field("leftSide", &SideWeaponTracker::leftSide)
      .field("detectionRange", &SideWeaponTracker::detectionRange)
      .field("searchInterval", &SideWeaponTracker::searchInterval)
      .field("rotationSpeed", &SideWeaponTracker::rotationSpeed)
      .field("returnSpeed", &SideWeaponTracker::returnSpeed)
      .field("minLocalZ", &SideWeaponTracker::minLocalZ)
      .field("maxLocalZ", &SideWeaponTracker::maxLocalZ)
      .field("currentTarget", &SideWeaponTracker::currentTarget);
}

void SideWeaponTracker::onFirstFrame() {
  if (weaponPivot) originalRotation = weaponPivot->localRotation();
}

void SideWeaponTracker::onFrame() {
  if (!vehicleRoot || !weaponPivot || !firePoint || !aimPoint) return;

  if (world().time() >= nextSearchTime) {
    FindSideTarget();
    nextSearchTime = world().time() + searchInterval;
  }

  if (currentTarget) {
    // Kept while within range of the pivot, range itself included; the flank
    // is only judged at search time.
    if (distance(weaponPivot->position(), currentTarget->position()) > detectionRange) {
      // The search measures from vehicleRoot instead, so a car picked at 24.9 m from there can be
      // 25.2 m from the pivot and be dropped in the same frame.
      currentTarget.reset();
      ReturnToOriginal();
    } else {
      TrackTarget();
    }
  } else {
    ReturnToOriginal();
  }
}

void SideWeaponTracker::FindSideTarget() {
  const Vec3 origin = vehicleRoot->position();
  const Vec3 right = vehicleRoot->right();
  float bestDistance = detectionRange;
  plat::Ref<plat::Transform> best;
  for (SimpleCarController* car : world().findAll<SimpleCarController>()) {
    if (!car || !car->object().isLive()) continue;
    if (&car->transform() == vehicleRoot.get()) continue;
    const Vec3 v = car->transform().position() - origin;
    // Skips a car within about 0.03 m of the origin, where the division below has no usable
    // direction.
    if (v.sqrLength() < 0.001f) continue;
    const float length = v.length();
    // Cosine of the angle to the right direction: 8 m right and 6 m ahead gives 0.8, on the right
    // flank; 2 m right and 10 m ahead gives about 0.2, on neither.
    const float side = dot(right, v / length);
    // Ahead of or behind the vehicle (|side| up to 0.25) belongs to neither gun.
    const bool onFlank = leftSide ? side < -0.25f : side > 0.25f;
    if (!onFlank) continue;
    if (length < bestDistance) {
      bestDistance = length;
      best = car->transform().ref();
    }
  }
  // Assigned even when empty, which is how a tracked car that has left the flank is let go.
  currentTarget = best;
}

void SideWeaponTracker::TrackTarget() {
  const Vec3 from = firePoint->position();
  const std::optional<float> angle =
      pivotAimAngle(weaponPivot->forward(), aimPoint->position() - from, currentTarget->position() - from);
  if (!angle) return;
  const float maxStep = rotationSpeed * static_cast<float>(world().deltaTime());
  const float step = std::clamp(*angle, -maxStep, maxStep);

  const Vec3 euler = weaponPivot->localEulerAngles();
  // Brought into -180..180 so that it compares with the limits: a reading of 270 becomes -90,
  // which lies inside the default -180..-60.
  float z = NormalizeAngle(euler.z);
  z = leftSide ? z + step : z - step;
  // Not std::clamp: limits set the wrong way round must not be undefined.
  if (z < minLocalZ)
    z = minLocalZ;
  else if (z > maxLocalZ)
    z = maxLocalZ;
  weaponPivot->setLocalRotation(Quat::euler(euler.x, euler.y, z));
}

void SideWeaponTracker::ReturnToOriginal() {
  const float maxDegrees = returnSpeed * static_cast<float>(world().deltaTime());
  // Turns the whole local rotation and ignores the Z limits, so a rest pose outside them can still
  // be reached.
  weaponPivot->setLocalRotation(plat::rotateTowards(weaponPivot->localRotation(), originalRotation, maxDegrees));
}

float SideWeaponTracker::NormalizeAngle(float angle) {
  while (angle > 180) angle -= 360;
  while (angle < -180) angle += 360;
  return angle;
}

PLAT_COMPONENT(SideWeaponTracker)
