/*
 * Keeps two orbit angles as the view's state: input changes them, the target's position and the
 * angles give a desired place, and the camera moves part of the way there. Only the position is
 * smoothed; the aim is set outright each late frame.
 */
#include "player/third_person_camera.h"

#include <algorithm>

#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void ThirdPersonCamera::describe(plat::TypeBuilder<ThirdPersonCamera>& t) {
  t.field("target", &ThirdPersonCamera::target)
      .field("rightJoystick", &ThirdPersonCamera::rightJoystick)
      .field("distance", &ThirdPersonCamera::distance)
      .field("height", &ThirdPersonCamera::height)
      .field("mouseSensitivity", &ThirdPersonCamera::mouseSensitivity)
      .field("joystickSensitivity", &ThirdPersonCamera::joystickSensitivity)
      .field("smoothSpeed", &ThirdPersonCamera::smoothSpeed);
}

void ThirdPersonCamera::onFirstFrame() {
  if (target) yaw = target->eulerAngles().y;
}

void ThirdPersonCamera::onLateFrame() {
  if (!target) return;
  plat::InputState& in = world().input();
  const float dt = static_cast<float>(world().deltaTime());

  // The mouse gives this frame's motion as it is; a deflected joystick
  // replaces it with a rate.
  float dx = in.axis("Mouse X") * mouseSensitivity;
  float dy = in.axis("Mouse Y") * mouseSensitivity;
  if (rightJoystick && rightJoystick->input.length() > kJoystickThreshold) {
    dx = rightJoystick->input.x * joystickSensitivity * dt;
    dy = rightJoystick->input.y * joystickSensitivity * dt;
  }
  yaw += dx;
  // Up lowers the camera, so it looks up.
  pitch = std::clamp(pitch - dy, kMinPitch, kMaxPitch);

  // With pitch 15, distance 5 and height 2, the desired place is about 4.83 m behind the target
  // and 1.29 m above the look point, so 3.29 m above the target's origin.
  const Quat orbit = Quat::euler(pitch, yaw, 0);
  const Vec3 targetPos = target->position();
  Vec3 desired = targetPos - (orbit * Vec3::forward()) * distance;
  desired.y += height;

  plat::Transform& self = transform();
  // At smoothSpeed 10 a 0.02 s frame closes 0.2 of the gap; the clamp stops frames over 0.1 s from
  // overshooting.
  const float follow = std::clamp(smoothSpeed * dt, 0.0f, 1.0f);
  const Vec3 current = self.position();
  self.setPosition(current + (desired - current) * follow);
  self.lookAt(targetPos + Vec3::up() * height, Vec3::up());
}

PLAT_COMPONENT(ThirdPersonCamera)
