#include "player/vehicle_self_righting.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void VehicleSelfRighting::describe(plat::TypeBuilder<VehicleSelfRighting>& t) {
  t.field("autoRight", &VehicleSelfRighting::autoRight)
      .field("waitTime", &VehicleSelfRighting::waitTime)
      .field("maxSpeedToRight", &VehicleSelfRighting::maxSpeedToRight)
      .field("rightingSpeed", &VehicleSelfRighting::rightingSpeed)
      .field("manualRightKey", &VehicleSelfRighting::manualRightKey);
}

namespace {

// Turns `current` toward `target` by at most `maxDegrees`: the target itself
// once the two are within a hair of each other, otherwise the unclamped
// spherical step toward it, capped at the target.
Quat turnToward(const Quat& current, const Quat& target, float maxDegrees) {
  const float cosHalf = std::min(std::fabs(plat::dot(current, target)), 1.0f);
  const float angle = 2.0f * std::acos(cosHalf) * plat::kRadToDeg;
  if (cosHalf > 0.999999f || angle == 0) return target;
  return plat::slerpUnclamped(current, target, std::min(1.0f, maxDegrees / angle));
}

float uprightness(const plat::Transform& t) { return plat::dot(t.up(), Vec3::up()); }

}  // namespace

void VehicleSelfRighting::onFirstFrame() {
  auto* body = object().getComponent<plat::RigidBody>();
  if (!requireComponent(body, "VehicleSelfRighting: Rigidbody nao encontrado em " + name())) return;
  rb = body->ref<plat::RigidBody>();
}

void VehicleSelfRighting::onPhysicsStep() {
  if (!rb) return;
  const float dt = static_cast<float>(world().fixedDeltaTime());
  const float upright = uprightness(transform());
  const float speed = rb->velocity().length();

  if (world().input().keyHeld(manualRightKey)) righting = true;

  if (upright < kTilted && speed < maxSpeedToRight && autoRight) {
    tiltedTimer += dt;
    if (tiltedTimer >= waitTime) righting = true;
  } else if (!righting) {
    tiltedTimer = 0;
  }
  if (!righting) return;

  // Level at the heading the transform reports.
  const Quat target = Quat::euler(0, transform().eulerAngles().y, 0);
  rb->moveRotation(turnToward(rb->rotation(), target, rightingSpeed * dt));
  rb->addForce(Vec3::up() * kLift, plat::ForceMode::Acceleration);

  // The turn lands in the coming simulation, so this reads the attitude the
  // step started with.
  if (uprightness(transform()) > kRighted) {
    righting = false;
    tiltedTimer = 0;
    rb->setAngularVelocity(Vec3::zero());
  }
}

PLAT_COMPONENT(VehicleSelfRighting)
