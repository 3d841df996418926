/*
 * Flattens both lines onto the turning plane, then takes the angle's size from the dot product and
 * its sign from the cross product; the axis need not have unit length.
 */
#include "combat/pivot_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

using plat::Vec3;

namespace {

Vec3 onPlane(Vec3 v, Vec3 normal, float normalSqr) { return v - normal * (dot(v, normal) / normalSqr); }

}  // namespace

std::optional<float> pivotAimAngle(Vec3 axis, Vec3 aimLine, Vec3 toTarget) {
  const float axisSqr = dot(axis, axis);
  if (axisSqr >= std::numeric_limits<float>::min()) {
    aimLine = onPlane(aimLine, axis, axisSqr);
    toTarget = onPlane(toTarget, axis, axisSqr);
  }
  if (aimLine.sqrLength() < 0.001f || toTarget.sqrLength() < 0.001f) return std::nullopt;
  // Rounding can push the cosine of parallel lines slightly past 1, where acos would return NaN.
  const float cosine = std::clamp(dot(aimLine / aimLine.length(), toTarget / toTarget.length()), -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * plat::kRadToDeg;
  return dot(axis, cross(aimLine, toTarget)) < 0 ? -degrees : degrees;
}
