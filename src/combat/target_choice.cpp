/*
 * Geometry for choosing a target and leading it, with no access to the scene. The chooser measures
 * each offered centre with aimAngle and carries its best angle and distance from one offer to the
 * next, while leadPoint keeps no state.
 */
#include "combat/target_choice.h"

#include <algorithm>
#include <cmath>

using plat::Vec3;

float aimAngle(Vec3 a, Vec3 b) {
  // In double: near the cone's edge a float quotient moves the angle by
  // hundredths of a degree.
  const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
  const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  const double product = la * lb;
  if (product < 1e-15) return 0;
  const double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  // Rounding can push the quotient just past 1, where acos gives NaN; the clamp makes that 0
  // degrees.
  return static_cast<float>(std::acos(std::clamp(d / product, -1.0, 1.0)) * 180.0 / 3.14159265358979323846);
}

TargetChooser::TargetChooser(Vec3 firePosition, Vec3 aimDirection, float range, float maxAngle)
    : firePosition_(firePosition), aimDirection_(aimDirection), range_(range), maxAngle_(maxAngle),
      bestAngle_(maxAngle) {}

bool TargetChooser::offer(Vec3 center) {
  const Vec3 v = center - firePosition_;
  const float distance = v.length();
  if (distance <= 0.01f || distance > range_) return false;
  const float angle = aimAngle(aimDirection_, v);
  if (angle > maxAngle_) return false;
  if (angle < bestAngle_) {
    bestDistance_ = distance;
    bestAngle_ = angle;
  } else if (std::fabs(angle - bestAngle_) < 1.0f && distance < bestDistance_) {
    // The reference angle stays put so the window cannot creep outward: after 5.0 degrees at 50 m,
    // 5.6 at 30 m wins, but 6.2 at 10 m is refused.
    bestDistance_ = distance;
  } else {
    return false;
  }
  hasBest_ = true;
  return true;
}

Vec3 leadPoint(Vec3 center, Vec3 firePosition, Vec3 targetVelocity, float projectileSpeed, float strength) {
  const float flightTime = plat::distance(firePosition, center) / std::max(projectileSpeed, 1.0f);
  return center + (targetVelocity * flightTime) * strength;
}
