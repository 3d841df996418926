/*
 * Drives the car by moving its rigid body directly each physics step; the wheel colliders supply
 * ground contact and take the steer angle, but no motor torque is set here. A step reads the
 * input, steers the wheels, averages the ground normal, moves and turns the body along that plane,
 * then adds a force that depends on contact and updates the dust. `canDrive` gates all of this:
 * while it is false, each step holds the car still with wheels straight and dust off.
 */
#include "player/simple_car_controller.h"

#include <cmath>

#include "platform/log.h"
#include "platform/world.h"

using plat::Quat;
using plat::Vec3;

void SimpleCarController::describe(plat::TypeBuilder<SimpleCarController>& t) {
  t.field("canDrive", &SimpleCarController::canDrive)
      .field("leftJoystick", &SimpleCarController::leftJoystick)
      .field("moveSpeed", &SimpleCarController::moveSpeed)
      .field("turnSpeed", &SimpleCarController::turnSpeed)
      .field("maxSteerAngle", &SimpleCarController::maxSteerAngle)
      .field("frontLeftCollider", &SimpleCarController::frontLeftCollider)
      .field("frontRightCollider", &SimpleCarController::frontRightCollider)
      .field("rearLeftCollider", &SimpleCarController::rearLeftCollider)
      .field("rearRightCollider", &SimpleCarController::rearRightCollider)
      .field("frontLeftPivot", &SimpleCarController::frontLeftPivot)
      .field("frontRightPivot", &SimpleCarController::frontRightPivot)
      .field("downForce", &SimpleCarController::downForce)
      .field("airGravityMultiplier", &SimpleCarController::airGravityMultiplier)
      .field("dustLeft", &SimpleCarController::dustLeft)
      .field("dustRight", &SimpleCarController::dustRight)
      .field("dustSpeedThreshold", &SimpleCarController::dustSpeedThreshold);
}

void SimpleCarController::onFirstFrame() {
  auto* body = object().getComponent<plat::RigidBody>();
  if (!requireComponent(body, "SimpleCarController: Rigidbody não encontrado no veículo.")) return;
  rb = body->ref<plat::RigidBody>();
  rb->setInterpolation(plat::Interpolation::Interpolate);
  // The rest rotations are stored in the same call that sets `rb`, and physics steps return early
  // while `rb` is empty, so no step can steer from an unset rest pose.
  if (frontLeftPivot) frontLeftPivotOriginalRotation = frontLeftPivot->localRotation();
  if (frontRightPivot) frontRightPivotOriginalRotation = frontRightPivot->localRotation();
  SetDust(false);
}

void SimpleCarController::onPhysicsStep() {
  if (!rb) return;
  if (!canDrive) {
    // Parked: no motion carries over from one step into the next.
    rb->setVelocity(Vec3::zero());
    rb->setAngularVelocity(Vec3::zero());
    SetSteering(0);
    SetDust(false);
    return;
  }

  plat::InputState& in = world().input();
  float throttle = in.axisRaw("Vertical");
  float steering = in.axisRaw("Horizontal");
  // A deflected joystick replaces both keyboard values; they are never added.
  if (leftJoystick && leftJoystick->input.length() > 0.1f) {
    steering = leftJoystick->input.x;
    throttle = leftJoystick->input.y;
  }
  SetSteering(steering);

  Vec3 n;
  bool grounded = GetGroundNormal(n);
  Vec3 planeNormal = grounded ? n : Vec3::up();
  Vec3 forward = transform().forward();
  // Follows the slope under the wheels, or the horizontal when airborne. Normalising keeps the
  // speed the same however steep the ground is against the car's nose.
  Vec3 direction = plat::projectOnPlane(forward, planeNormal).normalised();

  float dt = static_cast<float>(world().fixedDeltaTime());
  // At throttle 1 and moveSpeed 10, a 0.02 s step moves the body 0.2 m.
  rb->movePosition(rb->position() + direction * throttle * moveSpeed * dt);
  // Multiplied on the right, the turn is about the car's own up axis. It does not depend on the
  // throttle, so a standing car turns too.
  if (std::fabs(steering) > 0.01f)
    rb->moveRotation(rb->rotation() * Quat::euler(0, steering * turnSpeed * dt, 0));

  if (grounded) {
    // Pushes against the surface rather than straight down, which holds the car to a slope without
    // pulling it sideways along it.
    rb->addForce(-n * downForce, plat::ForceMode::Acceleration);
  } else if (auto* physics = world().system<plat::PhysicsWorld>()) {
    // The body's own gravity already supplies one share, hence the minus one: a multiplier of 2.5
    // adds 1.5 times gravity for 2.5 in total, and 1 adds nothing.
    rb->addForce(physics->gravity() * (airGravityMultiplier - 1), plat::ForceMode::Acceleration);
  }

  bool dust = grounded && std::fabs(throttle) > 0.05f && rb->velocity().length() > dustSpeedThreshold;
  SetDust(dust);
}

void SimpleCarController::SetSteering(float turn) {
  float angle = maxSteerAngle * turn;
  if (frontLeftCollider) frontLeftCollider->steerAngle = angle;
  if (frontRightCollider) frontRightCollider->steerAngle = angle;
  // Built from the rest rotation each time, not from the current one, so repeated steps do not add
  // up.
  if (frontLeftPivot) frontLeftPivot->setLocalRotation(frontLeftPivotOriginalRotation * Quat::euler(0, angle, 0));
  if (frontRightPivot) frontRightPivot->setLocalRotation(frontRightPivotOriginalRotation * Quat::euler(0, angle, 0));
}

bool SimpleCarController::GetGroundNormal(Vec3& groundNormal) const {
  Vec3 sum;
  int count = 0;
  AddWheelGroundNormal(frontLeftCollider, sum, count);
  AddWheelGroundNormal(frontRightCollider, sum, count);
  AddWheelGroundNormal(rearLeftCollider, sum, count);
  AddWheelGroundNormal(rearRightCollider, sum, count);
  // One touching wheel is enough to count as grounded.
  if (count >= 1) {
    // Two wheels on flat ground (0, 1, 0) and two on a slope (0, 0.8, 0.6) average to (0, 0.9,
    // 0.3), about (0, 0.95, 0.32) once normalised.
    groundNormal = (sum / static_cast<float>(count)).normalised();
    return true;
  }
  groundNormal = Vec3::up();
  return false;
}

void SimpleCarController::AddWheelGroundNormal(const plat::Ref<plat::WheelCollider>& wheel, Vec3& normalSum,
                                               int& groundedWheels) {
  plat::WheelHit hit;
  // An unassigned wheel counts as not touching and does not dilute the average.
  if (wheel && wheel->getGroundHit(hit)) {
    normalSum += hit.normal;
    ++groundedWheels;
  }
}

void SimpleCarController::SetDust(bool enabled) {
  SetDustEmission(dustLeft, enabled);
  SetDustEmission(dustRight, enabled);
}

void SimpleCarController::SetDustEmission(const plat::Ref<plat::ParticleSystem>& dust, bool enabled) {
  if (dust) dust->setEmissionEnabled(enabled);
}

PLAT_COMPONENT(SimpleCarController)
