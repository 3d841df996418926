// Plain value types of the physics layer: poses, bounds, query hits, contact
// reports, wheel contacts and the small enumerations shared by its components.
//
// Units: metres, seconds, kilograms; angular velocities in radians per second
// about world axes; angles in degrees unless a name says otherwise.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace plat {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// Layers are the scene objects' layers, 0..31; a mask has one bit a layer.
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t layerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

// Whether a query sees trigger volumes: as the physics world's global setting
// says (PhysicsWorld::queriesHitTriggers), never, or always.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

// How RigidBody::addForce reads its vector.
//   Force           newtons, acting over the coming step (Δv = F/m · dt)
//   Acceleration    m/s², acting over the coming step, mass ignored (Δv = a · dt)
//   Impulse         newton-seconds, applied to the velocity at once (Δv = J/m)
//   VelocityChange  m/s, added to the velocity at once, mass ignored
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct Pose {
  Vec3 position;
  Quat rotation;
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size along each axis
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(Vec3 p) const;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // the surface normal at the hit, facing the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the body the collider belongs to, or null
  // The transform of the hit collider's rigid body when it has one, else the
  // collider's own transform.
  Transform* transform() const;
};

// One contact that began in the last physics step, as seen from one side.
struct Contact {
  Collider* thisCollider = nullptr;   // the receiving side's collider
  Collider* otherCollider = nullptr;
  RigidBody* otherRigidBody = nullptr;  // the other collider's body, or null
  Vec3 point;   // world point midway between the two surfaces
  Vec3 normal;  // unit, pointing from the other collider toward this one
  // The object that carries the other party's rigid body, or else the object
  // of the other collider.
  SceneObject& otherObject() const;
};

// Where the last CharacterController::move touched something.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

// The ground contact of a simulated wheel in the last physics step.
struct WheelHit {
  Vec3 point;           // on the ground
  Vec3 normal;          // the ground's surface normal
  Vec3 forwardDir;      // rolling direction on the ground plane (steering included)
  Vec3 sidewaysDir;     // to the wheel's right on the ground plane
  float force = 0;      // suspension force along the body's up, newtons
  float forwardSlip = 0;   // speed of the contact point along forwardDir, m/s
  float sidewaysSlip = 0;  // speed of the contact point along sidewaysDir, m/s
  Collider* collider = nullptr;  // the ground's collider
};

namespace physics_detail {
class Impl;
struct BodyRec;
struct ColliderRec;
struct ShapeBuild;
struct WheelState;
}  // namespace physics_detail

}  // namespace plat
