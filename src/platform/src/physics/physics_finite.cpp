// The guard at the physics boundary: a step that drives a body to a
// non-finite pose or velocity (a huge mass, force or gravity overflows the
// float range) must not hand NaN or infinity on to the scene, where it would
// spread through parents, cameras and queries without a word.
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

}  // namespace

bool holdIfNotFinite(Impl& impl, BodyRec& b) {
  if (!b.inWorld) return false;
  const btRigidBody& rb = *b.rb;
  const btTransform& t = rb.getWorldTransform();
  if (finite(t.getOrigin()) && finite(t.getBasis()[0]) && finite(t.getBasis()[1]) && finite(t.getBasis()[2]) &&
      finite(rb.getLinearVelocity()) && finite(rb.getAngularVelocity()))
    return false;
  if (!b.reportedNotFinite) {
    b.reportedNotFinite = true;
    log::error("Physics: " + b.comp->object().path() +
               " left the range of finite numbers in a step; its body is held at its last finite pose, at rest");
  }
  const Pose last = finite(b.curr) ? b.curr : Pose{};
  impl.teleportBody(b, last);
  b.rb->setLinearVelocity(btVector3(0, 0, 0));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  b.rb->clearForces();
  return true;
}

}  // namespace plat::physics_detail
