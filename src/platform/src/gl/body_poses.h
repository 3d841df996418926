// Drawing bodies between physics steps. A rigid body set to interpolate is
// drawn at its pose blended between the last two steps (RigidBody::
// renderPose), and so is everything below it that moves with it; the scene's
// transforms keep the pose of the last step.
#pragma once

#include <optional>
#include <unordered_map>

#include <glm/mat4x4.hpp>

namespace plat {
class SceneObject;
}

namespace plat::gl {

class BodyPoses {
 public:
  // Forgets the last frame's poses.
  void beginFrame() { corrections_.clear(); }
  // The world-space move from the last step's pose to the drawn one for
  // something on `o`, or null when its body (if any) is not interpolated.
  const glm::mat4* correctionFor(const SceneObject& o);

 private:
  // Per body object: the correction, or none.
  std::unordered_map<const SceneObject*, std::optional<glm::mat4>> corrections_;
};

}  // namespace plat::gl
