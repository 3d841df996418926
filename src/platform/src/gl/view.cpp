/*
 * Turns a camera and a target size into the matrices and clip distances for drawing, clamping
 * unusable settings first.
 */
#include "gl/view.h"

#include <algorithm>

#include "gl/gl_util.h"
#include "platform/camera.h"
#include "platform/scene_object.h"

namespace plat::gl {

View View::of(const Camera& camera, int width, int height) {
  View v;
  const Transform& t = camera.transform();
  v.position = t.position();
  v.rotation = t.rotation();
  v.width = std::max(1, width);
  // A minimised, zero-height target would otherwise make the aspect divide by zero.
  v.height = std::max(1, height);
  v.nearClip = std::max(camera.nearClip, 1e-3f);
  // Keeps the depth range from being empty: near 0.3 with far 0.1 gives far 0.6.
  v.farClip = std::max(camera.farClip, v.nearClip * 2);
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  v.view = viewMatrix(v.position, v.rotation);
  if (camera.orthographic) {
    const float hh = std::max(camera.orthographicSize, 1e-3f);
    v.projection = orthographic(hh * aspect, hh, v.nearClip, v.farClip);
    v.fog = false;
  } else {
    v.projection = perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f), aspect, v.nearClip, v.farClip);
  }
  v.viewProjection = v.projection * v.view;
  return v;
}

}  // namespace plat::gl
