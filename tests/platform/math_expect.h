// Shared checks for the math tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math.h"

namespace plat::math_test {

inline constexpr float kTol = 1e-4f;

inline std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline void expectVecNear(Vec3 actual, Vec3 expected, float tol, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what << " got " << str(actual);
  EXPECT_NEAR(actual.y, expected.y, tol) << what << " got " << str(actual);
  EXPECT_NEAR(actual.z, expected.z, tol) << what << " got " << str(actual);
}

// Two quaternions are the same rotation when they carry the three axes to the
// same places (q and -q included); this avoids judging rotations with angle(),
// which is itself under test.
inline void expectSameRotation(const Quat& actual, const Quat& expected, float tol,
                               const std::string& what = {}) {
  expectVecNear(actual * Vec3::right(), expected * Vec3::right(), tol, what + " right");
  expectVecNear(actual * Vec3::up(), expected * Vec3::up(), tol, what + " up");
  expectVecNear(actual * Vec3::forward(), expected * Vec3::forward(), tol, what + " forward");
}

inline bool isFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline float quatLength(const Quat& q) {
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Difference of two angles folded into -180..180, computed independently of deltaAngle.
inline double angleGap(double a, double b) { return std::remainder(a - b, 360.0); }

}  // namespace plat::math_test
