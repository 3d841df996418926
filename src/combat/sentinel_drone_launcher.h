// Flies a vehicle's sentinel drone between its dock and its launch point.
// The key (G) or ToggleDrone flips the drone between docked and deployed and
// sets it flying; it moves straight toward the point of its state, re-read
// every frame so a point that travels with the vehicle is followed, and
// snaps onto it once within kArrival. A deployed drone that has arrived bobs
// above the launch point. Only the drone's position changes; a docked drone
// at rest is left where it is. The key works on every vehicle with a
// launcher, whoever drives.
#pragma once

#include "platform/input.h"
#include "platform/key_field.h"
#include "platform/reflect.h"

class SentinelDroneLauncher : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SentinelDroneLauncher)
  static void describe(plat::TypeBuilder<SentinelDroneLauncher>& t);

  // DRONE
  plat::Ref<plat::Transform> drone;
  plat::Ref<plat::Transform> dockPoint;
  plat::Ref<plat::Transform> launchPoint;  // where the deployed drone goes and hovers
  // MOVIMENTO: largest distance per second, in flight and while hovering.
  float moveSpeed = 4;
  // FLUTUACAO
  float hoverHeight = 0.2f;  // metres of bob amplitude
  float hoverSpeed = 2;      // radians per second of the bob
  // ESTADO: true, the drone belongs at the launch point; false, at the dock.
  bool deployed = false;
  plat::Key toggleKey = plat::Key::G;

  static constexpr float kArrival = 0.02f;  // metres: closer than this snaps on

  // Flips the state and sets the drone flying, exactly as the key does.
  void ToggleDrone();

  void onFrame() override;

  bool isMoving() const { return moving; }

 private:
  bool moving = false;  // flying to the point of its state
};
