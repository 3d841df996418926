// The arcade driving model of the player's vehicles. Every physics step it
// moves the rigid body along the vehicle's heading and turns it about its own
// up axis at fixed rates scaled by throttle and steering; the simulated wheels
// only report ground contact and show the steering. A vehicle nobody drives
// is held still.
#pragma once

#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "player/mobile_joystick.h"

class SimpleCarController : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SimpleCarController)
  static void describe(plat::TypeBuilder<SimpleCarController>& t);

  void onFirstFrame() override;
  void onPhysicsStep() override;

  bool canDrive = false;  // written by possession
  plat::Ref<MobileJoystick> leftJoystick;
  float moveSpeed = 20;      // m/s at full throttle
  float turnSpeed = 55;      // degrees per second at full steering
  float maxSteerAngle = 30;  // degrees
  plat::Ref<plat::WheelCollider> frontLeftCollider, frontRightCollider, rearLeftCollider, rearRightCollider;
  plat::Ref<plat::Transform> frontLeftPivot, frontRightPivot;
  float downForce = 18;             // m/s² along the negative ground normal while grounded
  float airGravityMultiplier = 2.5f;  // total gravity factor while airborne
  plat::Ref<plat::ParticleSystem> dustLeft, dustRight;
  float dustSpeedThreshold = 0.5f;  // m/s

 private:
  void SetSteering(float turn);
  bool GetGroundNormal(plat::Vec3& groundNormal) const;
  static void AddWheelGroundNormal(const plat::Ref<plat::WheelCollider>& wheel, plat::Vec3& normalSum,
                                   int& groundedWheels);
  void SetDust(bool enabled);
  static void SetDustEmission(const plat::Ref<plat::ParticleSystem>& dust, bool enabled);

  plat::Ref<plat::RigidBody> rb;
  plat::Quat frontLeftPivotOriginalRotation{0, 0, 0, 0};
  plat::Quat frontRightPivotOriginalRotation{0, 0, 0, 0};
};
