// The walking player: walks or runs where the keys or the left joystick
// point, relative to the camera's heading, turns to face that way, jumps,
// falls under its own gravity and drives the figure's animation parameters.
// Lives on the walking player's object next to its CharacterController (and,
// optionally, an Animator).
//
// Possession hides and shows the object; nothing here is reset by that, so a
// fall or a jump carries on where it was left.
#pragma once

#include "platform/animation.h"
#include "platform/physics_character.h"
#include "platform/reflect.h"
#include "player/mobile_joystick.h"

class PlayerMovement : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(PlayerMovement)
  static void describe(plat::TypeBuilder<PlayerMovement>& t);

  void onFirstFrame() override;
  void onFrame() override;

  // Jumps when the last move of the character controller touched the ground.
  // Bound to Space by the frame step; a scene button may bind it too.
  void Jump();

  // Only the vertical part is ever written (m/s).
  plat::Vec3 currentVelocity() const { return velocity; }

  // References
  plat::Ref<plat::Transform> cameraTransform;  // its yaw turns the input; empty: world axes
  plat::Ref<MobileJoystick> leftJoystick;
  // Movement
  float walkSpeed = 3;      // m/s
  float runSpeed = 6;       // m/s, with Left Shift held
  float jumpHeight = 2;     // metres
  float gravity = -20;      // m/s², downward
  // Each frame the facing closes rotationSpeed x 10 x frame time of the
  // remaining turn (all of it from 1/100 s frames on, with the default).
  float rotationSpeed = 10;

 private:
  static constexpr float kJoystickThreshold = 0.1f;  // deflection length the joystick must exceed
  static constexpr float kGroundedFallSpeed = -2;    // m/s, keeps the capsule pressed to the ground

  plat::Ref<plat::CharacterController> controller;
  plat::Ref<plat::Animator> animator;
  plat::Vec3 velocity;
};
