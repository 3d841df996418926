/*
 * Picks its target anew every physics step, then either wanders or fights. UpdateTarget sets or
 * clears currentTarget; without one Explore heads for a random point, otherwise CombatMovement
 * turns and closes in and TryShoot may fire. Turning and driving are separate: RotateToward
 * changes the heading and MoveForward moves the body along it, so a vehicle inside stopDistance
 * still turns to aim. The health component is required at the first frame, but no decision here
 * reads its value.
 */
#include "enemies/enemy_ai_new_vehicles.h"

#include <algorithm>

#include "combat/projectile_launch.h"
#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/enter_vehicle.h"

using plat::Quat;
using plat::Vec3;

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void EnemyAI_NewVehicles::describe(plat::TypeBuilder<EnemyAI_NewVehicles>& t) {
  using E = EnemyAI_NewVehicles;
  t.field("targetHealth", &E::targetHealth)
      .field("playerTarget", &E::playerTarget)
      .field("moveSpeed", &E::moveSpeed)
      .field("turnSpeed", &E::turnSpeed)
      .field("exploreRadius", &E::exploreRadius)
      .field("changePointTime", &E::changePointTime)
      .field("reachPointDistance", &E::reachPointDistance)
      .field("detectionRange", &E::detectionRange)
      .field("attackDistance", &E::attackDistance)
      .field("stopDistance", &E::stopDistance)
      .field("aimTolerance", &E::aimTolerance)
      .field("firePoint1", &E::firePoint1)
      .field("aimPoint1", &E::aimPoint1)
      .field("firePoint2", &E::firePoint2)
      .field("aimPoint2", &E::aimPoint2)
      .field("bulletPrefab", &E::bulletPrefab)
      .field("bulletSpeed", &E::bulletSpeed)
      .field("fireRate", &E::fireRate)
      .field("audioSource", &E::audioSource)
      .field("shootSound", &E::shootSound)
      .field("muzzleFlash1", &E::muzzleFlash1)
      .field("muzzleFlash2", &E::muzzleFlash2)
      .field("currentTarget", &E::currentTarget);
}

void EnemyAI_NewVehicles::onFirstFrame() {
  if (auto* body = object().getComponent<plat::RigidBody>()) rb = body->ref<plat::RigidBody>();
  if (!targetHealth) targetHealth = plat::refOf(object().getComponent<TargetHealth>());
  if (!requireComponent(rb.get(), name() + " EnemyAI_NewVehicles precisa de Rigidbody.")) return;
  if (!requireComponent(targetHealth.get(), name() + " EnemyAI_NewVehicles precisa de TargetHealth.")) return;
  rb->setInterpolation(plat::Interpolation::Interpolate);
  ChooseNewExplorePoint();
}

void EnemyAI_NewVehicles::onPhysicsStep() {
  // The body was there at the first frame; without it now there is nothing to steer.
  if (!rb) return;
  UpdateTarget();
  if (!currentTarget) {
    Explore();
    return;
  }
  // Measured from the body, whereas UpdateTarget measured from the transform, so the two results
  // can differ near the limit. A target that fails here is dropped for this step.
  const float distance = plat::distance(rb->position(), currentTarget->position());
  if (distance > detectionRange) {
    currentTarget.reset();
    ChooseNewExplorePoint();
    return;
  }
  CombatMovement(distance);
  if (distance <= attackDistance) TryShoot();
}

void EnemyAI_NewVehicles::UpdateTarget() {
  plat::Transform* candidate = EnterVehicle::currentVehicle ? EnterVehicle::currentVehicle.get() : playerTarget.get();
  // The player may be driving this very vehicle, or playerTarget may name it; it then has no
  // target rather than chasing itself.
  if (!candidate || candidate == &transform()) {
    currentTarget.reset();
    return;
  }
  if (plat::distance(transform().position(), candidate->position()) <= detectionRange)
    currentTarget = candidate->ref();
  else
    currentTarget.reset();
}

