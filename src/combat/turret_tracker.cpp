/*
 * Turns one turret toward the nearest vehicle in any direction around it. The frame callback
 * searches first when a search is due, so a new target is tracked in that same frame, and then the
 * range check chooses between tracking and swinging back. Search and range check both measure from
 * the pivot.
 */
#include "combat/turret_tracker.h"

#include <algorithm>

#include "combat/pivot_aim.h"
#include "platform/world.h"
#include "player/simple_car_controller.h"

using plat::Quat;
using plat::Vec3;

void TurretTracker::describe(plat::TypeBuilder<TurretTracker>& t) {
  t.field("turretPivot", &TurretTracker::turretPivot)
      .field("firePoint", &TurretTracker::firePoint)
      .field("aimPoint", &TurretTracker::aimPoint)
      .field("currentTarget", &TurretTracker::currentTarget)
      .field("detectionRange", &TurretTracker::detectionRange)
      .field("searchInterval", &TurretTracker::searchInterval)
      .field("rotationSpeed", &TurretTracker::rotationSpeed)
      .field("returnSpeed", &TurretTracker::returnSpeed);
}

void TurretTracker::onFirstFrame() {
  if (turretPivot) originalLocalRotation = turretPivot->localRotation();
}

void TurretTracker::onFrame() {
  if (!turretPivot || !firePoint || !aimPoint) return;

  if (world().time() >= nextSearchTime) {
    FindNearestVehicle();
    nextSearchTime = world().time() + searchInterval;
  }

  if (currentTarget) {
    // Kept up to and including the range.
    if (distance(turretPivot->position(), currentTarget->position()) > detectionRange) {
      currentTarget.reset();
      ReturnToOriginalPosition();
    } else {
      TrackTarget();
    }
  } else {
    ReturnToOriginalPosition();
  }
}

void TurretTracker::FindNearestVehicle() {
  const Vec3 origin = turretPivot->position();
  float bestDistance = detectionRange;
  plat::Ref<plat::Transform> best;
  for (SimpleCarController* car : world().findAll<SimpleCarController>()) {
    if (!car || !car->object().isLive() || &car->object() == &object()) continue;
    const float d = distance(origin, car->transform().position());
    // Strictly nearer: of two cars at equal distance the first one found stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = car->transform().ref();
    }
  }
  // Each search starts afresh, so a nearer car takes over even while the old target is still in
  // range, and an empty result clears it.
  currentTarget = best;
}

void TurretTracker::TrackTarget() {
  const Vec3 from = firePoint->position();
  const std::optional<float> angle =
      pivotAimAngle(turretPivot->forward(), aimPoint->position() - from, currentTarget->position() - from);
  // Without a usable angle the pivot holds its pose for this frame.
  if (!angle) return;
  const float maxStep = rotationSpeed * static_cast<float>(world().deltaTime());
  // Limits the turn but keeps its sign: at 90 degrees per second and a 0.02 s frame, -50 becomes
  // -1.8, while 0.5 is turned in full without overshooting.
  const float step = std::clamp(*angle, -maxStep, maxStep);
  turretPivot->rotateLocal(Quat::angleAxis(step, Vec3::forward()));
}

void TurretTracker::ReturnToOriginalPosition() {
  const float maxDegrees = returnSpeed * static_cast<float>(world().deltaTime());
  turretPivot->setLocalRotation(plat::rotateTowards(turretPivot->localRotation(), originalLocalRotation, maxDegrees));
}

PLAT_COMPONENT(TurretTracker)
