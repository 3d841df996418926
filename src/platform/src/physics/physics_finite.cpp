// The guard at the physics boundary: a step that drives a body to a
// non-finite pose or velocity (a huge mass, force or gravity overflows the
// float range) must not hand NaN or infinity on to the scene, where it would
// spread through parents, cameras and queries without a word. Nor may a
// finite but huge push throw a body out of the range the library can hold:
// past it the library silently drops the body from the simulation, frozen
// where it was.
#include <cmath>

#include "physics/physics_impl.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace plat::physics_detail {

namespace {

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool finite(const Pose& p) {
  return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
         std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) &&
         std::isfinite(p.rotation.w);
}

bool withinReach(const btVector3& v) {
  return std::abs(v.x()) <= kPhysicsReach && std::abs(v.y()) <= kPhysicsReach && std::abs(v.z()) <= kPhysicsReach;
}

bool withinReach(const Pose& p) {
  return std::abs(p.position.x) <= kPhysicsReach && std::abs(p.position.y) <= kPhysicsReach &&
         std::abs(p.position.z) <= kPhysicsReach;
}

}  // namespace

bool holdIfOutOfRange(Impl& impl, BodyRec& b) {
  if (!b.inWorld) return false;
  btRigidBody& rb = *b.rb;
  const btTransform& t = rb.getWorldTransform();
  const bool isFinite = finite(t.getOrigin()) && finite(t.getBasis()[0]) && finite(t.getBasis()[1]) &&
                        finite(t.getBasis()[2]) && finite(rb.getLinearVelocity()) && finite(rb.getAngularVelocity());
  // The library marks a body it dropped (its bounds overflowed) this way; we
  // never do.
  const bool dropped = rb.getActivationState() == DISABLE_SIMULATION;
  if (isFinite && !dropped && withinReach(t.getOrigin())) return false;
  if (!b.reportedOutOfRange) {
    b.reportedOutOfRange = true;
    if (!isFinite)
      log::error("Physics: " + b.comp->object().path() +
                 " left the range of finite numbers in a step; its body is held at its last finite pose, at rest");
    else
      log::error("Physics: " + b.comp->object().path() +
                 " was thrown beyond the physics world's reach (1e9 m, or too fast to bound in a step); its body is "
                 "held at its last pose within reach, at rest");
  }
  const Pose last = finite(b.curr) && withinReach(b.curr) ? b.curr : Pose{};
  if (dropped) impl.activateInWorld(b);
  impl.teleportBody(b, last);
  b.rb->setLinearVelocity(btVector3(0, 0, 0));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  b.rb->clearForces();
  return true;
}

}  // namespace plat::physics_detail
