/*
 * Takes a target from damage to destruction and, for a player vehicle, back again. TakeDamage
 * leads into DestroyTarget, which spawns the explosion and then branches: an enemy is reported and
 * removed, a player vehicle starts a routine that hides it, waits and restores it. That routine
 * uses the maximum health, pose and renderers stored at the first frame.
 */
#include "combat/target_health.h"

#include "enemies/victory_manager.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/physics_body.h"
#include "platform/physics_world.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void TargetHealth::describe(plat::TypeBuilder<TargetHealth>& t) {
  t.field("health", &TargetHealth::health)
      .field("respawnPoint", &TargetHealth::respawnPoint)
      .field("respawnDelay", &TargetHealth::respawnDelay)
      .field("explosionPrefab", &TargetHealth::explosionPrefab)
      .field("explosionPoint", &TargetHealth::explosionPoint)
      .field("isEnemy", &TargetHealth::isEnemy);
}

void TargetHealth::onFirstFrame() {
  maxHealth = health;
  rb.reset();
  if (auto* body = object().getComponent<plat::RigidBody>()) rb = body->ref<plat::RigidBody>();
  // The marker comes first, then the body, then the transform. The pose is copied, so a marker
  // that moves later does not shift the spawn.
  if (respawnPoint) {
    respawnPosition = respawnPoint->position();
    respawnRotation = respawnPoint->rotation();
  } else if (rb) {
    respawnPosition = rb->position();
    respawnRotation = rb->rotation();
  } else {
    respawnPosition = transform().position();
    respawnRotation = transform().rotation();
  }
  vehicleRenderers.clear();
  for (plat::Renderer* r : object().getComponentsInChildren<plat::Renderer>(true))
    vehicleRenderers.push_back(r->ref<plat::Renderer>());
  plat::log::info(name() + " SPAWN SALVO EM: " + plat::vecForm(respawnPosition));
}

void TargetHealth::TakeDamage(float damage) {
  if (destroyed) return;
  health -= damage;
  if (health < 0) health = 0;
  plat::log::info(name() + " tomou dano. VIDA: " + plat::numForm(health));
  if (health <= 0) DestroyTarget();
}

void TargetHealth::DestroyTarget() {
  if (destroyed) return;
  // Set before any effect: an enemy exists until the end of the frame, and another hit in that
  // time must not explode or count it twice.
  destroyed = true;

  Vec3 at = transform().position();
  Quat turn = Quat::identity();
  if (explosionPoint) {
    at = explosionPoint->position();
    turn = explosionPoint->rotation();
  }
  if (explosionPrefab) world().clone(*explosionPrefab, at, turn);

  if (!isEnemy) {
    startRoutine(RespawnPlayerVehicle());
    return;
  }
  plat::log::info("INIMIGO DESTRUIDO: " + name());
  // Without a manager the kill goes uncounted, but the enemy is still removed.
  if (VictoryManager::instance) VictoryManager::instance->EnemyDestroyed();
  // Takes effect at the end of the frame: the kill is reported first.
  world().remove(object());
}

plat::Routine TargetHealth::RespawnPlayerVehicle() {
  plat::log::info("JOGADOR DESTRUIDO EM: " + plat::vecForm(transform().position()));
  if (rb) {
    rb->setVelocity(Vec3::zero());
    rb->setAngularVelocity(Vec3::zero());
  }
  SetVehicleVisible(false);
  co_await plat::waitSeconds(respawnDelay);

  if (rb) {
    rb->setPosition(respawnPosition);
    rb->setRotation(respawnRotation);
    // Stopped a second time because the hidden vehicle can pick up speed during the wait and would
    // carry it into the respawn.
    rb->setVelocity(Vec3::zero());
    rb->setAngularVelocity(Vec3::zero());
  } else {
    transform().setPositionAndRotation(respawnPosition, respawnRotation);
  }
  if (auto* physics = world().system<plat::PhysicsWorld>()) physics->syncTransforms();
  health = maxHealth;
  SetVehicleVisible(true);
  // Cleared only after the wait and the restore. Until then TakeDamage ignores hits, so nothing
  // can start a second respawn routine on top of this one.
  destroyed = false;
  plat::log::info("RESPAWN COMPLETO EM: " + plat::vecForm(respawnPosition) + " | VIDA: " + plat::numForm(health));
}

void TargetHealth::SetVehicleVisible(bool visible) {
  // Only renderers are switched: the vehicle keeps colliding, driving and
  // firing while hidden. Showing switches on every renderer of the list.
  for (auto& r : vehicleRenderers)
    if (r) r->setEnabled(visible);
}

PLAT_COMPONENT(TargetHealth)
