// A simple follow camera for any target: it copies the pose of the target's
// own "CameraPoint" child when the target carries one, and otherwise keeps a
// fixed offset in the target's local space while looking at a point above
// the target. Both modes ease in at `smoothSpeed` per second of scaled time,
// so the camera holds still while time is stopped.
#pragma once

#include "platform/reflect.h"

class CameraFollow : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(CameraFollow)
  static void describe(plat::TypeBuilder<CameraFollow>& t);

  // Follows `newTarget` from now on; the camera point is looked up again at
  // the next late frame, also when the target is the same as before.
  void SetTarget(plat::Ref<plat::Transform> newTarget);

  void onLateFrame() override;

  plat::Ref<plat::Transform> target;
  plat::Vec3 defaultOffset{0, 4, -7};  // m, in the target's local space (turns and scales with it)
  float smoothSpeed = 8;               // per second; position follow and turn alike
  float lookHeight = 1.5f;             // m above the target's origin, along world up

 private:
  void FollowCameraPoint();
  void FollowDefaultOffset();

  plat::Ref<plat::Transform> cameraPoint;  // the target's direct child "CameraPoint"
  plat::Ref<plat::Transform> lastTarget;   // the target the child was last looked up for
};
