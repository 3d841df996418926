// The single gun's choice of target and its lead, kept apart from the scene so
// that the rules can be checked case by case.
#pragma once

#include <limits>

#include "platform/math.h"

// The angle in degrees between two vectors: the arc cosine of their dot
// product over the product of their lengths (the quotient clamped to -1..1),
// or 0 when that product is below 1e-15.
float aimAngle(plat::Vec3 a, plat::Vec3 b);

// Picks the best of a series of target centres offered one after another.
// A centre closer to the aim line than the reference angle always wins and
// becomes the reference; one within 1 degree of the reference wins only when
// it is nearer than the best so far, and leaves the reference where it was.
// The reference starts at the widest allowed angle, so the first centre
// inside the cone is always taken. The result therefore depends on the order
// of the offers.
class TargetChooser {
 public:
  // `aimDirection` must be a unit vector; `range` in metres, `maxAngle` in degrees.
  TargetChooser(plat::Vec3 firePosition, plat::Vec3 aimDirection, float range, float maxAngle);

  // Offers one centre; true when it becomes the best so far. A centre within
  // 0.01 m of the fire point, farther than the range or wider than the
  // largest angle is refused.
  bool offer(plat::Vec3 center);

  bool hasBest() const { return hasBest_; }
  float referenceAngle() const { return bestAngle_; }
  float bestDistance() const { return bestDistance_; }

 private:
  plat::Vec3 firePosition_;
  plat::Vec3 aimDirection_;
  float range_;
  float maxAngle_;
  float bestAngle_;
  float bestDistance_ = std::numeric_limits<float>::infinity();
  bool hasBest_ = false;
};

// Where to shoot so that a projectile of `projectileSpeed` m/s meets a target
// whose centre moves at `targetVelocity`: the centre moved ahead by the
// velocity times the flight time to the centre, scaled by `strength`
// (0: the centre itself). A single step, without the shooter's own velocity
// or gravity; speeds below 1 m/s count as 1 so the flight time stays finite.
plat::Vec3 leadPoint(plat::Vec3 center, plat::Vec3 firePosition, plat::Vec3 targetVelocity,
                     float projectileSpeed, float strength);
