#include "gl/body_poses.h"

#include "gl/gl_util.h"
#include "platform/physics_body.h"
#include "platform/scene_object.h"

namespace plat::gl {

const glm::mat4* BodyPoses::correctionFor(const SceneObject& o) {
  // The nearest body at or above the object carries it.
  const RigidBody* body = nullptr;
  for (const Transform* t = &o.transform(); t && !body; t = t->parent()) body = t->object().getComponent<RigidBody>();
  if (!body) return nullptr;
  auto [it, fresh] = corrections_.try_emplace(&body->object());
  if (fresh && body->interpolation() == Interpolation::Interpolate && body->isSimulated() &&
      body->isActiveAndEnabled()) {
    const Transform& t = body->transform();
    const Pose drawn = body->renderPose();
    // From the transform's pose to the drawn one: undo the one, apply the other.
    const glm::mat4 fromStep = viewMatrix(t.position(), t.rotation());  // the inverse of the rigid pose
    it->second = modelMatrix(drawn.position, drawn.rotation, Vec3::one()) * fromStep;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace plat::gl
