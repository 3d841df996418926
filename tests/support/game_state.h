// The game's process-wide state (the current vehicle, the enter button's
// latch, the fire button, the victory tracker's registration), cleared as a
// fresh process would have it.
#pragma once

#include "combat/shoot_button.h"
#include "enemies/victory_manager.h"
#include "player/enter_car_button.h"
#include "player/enter_vehicle.h"

namespace vctest {

inline void resetGameState() {
  EnterVehicle::currentVehicle.reset();
  EnterCarButton::ResetLatch();
  ShootButton::shootPressed = false;
  VictoryManager::instance.reset();
}

}  // namespace vctest
