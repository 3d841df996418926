// WheelCollider: a simulated wheel of the nearest rigid body above it.
//
// Each physics step the wheel casts a ray from its mount point ("center" in
// its object's local space) along the body's down direction, as far as
// suspensionDistance + radius, ignoring its own body and trigger volumes.
// When the ground is within reach, the suspension compression x (0 at full
// extension, suspensionDistance when fully compressed) gives the force
//   F = W + spring · (x − targetPosition · suspensionDistance) + damper · dx/dt
// (never negative) along the body's up at the mount point, where W is the
// body's weight shared equally among its wheels: a body at rest on level
// ground stands with its wheels at targetPosition of their travel. Friction
// at the contact point holds the body against sliding along the rolling and
// sideways directions, up to forwardFriction and sidewaysFriction times F.
// The wheel's spin is not simulated and no drive or brake torque exists: the
// body is driven by moves or forces.
#pragma once

#include <memory>

#include "platform/physics_types.h"
#include "platform/reflect.h"

namespace plat {

class WheelCollider : public Component {
 public:
  PLAT_COMPONENT_BODY(WheelCollider)
  static void describe(TypeBuilder<WheelCollider>& t);
  WheelCollider();
  ~WheelCollider() override;

  Vec3 center = {};               // mount point, the wheel's object's local space
  float radius = 0.4f;            // metres
  float suspensionDistance = 0.3f;  // metres of travel
  float spring = 35000;           // N/m
  float damper = 4500;            // N·s/m
  float targetPosition = 0.5f;    // rest point as a fraction of the travel (0..1)
  float mass = 20;                // kg; kept for scenes, unused while the spin is not simulated
  float forwardFriction = 1;      // friction coefficients of the contact
  float sidewaysFriction = 1;

  // Degrees about the body's up axis; positive steers to the right.
  float steerAngle = 0;

  // The ground contact of the last physics step; false (and `hit` untouched)
  // when the wheel was off the ground.
  bool getGroundHit(WheelHit& hit) const;
  bool isGrounded() const;
  // Where the wheel's centre is after the last step (the suspension's
  // extension included) and its rotation (body rotation and steering).
  Pose worldPose() const;
  // The body the wheel pushes, or null.
  RigidBody* attachedRigidBody() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class physics_detail::Impl;
  std::unique_ptr<physics_detail::WheelState> state_;
};

}  // namespace plat
