/*
 * Keeps a player-steered heading in `yaw` and derives the whole camera pose from it each late
 * frame, so the vehicle's own turning never swings the camera. SetTarget seeds that heading and
 * loads the vehicle's settings; onLateFrame then adds the input, eases the position toward the
 * orbit point and turns toward the look point.
 */
#include "player/car_camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/world.h"
#include "player/vehicle_camera_settings.h"

using plat::Quat;
using plat::Vec3;

void CarCameraFollow::describe(plat::TypeBuilder<CarCameraFollow>& t) {
  t.field("target", &CarCameraFollow::target)
      .field("rightJoystick", &CarCameraFollow::rightJoystick)
      .field("distance", &CarCameraFollow::distance)
      .field("height", &CarCameraFollow::height)
      .field("smoothSpeed", &CarCameraFollow::smoothSpeed)
      .field("rotationSmoothSpeed", &CarCameraFollow::rotationSmoothSpeed)
      .field("mouseSensitivity", &CarCameraFollow::mouseSensitivity)
      .field("joystickSensitivity", &CarCameraFollow::joystickSensitivity);
}

void CarCameraFollow::SetTarget(plat::Ref<plat::Transform> newTarget) {
  target = newTarget;
  if (!target) return;
  // Starting from the vehicle's heading puts the orbit point behind it.
  yaw = target->eulerAngles().y;
  plat::SceneObject& vehicle = target->object();
  if (auto* s = vehicle.getComponent<VehicleCameraSettings>()) {
    // These overwrite the camera's own fields and stay in force until another vehicle with
    // settings is entered.
    distance = s->distance;
    height = s->height;
    smoothSpeed = s->smoothSpeed;
    rotationSmoothSpeed = s->rotationSmoothSpeed;
    plat::log::info("CAMERA CONFIGURADA PARA: " + vehicle.name());
  } else {
    plat::log::info("Veiculo sem VehicleCameraSettings: " + vehicle.name());
  }
}

void CarCameraFollow::onFirstFrame() {
  // Covers a target already set in the scene, which never went through SetTarget.
  if (target) yaw = target->eulerAngles().y;
}

void CarCameraFollow::onLateFrame() {
  if (!target) return;
  float dt = static_cast<float>(world().deltaTime());

  // The mouse turn is a raw per-frame amount; a deflected joystick replaces it.
  float delta = world().input().axis("Mouse X") * mouseSensitivity;
  // Unlike the mouse amount, a held stick is a rate and needs the frame time: deflection 0.5 at
  // 120 over 0.02 s turns 1.2 degrees.
  if (rightJoystick && std::fabs(rightJoystick->input.x) > 0.1f)
    delta = rightJoystick->input.x * joystickSensitivity * dt;
  yaw += delta;

  Quat orbit = Quat::euler(0, yaw, 0);
  Vec3 targetPos = target->position();
  // Yaw 0, distance 8 and height 4 give the offset (0, 4, -8); yaw 90 gives (-8, 4, 0).
  Vec3 desired = targetPos - (orbit * Vec3::forward()) * distance + Vec3::up() * height;
  float follow = std::clamp(smoothSpeed * dt, 0.0f, 1.0f);
  plat::Transform& self = transform();
  Vec3 current = self.position();
  Vec3 next = current + (desired - current) * follow;
  self.setPosition(next);

  Vec3 look = targetPos + Vec3::up() * kLookHeight - next;
  Quat lookRotation = Quat::lookRotation(look, Vec3::up());
  self.setRotation(plat::slerp(self.rotation(), lookRotation, rotationSmoothSpeed * dt));
}

PLAT_COMPONENT(CarCameraFollow)
