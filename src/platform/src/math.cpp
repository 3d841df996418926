// Vector, rotation and colour math. The rotation formulas are the ordinary
// right-handed quaternion ones: in our left-handed world they give exactly the
// turn senses documented in math.h (+Y carries +Z toward +X, and so on), so no
// sign flips are needed anywhere.
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Quaternion maths that must stay accurate near singular configurations (Euler
// gimbal, opposite directions) is carried out in double and rounded at the end.
struct DQuat {
  double x, y, z, w;
};

DQuat toDouble(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

Quat toFloat(const DQuat& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

DQuat mul(const DQuat& a, const DQuat& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Unit quaternion, or identity for a (near) zero one so callers never see NaN.
DQuat normalise(const DQuat& q) {
  const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(n > 1e-30)) return {0, 0, 0, 1};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// `axis` must be unit length.
DQuat angleAxisRadians(double radians, double ax, double ay, double az) {
  const double s = std::sin(radians * 0.5);
  return {ax * s, ay * s, az * s, std::cos(radians * 0.5)};
}

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// The angle in 0..360 (half-open, so 360 itself never comes back).
float wrapDegrees(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;  // a tiny negative angle rounds up to 360
  return f + 0.0f;            // turns -0 into +0
}

// Below this cosine of pitch the yaw and roll axes coincide to within a
// hundred-thousandth of a radian, and splitting the turn between them is
// noise: all of it goes into yaw. Pitch is then off by at most that much.
constexpr double kGimbalCosine = 1e-5;

// Any unit vector perpendicular to unit `v`.
Vec3 anyPerpendicular(Vec3 v) {
  // Cross with the world axis least aligned with v, for the best-conditioned result.
  const Vec3 axis = std::fabs(v.x) < 0.57735f   ? Vec3::right()
                    : std::fabs(v.y) < 0.57735f ? Vec3::up()
                                                : Vec3::forward();
  return cross(v, axis).normalised();
}

}  // namespace

// ---------------------------------------------------------------------------
// Vectors

Vec2 Vec2::normalised() const {
  const float len = length();
  if (!(len > kNormaliseEpsilon)) return {};
  return *this / len;
}

Vec3 Vec3::normalised() const {
  const float len = length();
  if (!(len > kNormaliseEpsilon)) return {};
  return *this / len;
}

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = d.length();
  // A negative maxDelta backs away from the target, by exactly |maxDelta|.
  if (dist == 0.0f || (maxDelta >= 0.0f && dist <= maxDelta)) return target;
  return current + d * (maxDelta / dist);
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
  const float nn = planeNormal.sqrLength();
  // Same threshold as normalisation: a normal that short has no direction.
  if (!(nn > kNormaliseEpsilon * kNormaliseEpsilon)) return v;
  return v - planeNormal * (dot(v, planeNormal) / nn);
}

float angle(Vec3 from, Vec3 to) {
  if (!(from.length() > kNormaliseEpsilon) || !(to.length() > kNormaliseEpsilon)) return 0.0f;
  // atan2 of |cross| against dot keeps full precision near 0 and 180 degrees,
  // where acos of the cosine loses most of its digits, and needs no clamping.
  return std::atan2(cross(from, to).length(), dot(from, to)) * kRadToDeg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = angle(from, to);
  return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

// Critically damped spring integrated with the exact-exponential approximation
// (1 / (1 + x + 0.48x^2 + 0.235x^3) ~ e^-x), which stays stable for any frame time.
// The spring's reach is limited to maxSpeed * smoothTime, and it never passes
// the target: when a step would cross it, it lands on it and stops.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vec3 goal = target;
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float changeLen = change.length();
  if (changeLen > maxChange) change = change * (maxChange / changeLen);
  target = current - change;

  const Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec3 output = target + (change + temp) * decay;

  if (dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    velocity = Vec3::zero();
  }
  return output;
}

// ---------------------------------------------------------------------------
// Scalars

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float lerpScalar(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float moveTowardsScalar(float current, float target, float maxDelta) {
  const float d = target - current;
  // As for vectors, a negative maxDelta backs away from the target.
  if (d == 0.0f || (maxDelta >= 0.0f && std::fabs(d) <= maxDelta)) return target;
  return current + (d > 0.0f ? maxDelta : -maxDelta);
}

float repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  // Rounding can leave r a hair outside 0..length (a tiny negative t gives
  // exactly `length`); the nearest in-range equivalent is then 0.
  if (r < 0.0f) r += length;
  if (r >= length || r < 0.0f) r = 0.0f;
  return r + 0.0f;  // +0 rather than -0
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Not wrapped into 0..360: a caller feeding the result back in as `a` keeps a
// continuous angle.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float smoothDampScalar(float current, float target, float& velocity, float smoothTime,
                       float deltaTime, float maxSpeed) {
  Vec3 v{velocity, 0, 0};
  const Vec3 out = smoothDamp({current, 0, 0}, {target, 0, 0}, v, smoothTime, deltaTime, maxSpeed);
  velocity = v.x;
  return out.x;
}

// ---------------------------------------------------------------------------
// Rotations

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
  const Vec3 q{x, y, z};
  const Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Quat Quat::inverse() const {
  const float n = x * x + y * y + z * z + w * w;
  if (!(n > 0.0f)) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalised() const { return toFloat(normalise(toDouble(*this))); }

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  const DQuat yaw = angleAxisRadians(yDeg * kDegToRadD, 0, 1, 0);
  const DQuat pitch = angleAxisRadians(xDeg * kDegToRadD, 1, 0, 0);
  const DQuat roll = angleAxisRadians(zDeg * kDegToRadD, 0, 0, 1);
  return toFloat(mul(yaw, mul(pitch, roll)));
}

Vec3 Quat::eulerAngles() const {
  const DQuat q = normalise(toDouble(*this));
  // The rotation matrix of yaw(y) * pitch(x) * roll(z) has
  //   m12 = -sin x,  m02 = sin y cos x,  m22 = cos y cos x,
  //   m10 = cos x sin z,  m11 = cos x cos z,
  // and, at cos x = 0, m00 = cos(y -+ z), m20 = -sin(y -+ z).
  const double m12 = 2 * (q.y * q.z - q.w * q.x);
  const double m02 = 2 * (q.x * q.z + q.w * q.y);
  const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const double m10 = 2 * (q.x * q.y + q.w * q.z);
  const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);

  const double cosPitch = std::hypot(m10, m11);
  double pitch, yaw, roll;
  if (cosPitch < kGimbalCosine) {
    const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double m20 = 2 * (q.x * q.z - q.w * q.y);
    pitch = m12 < 0 ? 90.0 : -90.0;
    yaw = std::atan2(-m20, m00) * kRadToDegD;
    roll = 0.0;
  } else {
    pitch = std::atan2(-m12, cosPitch) * kRadToDegD;
    yaw = std::atan2(m02, m22) * kRadToDegD;
    roll = std::atan2(m10, m11) * kRadToDegD;
  }
  return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
  const Vec3 a = axis.normalised();
  if (a == Vec3::zero()) return identity();
  return toFloat(angleAxisRadians(deg * kDegToRadD, a.x, a.y, a.z));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalised();
  if (f == Vec3::zero()) return identity();
  // Left-handed: right = up x forward (up x forward of +Y and +Z is +X).
  Vec3 r = cross(up.normalised(), f);
  const float rLen = r.length();
  // Up along forward (or no up at all) leaves the roll undefined; take the
  // shortest turn from +Z instead, which varies smoothly with forward.
  if (!(rLen > 1e-6f)) return fromToRotation(Vec3::forward(), f);
  r = r / rLen;
  const Vec3 u = cross(f, r);

  // Quaternion of the matrix with columns r, u, f (Shepperd's method: take the
  // largest diagonal combination so the square root never sees a tiny value).
  const double m00 = r.x, m01 = u.x, m02 = f.x;
  const double m10 = r.y, m11 = u.y, m12 = f.y;
  const double m20 = r.z, m21 = u.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  DQuat q;
  if (trace > 0) {
    const double s = 2 * std::sqrt(trace + 1);
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 >= m11 && m00 >= m22) {
    const double s = 2 * std::sqrt(1 + m00 - m11 - m22);
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 >= m22) {
    const double s = 2 * std::sqrt(1 + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = 2 * std::sqrt(1 + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return toFloat(normalise(q));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.normalised();
  const Vec3 b = to.normalised();
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  const double d = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                   static_cast<double>(a.z) * b.z;
  if (d < -0.999999) {
    // Opposite directions: every perpendicular axis is a shortest turn; pick one.
    const Vec3 axis = anyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised is the turn by angle(a, b).
  const double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
  const double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
  const double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  return toFloat(normalise({cx, cy, cz, 1.0 + d}));
}

float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(const Quat& a, const Quat& b) {
  // Angle of the relative turn a^-1 b, from atan2 rather than acos(dot) so
  // that small angles keep their precision; q and -q give the same answer.
  const DQuat r = mul(toDouble(Quat{-a.x, -a.y, -a.z, a.w}), toDouble(b));
  const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRadToDegD);
}

Quat slerpUnclamped(const Quat& a, const Quat& b, float t) {
  // a * (a^-1 b)^t, with the relative turn taken the short way round. Exact
  // for any t, including extrapolation beyond 0..1.
  const DQuat qa = normalise(toDouble(a));
  DQuat r = mul({-qa.x, -qa.y, -qa.z, qa.w}, normalise(toDouble(b)));
  if (r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
  const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  if (s < 1e-12) return toFloat(qa);
  const double half = std::atan2(s, r.w);
  const DQuat step = angleAxisRadians(2.0 * half * t, r.x / s, r.y / s, r.z / s);
  return toFloat(normalise(mul(qa, step)));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat lerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  const float sign = dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float ta = 1.0f - t, tb = t * sign;
  return Quat{a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}
      .normalised();
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  if (!(maxDegrees > 0.0f)) return from;
  const float total = angle(from, to);
  if (total <= maxDegrees) return to;
  return slerpUnclamped(from, to, maxDegrees / total);
}

// ---------------------------------------------------------------------------
// Colour

Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace plat
