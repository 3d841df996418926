/*
 * Compares heights with `deathHeight` every frame and puts back what fell. The player is handled
 * within the frame, while each vehicle gets its own routine that spans physics steps.
 * `vehiclesResetting` links the two halves: a routine lists its vehicle before it first waits, the
 * frame check skips listed ones, and StopWatchingReset takes the entry out at the end.
 */
#include "player/game_over_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics_body.h"
#include "platform/physics_character.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void GameOverManager::describe(plat::TypeBuilder<GameOverManager>& t) {
  t.field("player", &GameOverManager::player)
      .field("respawnPoint", &GameOverManager::respawnPoint)
      .field("deathHeight", &GameOverManager::deathHeight)
      .field("vehicleRespawnHeight", &GameOverManager::vehicleRespawnHeight);
}

void GameOverManager::onFirstFrame() {
  if (!player) return;
  // Used by ResetPlayer only when there is no respawn point.
  playerStartPosition = player->position();
  playerStartRotation = player->rotation();
}

void GameOverManager::onFrame() {
  CheckPlayerFall();
  CheckVehiclesFall();
}

void GameOverManager::CheckPlayerFall() {
  if (!player) return;
  if (player->position().y < deathHeight) ResetPlayer();
}

void GameOverManager::ResetPlayer() {
  // The controller would sweep the capsule from where it fell; off, the
  // teleport is a plain placement.
  auto* controller = player->object().getComponent<plat::CharacterController>();
  if (controller) controller->setEnabled(false);

  Vec3 position = playerStartPosition;
  Quat rotation = playerStartRotation;
  if (respawnPoint) {
    position = respawnPoint->position() + Vec3::up() * kPlayerRespawnLift;
    // Only the heading is taken over, so a tilted respawn point still leaves the player upright.
    rotation = Quat::euler(0, respawnPoint->eulerAngles().y, 0);
  }
  player->setPositionAndRotation(position, rotation);

  if (controller) controller->setEnabled(true);
  plat::log::info("Player voltou para o mapa.");
}

bool GameOverManager::isResetting(const plat::SceneObject& vehicle) const {
  return std::any_of(vehiclesResetting.begin(), vehiclesResetting.end(),
                     [&](const plat::Ref<plat::SceneObject>& v) { return v.get() == &vehicle; });
}

void GameOverManager::CheckVehiclesFall() {
  // A copy: the routines started below run their first part at once.
  const std::vector<plat::SceneObject*> vehicles = world().findWithTag(kVehicleTag);
  for (plat::SceneObject* vehicle : vehicles) {
    // Without this test a vehicle could get a second routine while the first still has it parked.
    if (!vehicle || isResetting(*vehicle)) continue;
    if (vehicle->transform().position().y < deathHeight) startRoutine(ResetVehicleRoutine(vehicle->ref()));
  }
}

void GameOverManager::StopWatchingReset(const plat::SceneObject* vehicle) {
  // Entries of removed vehicles test empty and go too.
  std::erase_if(vehiclesResetting,
                [&](const plat::Ref<plat::SceneObject>& v) { return !v || v.get() == vehicle; });
}

plat::Routine GameOverManager::ResetVehicleRoutine(plat::Ref<plat::SceneObject> vehicle) {
  // Returns before the vehicle is listed, so one that stays below is tried again next frame and a
  // respawn point connected later takes effect.
  if (!respawnPoint) {
    plat::log::warning("RespawnPoint não foi conectado no GameOverManager.");
    co_return;
  }
  // From here on every way out must call StopWatchingReset, or this vehicle would never be checked
  // for a fall again.
  vehiclesResetting.push_back(vehicle);

  auto* body = vehicle->getComponent<plat::RigidBody>();
  if (!body) {
    plat::log::error("O veículo " + vehicle->name() + " não possui Rigidbody no objeto principal.");
    StopWatchingReset(vehicle.get());
    co_return;
  }
  // The body can be removed during the waits below, so it is held by a reference that can test
  // empty; the raw `body` must not be used after them.
  const plat::Ref<plat::RigidBody> rb = body->ref<plat::RigidBody>();

  const Vec3 position = respawnPoint->position() + Vec3::up() * vehicleRespawnHeight;
  const Quat rotation = Quat::euler(0, respawnPoint->eulerAngles().y, 0);

  // Parked: nothing moves it or touches it while it is carried over.
  rb->setVelocity(Vec3::zero());
  rb->setAngularVelocity(Vec3::zero());
  rb->setDetectCollisions(false);
  rb->setKinematic(true);
  vehicle->transform().setPositionAndRotation(position, rotation);
  // Body and transform get the same pose, so the two agree when the physics step runs.
  rb->setPosition(position);
  rb->setRotation(rotation);
  co_await plat::nextPhysicsStep();

  // A vehicle (or body) removed while parked has nothing left to hand back.
  if (!vehicle || !rb) {
    // For a removed vehicle this passes null, which still clears the empty entries; if only the
    // body is gone, the vehicle's own entry is matched.
    StopWatchingReset(vehicle.get());
    co_return;
  }
  rb->setDetectCollisions(true);
  rb->setKinematic(false);
  rb->setUseGravity(true);
  // Zeroed again after the body is dynamic, so it drops from rest.
  rb->setVelocity(Vec3::zero());
  rb->setAngularVelocity(Vec3::zero());
  rb->wakeUp();
  co_await plat::nextPhysicsStep();

  // Comes before the test for a removed vehicle, so the entry goes in either case.
  StopWatchingReset(vehicle.get());
  if (!vehicle) co_return;
  plat::log::info("Veículo voltou com física ativada: " + vehicle->name());
}

PLAT_COMPONENT(GameOverManager)
