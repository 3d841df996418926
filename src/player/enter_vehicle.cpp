/*
 * Switches control between the walking player and one vehicle by toggling objects and flags on
 * both sides. Trigger callbacks maintain `playerInside`, onFrame turns a press into EnterCar or
 * ExitCar according to `driving`, and those two change the cameras, the driving model, the guns
 * and the shared `currentVehicle` together. The vehicle's components are looked up once on the
 * first frame, and each is tested before use, so a vehicle may lack any of them.
 */
#include "player/enter_vehicle.h"

#include "combat/car_weapon.h"
#include "combat/dual_car_weapon.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "player/car_camera_follow.h"
#include "player/enter_car_button.h"
#include "player/simple_car_controller.h"
#include "player/vehicle_combat_manager.h"

void EnterVehicle::describe(plat::TypeBuilder<EnterVehicle>& t) {
  t.field("player", &EnterVehicle::player)
      .field("playerCamera", &EnterVehicle::playerCamera)
      .field("carCamera", &EnterVehicle::carCamera);
}

void EnterVehicle::onFirstFrame() {
  plat::SceneObject& self = object();
  carController = plat::refOf(self.getComponent<SimpleCarController>());
  combatManager = plat::refOf(self.getComponent<VehicleCombatManager>());
  carWeapon = plat::refOf(self.getComponent<CarWeapon>());
  dualCarWeapon = plat::refOf(self.getComponent<DualCarWeapon>());
  if (carCamera) carCameraFollow = plat::refOf(carCamera->object().getComponent<CarCameraFollow>());
  // Vehicles start parked and with their guns off, until EnterCar enables both.
  if (carController) carController->canDrive = false;
  SetGuns(false);
}

bool EnterVehicle::IsPlayer(plat::Collider& other) const {
  // Only the walking player's own collider counts; its children do not.
  return player && &other.object() == player.get();
}

void EnterVehicle::onTriggerEntry(plat::Collider& other) {
  if (!IsPlayer(other)) return;
  playerInside = true;
  plat::log::info("PERTO DO VEICULO: " + name());
}

void EnterVehicle::onTriggerExit(plat::Collider& other) {
  if (!IsPlayer(other)) return;
  playerInside = false;
  plat::log::info("LONGE DO VEICULO: " + name());
}

void EnterVehicle::onFrame() {
  bool keyPressed = world().input().keyPressed(plat::Key::E);
  // The button's latch is taken only by a vehicle the player stands in.
  bool buttonPressed = playerInside && EnterCarButton::ConsumePress();
  // Key and button in the same frame make one toggle, not two. Leaving passes this test as well,
  // so `playerInside` has to remain true while driving.
  if (playerInside && (keyPressed || buttonPressed)) {
    if (driving) {
      ExitCar();
    } else {
      EnterCar();
    }
  }
}

void EnterVehicle::SetGuns(bool enabled) {
  // A combat manager takes over the decision for all guns; the weapons' own flags are written here
  // only without one.
  if (combatManager) {
    combatManager->SetPlayerControl(enabled);
    return;
  }
  if (carWeapon) carWeapon->canShoot = enabled;
  if (dualCarWeapon) dualCarWeapon->canShoot = enabled;
}

void EnterVehicle::EnterCar() {
  driving = true;
  currentVehicle = transform().ref();
  // The follow component gets its target and settings before the car camera is switched on below.
  if (carCameraFollow) carCameraFollow->SetTarget(transform().ref());
  if (player) player->setActive(false);
  if (playerCamera) playerCamera->object().setActive(false);
  if (carCamera) carCamera->object().setActive(true);
  if (carController) carController->canDrive = true;
  SetGuns(true);
  plat::log::info("ENTROU NO VEICULO: " + name());
}

void EnterVehicle::ExitCar() {
  driving = false;
  if (currentVehicle.get() == &transform()) currentVehicle.reset();
  // With this off, the controller zeroes both velocities in its physics steps, so a car left at
  // speed stops instead of rolling on.
  if (carController) carController->canDrive = false;
  SetGuns(false);
  if (carCamera) carCamera->object().setActive(false);
  // Moved first and activated after, so the player reappears already beside the vehicle.
  if (player) {
    // 3 m along the vehicle's own right axis, whatever its tilt; no ground test.
    player->transform().setPosition(transform().position() + transform().right() * 3.0f);
    player->setActive(true);
  }
  if (playerCamera) playerCamera->object().setActive(true);
  plat::log::info("SAIU DO VEICULO: " + name());
}

PLAT_COMPONENT(EnterVehicle)
