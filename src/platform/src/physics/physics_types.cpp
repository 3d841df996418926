// Helpers of the physics value types.
#include "platform/physics_types.h"

#include "platform/physics_body.h"
#include "platform/physics_colliders.h"

namespace plat {

bool Bounds::contains(Vec3 p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Transform* RaycastHit::transform() const {
  if (rigidBody) return &rigidBody->transform();
  return collider ? &collider->transform() : nullptr;
}

// The body wins over the collider, so a contact with a child collider reports the object that
// carries the RigidBody. With no body, otherCollider is dereferenced and must not be null.
SceneObject& Contact::otherObject() const {
  return otherRigidBody ? otherRigidBody->object() : otherCollider->object();
}

}  // namespace plat
