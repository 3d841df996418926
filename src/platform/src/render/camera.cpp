/*
 * Converts points between world, camera, viewport and screen space, builds picking rays and finds
 * a world's active cameras. A world point is turned into the camera's axes, divided by its depth
 * if the view is perspective, mapped so that 0 to 1 spans the view, then multiplied by the pixel
 * size. The reverse functions undo these steps in the opposite order. Throughout, z carries the
 * distance along the camera's local z axis.
 */
#include "platform/camera.h"

#include <cmath>

#include "platform/render_world.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace plat {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("depth", &Camera::depth);
  t.field("clearMode", &Camera::clearMode);
  t.field("clearColor", &Camera::clearColor);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("targetImage", &Camera::targetImage);
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> out;
  for (Camera* c : world.findAll<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

// If several active cameras carry the tag, the first in findAll order wins. The result is null if
// there is none, so callers must check.
Camera* Camera::main(const World& world) {
  for (Camera* c : world.findAll<Camera>())
    if (c->isActiveAndEnabled() && c->object().compareTag(kMainCameraTag)) return c;
  return nullptr;
}

int Camera::pixelWidth() const {
  // Without a RenderWorld the default size applies, so projection still works in a world that has
  // no rendering installed.
  RenderWorld* rw = RenderWorld::of(world());
  return rw ? rw->screenWidth() : RenderWorld::kDefaultScreenWidth;
}

int Camera::pixelHeight() const {
  RenderWorld* rw = RenderWorld::of(world());
  return rw ? rw->screenHeight() : RenderWorld::kDefaultScreenHeight;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec3 Camera::worldToCameraPoint(Vec3 p) const {
  const Transform& t = transform();
  // Only position and rotation take part. The transform's scale is left out, here and in the
  // inverse, so camera-space distances stay in world units.
  return t.rotation().inverse() * (p - t.position());
}

Vec3 Camera::cameraToWorldPoint(Vec3 local) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

namespace {
// Half the view's height and width: at unit distance for a perspective
// camera, in metres for an orthographic one.
struct HalfExtent {
  float w, h;
};
HalfExtent halfExtent(const Camera& c) {
  // The field of view is the full vertical angle, hence the half. At 90 degrees and an aspect of
  // 2, h is tan(45) = 1 and w is 2.
  float h = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * kDegToRad);
  return {h * c.aspect(), h};
}
}  // namespace

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 local = worldToCameraPoint(world);
  HalfExtent e = halfExtent(*this);
  float scale = 1;
  if (!orthographic) {
    // A point in the camera's own plane has no projection; keep it finite.
    constexpr float kTiny = 1e-6f;
    float z = std::fabs(local.z) < kTiny ? (local.z < 0 ? -kTiny : kTiny) : local.z;
    scale = 1 / z;
  }
  // With w = 2 and h = 1, the perspective camera-space point (1, 1, 2) has scale 0.5 and lands at
  // (0.625, 0.75). The returned z is the unadjusted depth. A point behind the camera can still
  // fall between 0 and 1, so callers need to test the sign of z.
  return {0.5f + 0.5f * local.x * scale / e.w, 0.5f + 0.5f * local.y * scale / e.h, local.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  HalfExtent e = halfExtent(*this);
  // Undoes the division by depth. At depth 0 in a perspective view, every viewport point collapses
  // onto the camera's position.
  float scale = orthographic ? 1 : v.z;
  Vec3 local{(v.x - 0.5f) * 2 * e.w * scale, (v.y - 0.5f) * 2 * e.h * scale, v.z};
  return cameraToWorldPoint(local);
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  return viewportToWorldPoint(
      {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Camera::Ray Camera::viewportPointToRay(Vec2 v) const {
  // The ray starts on the near plane, not at the camera. Perspective rays fan out, so their
  // direction comes from a second point one unit deeper; orthographic rays all run parallel to
  // forward.
  Vec3 origin = viewportToWorldPoint({v.x, v.y, nearClip});
  Vec3 dir = orthographic ? transform().forward()
                          : (viewportToWorldPoint({v.x, v.y, nearClip + 1}) - origin).normalised();
  return {origin, dir};
}

Camera::Ray Camera::screenPointToRay(Vec2 s) const {
  return viewportPointToRay({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight())});
}

}  // namespace plat

PLAT_COMPONENT(plat::Camera)
