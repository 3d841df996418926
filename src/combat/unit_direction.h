// The launch direction every shooter uses: the unit vector from one point
// toward another.
#pragma once

#include "platform/math.h"

// (to - from) divided by its length; the zero vector when the two points are
// 0.00001 m apart or closer, so a degenerate aim launches a shot that does
// not move rather than one with a NaN velocity.
inline plat::Vec3 unitDirection(plat::Vec3 from, plat::Vec3 to) {
  const plat::Vec3 d = to - from;
  const float length = d.length();
  if (length <= 1e-5f) return plat::Vec3::zero();
  return d / length;
}
