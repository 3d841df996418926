/*
 * Chooses one of three behaviours each physics step and moves a rigid body to suit. onPhysicsStep
 * first looks for a drop in health since the last step, then lets low health override the other
 * states or ends an expired flight, runs the behaviour, and finally stores the health for the next
 * comparison. The behaviours all steer through MoveToward, and can change currentState themselves,
 * which takes effect at the next step. The private methods use rb and vehicleHealth without
 * testing them, relying on the checks made before they are called.
 */
#include "enemies/enemy_ai.h"

#include <algorithm>
#include <limits>

#include "combat/projectile_launch.h"
#include "combat/unit_direction.h"
#include "combat/vehicle_health.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/enter_vehicle.h"

using plat::Quat;
using plat::Vec3;

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
// Gives zero for a vector too short to be divided by its length, so that callers get no infinite
// or NaN components.
Vec3 normalisedOrZero(Vec3 v) {
  const float len = v.length();
  return len <= 0.00001f ? Vec3::zero() : v / len;
}
}  // namespace

void EnemyAI::describe(plat::TypeBuilder<EnemyAI>& t) {
  t.field("vehicleHealth", &EnemyAI::vehicleHealth)
      .field("moveSpeed", &EnemyAI::moveSpeed)
      .field("turnSpeed", &EnemyAI::turnSpeed)
      .field("exploreRadius", &EnemyAI::exploreRadius)
      .field("reachPointDistance", &EnemyAI::reachPointDistance)
      .field("changePointTime", &EnemyAI::changePointTime)
      .field("playerTarget", &EnemyAI::playerTarget)
      .field("evadeDuration", &EnemyAI::evadeDuration)
      .field("evadeDistance", &EnemyAI::evadeDistance)
      .field("seekHealthThreshold", &EnemyAI::seekHealthThreshold)
      .field("healthReachDistance", &EnemyAI::healthReachDistance)
      .field("attackDistance", &EnemyAI::attackDistance)
      .field("fireRate", &EnemyAI::fireRate)
      .field("bulletForce", &EnemyAI::bulletForce)
      .field("firePoint", &EnemyAI::firePoint)
      .field("projectilePrefab", &EnemyAI::projectilePrefab)
      .field("audioSource", &EnemyAI::audioSource)
      .field("shootSound", &EnemyAI::shootSound)
      .field("muzzleFlash", &EnemyAI::muzzleFlash);
}

void EnemyAI::onFirstFrame() {
  rb = plat::refOf(object().getComponent<plat::RigidBody>());
  if (!vehicleHealth) vehicleHealth = plat::refOf(object().getComponent<VehicleHealth>());
  if (!requireComponent(rb.get(), name() + " EnemyAI precisa de Rigidbody.")) return;
  if (!requireComponent(vehicleHealth.get(), name() + " EnemyAI precisa de VehicleHealth.")) return;
  rb->setInterpolation(plat::Interpolation::Interpolate);
  lastHealth = vehicleHealth->currentHealth;
  currentState = AIState::Explore;
  ChooseNewExplorePoint();
}

// Needs vehicleHealth to be bound. Health of 30 out of 100 gives 0.3, which equals the default
// threshold and so already counts as low.
float EnemyAI::healthRatio() const { return vehicleHealth->currentHealth / vehicleHealth->maxHealth; }

void EnemyAI::onPhysicsStep() {
  // The adapter (or the body) went with a removed component: nothing to read.
  if (!vehicleHealth || !rb) return;
  DetectDamage();
  if (healthRatio() <= seekHealthThreshold) {
    // The search runs here only on entering the state; later steps keep the chosen pickup until
    // SeekHealth reaches it or finds it gone.
    if (currentState != AIState::SeekHealth) FindNearestHealthPickup();
    currentState = AIState::SeekHealth;
  } else if (currentState == AIState::Evade && world().time() >= evadeEndTime) {
    currentState = AIState::Explore;
    ChooseNewExplorePoint();
  }
  switch (currentState) {
    case AIState::SeekHealth: SeekHealth(); break;
    case AIState::Evade: Evade(); break;
    case AIState::Explore: Explore(); break;
  }
  if (vehicleHealth) lastHealth = vehicleHealth->currentHealth;
}

// A hit that leaves health at or below the threshold starts no flight, because the caller turns to
// SeekHealth straight afterwards. With a maximum of 100 and a threshold of 0.3, a drop from 100 to
// 80 sets Evade, while one from 35 to 30 does not.
void EnemyAI::DetectDamage() {
  // Every step with a drop prolongs the flight, also while already fleeing.
  if (vehicleHealth->currentHealth < lastHealth && healthRatio() > seekHealthThreshold) {
    currentState = AIState::Evade;
    evadeEndTime = world().time() + evadeDuration;
    plat::log::info(name() + " ENTROU EM MODO DE FUGA.");
  }
}

void EnemyAI::ChooseNewExplorePoint() {
  // Centred on where the vehicle is now, at its height now: no home point.
  const plat::Vec2 r = world().random().insideUnitCircle();
  // The random point lies in a unit disc, and its y becomes world z: (0.5, -0.4) with a radius of
  // 25 gives an offset of 12.5 m in x and -10 m in z.
  explorePoint = rb->position() + Vec3(r.x * exploreRadius, 0, r.y * exploreRadius);
  nextExplorePointTime = world().time() + changePointTime;
}

