// The chase camera shared by all vehicles: it orbits the entered vehicle at a
// world yaw that only the player turns, follows with smoothed position and
// rotation, and looks at a point 1.5 m above the vehicle's origin.
#pragma once

#include "platform/reflect.h"
#include "player/mobile_joystick.h"

class CarCameraFollow : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(CarCameraFollow)
  static void describe(plat::TypeBuilder<CarCameraFollow>& t);

  // Called by possession on entering, with the vehicle's root transform.
  void SetTarget(plat::Ref<plat::Transform> newTarget);
  plat::Ref<plat::Transform> GetTarget() const { return target; }

  void onFirstFrame() override;
  void onLateFrame() override;

  float yaw = 0;  // degrees about world up; never wrapped

  plat::Ref<plat::Transform> target;
  plat::Ref<MobileJoystick> rightJoystick;
  float distance = 8;
  float height = 4;
  float smoothSpeed = 10;
  float rotationSmoothSpeed = 5;
  float mouseSensitivity = 3;      // degrees per unit of "Mouse X", per frame
  float joystickSensitivity = 120;  // degrees per second at full deflection

 private:
  static constexpr float kLookHeight = 1.5f;  // metres above the target's origin
};
