// One camera's view of the scene for one drawing pass.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math.h"

namespace plat {
class Camera;
}

namespace plat::gl {

struct View {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  Vec3 position;
  Quat rotation;
  float nearClip = 0.3f, farClip = 1000;
  int width = 1, height = 1;  // pixels of the target drawn into
  bool fog = true;            // distance fog (off for orthographic views)

  static View of(const Camera& camera, int width, int height);
  Vec3 forward() const { return rotation * Vec3::forward(); }
  Vec3 right() const { return rotation * Vec3::right(); }
  Vec3 up() const { return rotation * Vec3::up(); }
};

}  // namespace plat::gl
