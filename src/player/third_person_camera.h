// The walking player's orbit camera. The mouse or the right joystick turns it
// around its target (yaw freely, pitch within -20..45 degrees); it follows the
// target's position with smoothing and always looks at a point `height`
// above the target's origin.
//
// Mouse turns are raw per-frame amounts, so they still accumulate while the
// game is paused; joystick turns are scaled by the frame time. While hidden
// (the player drives) it keeps its angles and position, and glides back to
// the target once shown again.
#pragma once

#include "platform/reflect.h"
#include "player/mobile_joystick.h"

class ThirdPersonCamera : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ThirdPersonCamera)
  static void describe(plat::TypeBuilder<ThirdPersonCamera>& t);

  void onFirstFrame() override;
  void onLateFrame() override;

  // Degrees; the yaw is never wrapped.
  float orbitYaw() const { return yaw; }
  float orbitPitch() const { return pitch; }

  static constexpr float kMinPitch = -20;  // degrees; the camera below its look point
  static constexpr float kMaxPitch = 45;   // degrees; the camera above it

  // Target
  plat::Ref<plat::Transform> target;
  // Mobile
  plat::Ref<MobileJoystick> rightJoystick;
  // Camera Settings
  float distance = 5;              // metres from the look point, along the orbit direction
  float height = 2;                // metres; raises the camera and its look point
  float mouseSensitivity = 3;      // degrees per unit of "Mouse X" / "Mouse Y", per frame
  float joystickSensitivity = 120;  // degrees per second at full deflection
  float smoothSpeed = 10;          // position follow, per second

 private:
  static constexpr float kJoystickThreshold = 0.1f;  // deflection length the joystick must exceed

  float yaw = 0;
  float pitch = 15;  // positive: the camera above its look point
};