void EnemyAI::Explore() {
  if (world().time() >= nextExplorePointTime)
    ChooseNewExplorePoint();
  else if (plat::distance(rb->position(), explorePoint) <= reachPointDistance)
    ChooseNewExplorePoint();
  MoveToward(explorePoint);
}

plat::Transform* EnemyAI::GetPlayerThreat() const {
  if (EnterVehicle::currentVehicle) return EnterVehicle::currentVehicle.get();
  return playerTarget.get();
}

void EnemyAI::Evade() {
  plat::Transform* threat = GetPlayerThreat();
  if (!threat) {
    currentState = AIState::Explore;
    ChooseNewExplorePoint();
    return;
  }
  const Vec3 away = flat(rb->position() - threat->position());
  if (away.sqrLength() < 0.01f) return;  // on top of the threat: no way out to take
  // The destination is worked out afresh from the current position each step, so it stays
  // evadeDistance ahead and is never reached. It sets the heading only; the speed does not depend
  // on it.
  MoveToward(rb->position() + normalisedOrZero(away) * evadeDistance);
  if (plat::distance(rb->position(), threat->position()) <= attackDistance) Shoot(threat);
}

void EnemyAI::SeekHealth() {
  if (!currentHealthTarget) {
    FindNearestHealthPickup();
    if (!currentHealthTarget) {
      currentState = AIState::Explore;
      ChooseNewExplorePoint();
      return;
    }
  }
  const Vec3 pickup = currentHealthTarget->position();
  MoveToward(pickup);
  if (plat::distance(rb->position(), pickup) <= healthReachDistance) {
    // Forgotten on arrival: the next step finds it (or a nearer one) again.
    currentHealthTarget.reset();
    // Recovering on the way does not by itself end the drive to the pickup; whether to go back to
    // exploring is decided here, on arrival.
    if (healthRatio() > seekHealthThreshold) {
      currentState = AIState::Explore;
      ChooseNewExplorePoint();
    }
  }
}

void EnemyAI::FindNearestHealthPickup() {
  const Vec3 from = rb->position();
  plat::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (plat::SceneObject* o : world().findWithTag("HealthPickup")) {
    if (!o || o->isRemovalPending()) continue;
    const float d = plat::distance(from, o->transform().position());
    // Starting from infinity lets the first candidate win, and the strict comparison keeps the
    // earlier one of two equally near pickups.
    if (d < bestDistance) {
      bestDistance = d;
      best = &o->transform();
    }
  }
  if (best)
    currentHealthTarget = best->ref();
  else
    currentHealthTarget.reset();
}

void EnemyAI::MoveToward(Vec3 destination) {
  const Vec3 f = flat(destination - rb->position());
  if (f.sqrLength() < 0.01f) return;  // within 0.1 m horizontally: no heading to take
  const Vec3 d = normalisedOrZero(f);
  // The model's front is local +X: E turns +X onto +Z, then L turns +Z onto d.
  const Quat goal = Quat::lookRotation(d, Vec3::up()) * Quat::euler(0, -90, 0);
  const float step = static_cast<float>(world().fixedDeltaTime());
  // A share of the turn still left, so turning slows towards the end: turnSpeed 3 with a step of
  // 0.02 s gives 0.06, and 90 degrees off becomes 84.6. The clamp keeps the slerp from going past
  // the goal.
  const float share = std::clamp(turnSpeed * step, 0.0f, 1.0f);
  rb->moveRotation(plat::slerp(rb->rotation(), goal, share));
  // Movement follows the body's own front rather than d, so the vehicle drives a curve at full
  // speed while it is still turning.
  const Vec3 ahead = normalisedOrZero(flat(rb->rotation() * Vec3(1, 0, 0)));
  rb->movePosition(rb->position() + ahead * (moveSpeed * step));
}

void EnemyAI::Shoot(plat::Transform* target) {
  if (!projectilePrefab || !firePoint || !target) return;
  if (world().time() < nextFireTime) return;
  // From here the shot counts as made, even if nothing leaves the muzzle.
  nextFireTime = world().time() + fireRate;
  const Vec3 toTarget = target->position() - firePoint->position();
  if (toTarget.sqrLength() < 0.01f) return;
  const Vec3 d = unitDirection(firePoint->position(), target->position());
  if (audioSource && !shootSound.empty()) audioSource->playOneShot(shootSound);
  if (muzzleFlash) muzzleFlash->play();
  // The shared launch with no speed leaves the body still and spinless and
  // schedules the removal; the push is a force over the coming step.
  plat::SceneObject& shot = launchProjectile(*projectilePrefab, *firePoint, d, 0);
  // The speed gained depends on the body's mass and the step: 5000 N over 0.02 s is 100 N s, which
  // gives a 2 kg body 50 m/s.
  if (auto* body = shot.getComponent<plat::RigidBody>()) body->addForce(d * bulletForce, plat::ForceMode::Force);
}

PLAT_COMPONENT(EnemyAI)