void EnemyAI_NewVehicles::Explore() {
  // An expired or reached point is replaced before steering, so this same step already heads for
  // the new one.
  if (world().time() >= nextExplorePointTime)
    ChooseNewExplorePoint();
  else if (plat::distance(rb->position(), explorePoint) <= reachPointDistance)
    ChooseNewExplorePoint();
  RotateToward(explorePoint);
  MoveForward();
}

void EnemyAI_NewVehicles::ChooseNewExplorePoint() {
  const plat::Vec2 r = world().random().insideUnitCircle();
  explorePoint = rb->position() + Vec3(r.x * exploreRadius, 0, r.y * exploreRadius);
  nextExplorePointTime = world().time() + changePointTime;
}

void EnemyAI_NewVehicles::CombatMovement(float distance) {
  RotateToward(currentTarget->position());
  // With the default of 25 m, a target 30 m away is approached and one at 20 m is only turned
  // towards; the vehicle does not back off.
  if (distance > stopDistance) MoveForward();
}

void EnemyAI_NewVehicles::RotateToward(Vec3 point) {
  Vec3 d = flat(point - rb->position());
  if (d.sqrLength() < 0.01f) return;  // within 0.1 m horizontally: no heading to take
  d = d.normalised();
  const Quat wanted = Quat::lookRotation(d, Vec3::up());
  // A share of the turn still left: turnSpeed 3 with a step of 0.02 s gives 0.06, so a heading 60
  // degrees off becomes 56.4. The cap at 1 keeps a large turnSpeed from swinging past the target.
  const float share = std::min(turnSpeed * static_cast<float>(world().fixedDeltaTime()), 1.0f);
  rb->moveRotation(plat::slerp(rb->rotation(), wanted, share));
}

void EnemyAI_NewVehicles::MoveForward() {
  Vec3 f = flat(rb->rotation() * Vec3::forward());
  if (f.sqrLength() < 0.01f) return;  // nose within about 5.7 degrees of vertical
  f = f.normalised();
  rb->movePosition(rb->position() + f * (moveSpeed * static_cast<float>(world().fixedDeltaTime())));
}

// A call that fails one of the early tests leaves nextFireTime alone, so the volley goes off at
// the first step that passes them all.
void EnemyAI_NewVehicles::TryShoot() {
  if (!currentTarget || !bulletPrefab) return;
  if (world().time() < nextFireTime) return;
  Vec3 toTarget = flat(currentTarget->position() - transform().position());
  if (toTarget.sqrLength() < 0.01f) return;
  Vec3 facing = flat(transform().forward());
  if (facing.sqrLength() < 0.01f) return;
  // Both directions are flattened, so a difference in height does not hold fire. At 12 degrees, a
  // target 80 m ahead may lie about 17 m to the side; ShootFrom then aims each shot itself, from
  // muzzle to target.
  if (plat::angle(toTarget.normalised(), facing.normalised()) > aimTolerance) return;

  // From here the volley counts as made, even if no barrel is complete.
  nextFireTime = world().time() + fireRate;
  bool fired = false;
  if (firePoint1 && aimPoint1) {
    ShootFrom(firePoint1);
    if (muzzleFlash1) muzzleFlash1->play();
    fired = true;
  }
  if (firePoint2 && aimPoint2) {
    ShootFrom(firePoint2);
    if (muzzleFlash2) muzzleFlash2->play();
    fired = true;
  }
  if (fired && audioSource && !shootSound.empty()) audioSource->playOneShot(shootSound);
}

void EnemyAI_NewVehicles::ShootFrom(const plat::Ref<plat::Transform>& firePoint) {
  if (!firePoint || !currentTarget || !bulletPrefab) return;
  // For a point 1 m above the target's origin; no lead, no spread.
  const Vec3 aim = currentTarget->position() + Vec3(0, 1, 0);
  Vec3 d = aim - firePoint->position();
  // A muzzle within about 3 cm of the aimed point gives no usable direction, so nothing is
  // launched from it.
  if (d.sqrLength() < 0.001f) return;
  d = d.normalised();
  launchProjectile(*bulletPrefab, *firePoint, d, bulletSpeed);
}

PLAT_COMPONENT(EnemyAI_NewVehicles)
