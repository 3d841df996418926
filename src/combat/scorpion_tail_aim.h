// Swings a scorpion tail's yaw bone toward the nearest health component in
// reach, whoever it belongs to (its own vehicle's excepted). The search runs
// every frame; the swing, late in the frame, turns only the bone's local
// Euler Z, smoothly, and never more than `maxAngle` degrees to either side
// of the vehicle's forward. With nothing in reach the tail keeps its pose.
#pragma once

#include "platform/reflect.h"

class ScorpionTailAim : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ScorpionTailAim)
  static void describe(plat::TypeBuilder<ScorpionTailAim>& t);

  // The own vehicle: its forward is the zero of the swing, and health under
  // its top-level object is never a target.
  plat::Ref<plat::Transform> vehicleRoot;
  plat::Ref<plat::Transform> tailYaw;   // the swinging bone; local Z is the swing axis
  plat::Ref<plat::Transform> aimPivot;  // origin of the direction to the target
  float searchRadius = 20;  // metres, around this object
  float rotateSpeed = 8;    // smoothing rate, per second
  float maxAngle = 100;     // degrees to either side

  void onFrame() override;
  void onLateFrame() override;

  // The transform of the health component found this frame, or empty.
  plat::Transform* currentTarget() const { return target.get(); }

  // Signed angle in degrees about world up from `from` to `to` (both taken
  // flat): positive for a clockwise turn seen from above (to the right), 0
  // when `from` has no length; exactly opposite gives +180.
  static float signedYaw(plat::Vec3 from, plat::Vec3 to);

 private:
  void FindTarget();

  plat::Ref<plat::Transform> target;
};
