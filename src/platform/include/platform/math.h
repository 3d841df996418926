// Vector, rotation and colour math of the game world.
//
// The world is left-handed: +X right, +Y up, +Z forward. A positive turn about
// +Y carries +Z toward +X (a right turn seen from above); a positive turn about
// +X carries +Z toward -Y (nose down); a positive turn about +Z carries +X
// toward +Y (a roll to the left). Angles in the API are degrees unless a name
// says otherwise. All types are plain values, cheap to copy.
#pragma once

#include <cmath>

namespace plat {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
// At or below this length a vector counts as zero when normalised.
inline constexpr float kNormaliseEpsilon = 1e-5f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  // Unit vector, or zero when the length is kNormaliseEpsilon or less.
  Vec2 normalised() const;
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  // Unit vector, or zero when the length is kNormaliseEpsilon or less.
  Vec3 normalised() const;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Unclamped linear interpolation a + (b - a) * t, and the clamped form (t in 0..1).
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Projection onto the plane through the origin with the given normal; a zero
// normal gives `v` unchanged.
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
// Unsigned angle between two directions in degrees (0..180); 0 when either is zero.
float angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` in degrees (-180..180), signed by the sense of the
// turn about `axis` (positive when the turn is clockwise seen from the tip of
// `axis`, i.e. the left-handed positive sense).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Spring-damper smoothing toward a target; `velocity` is kept by the caller.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

// Scalar helpers.
float clamp01(float v);
float lerpScalar(float a, float b, float t);         // clamped t
float moveTowardsScalar(float current, float target, float maxDelta);
float deltaAngle(float current, float target);      // shortest difference in degrees, -180..180
float lerpAngle(float a, float b, float t);         // clamped t, through the shortest way
float smoothDampScalar(float current, float target, float& velocity, float smoothTime,
                       float deltaTime, float maxSpeed = INFINITY);
float repeat(float t, float length);                // t wrapped into 0..length

// A rotation as a unit quaternion. Composition a * b applies b first, then a
// (so parent * local gives a world rotation, and q * v rotates v).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }

  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;  // rotates v
  constexpr bool operator==(const Quat&) const = default;

  Quat inverse() const;
  Quat normalised() const;

  // Euler angles in degrees: roll z about forward first, then pitch x about
  // right, then yaw y about up (rotation = yaw * pitch * roll).
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // The Euler angles of this rotation, each in 0..360.
  Vec3 eulerAngles() const;

  static Quat angleAxis(float deg, Vec3 axis);
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up`
  // as possible; identity when `forward` is zero.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Shortest rotation carrying direction `from` onto `to`.
  static Quat fromToRotation(Vec3 from, Vec3 to);
};

float dot(const Quat& a, const Quat& b);
// Angle between two rotations in degrees (0..180).
float angle(const Quat& a, const Quat& b);
// Spherical interpolation; the clamped form limits t to 0..1.
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation of rotations, t clamped.
Quat lerp(const Quat& a, const Quat& b, float t);
// Turns `from` toward `to` by at most `maxDegrees`, never overshooting.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Linear RGBA colour, components nominally 0..1 (emission may go above 1).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
Color lerp(Color a, Color b, float t);  // clamped t

}  // namespace plat
