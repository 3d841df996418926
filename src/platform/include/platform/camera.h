// Cameras: where the scene is seen from, and the conversions between world
// points and the screen.
//
// A camera looks along its object's +Z with +Y up and +X to the right (the
// world's left-handed frame). Screen points are in pixels from the bottom-left
// corner, viewport points in 0..1 from the same corner; the z of either is the
// distance in metres in front of the camera along its forward axis. The
// screen is the RenderWorld's screen size (1280×720 without a RenderWorld);
// a camera that draws into a render image uses the same size for its
// conversions.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace plat {

class World;

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
 public:
  PLAT_COMPONENT_BODY(Camera)
  static void describe(TypeBuilder<Camera>& t);

  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees (perspective)
  float nearClip = 0.3f;   // metres
  float farClip = 1000;
  // Cameras draw in ascending depth; a higher one draws over a lower one.
  float depth = 0;
  CameraClear clearMode = CameraClear::Skybox;
  Color clearColor{0.19f, 0.30f, 0.47f, 0};
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in metres (orthographic)
  // Name of the render image this camera draws into; empty: the screen.
  std::string targetImage;

  // The first active-and-enabled camera, in allCameras order, whose object
  // carries the tag "MainCamera"; null when there is none.
  static Camera* main(const World& world);
  // Every active-and-enabled camera, in creation order.
  static std::vector<Camera*> allCameras(const World& world);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The z of the argument is the distance in front of the camera.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
  };
  // From the near plane through the point, into the scene.
  Ray viewportPointToRay(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 screen) const;

  // A world point in the camera's own frame (scale of the object ignored).
  Vec3 worldToCameraPoint(Vec3 world) const;
  Vec3 cameraToWorldPoint(Vec3 local) const;
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::CameraClear, {{plat::CameraClear::Skybox, "Skybox"},
                                    {plat::CameraClear::SolidColor, "SolidColor"},
                                    {plat::CameraClear::DepthOnly, "DepthOnly"}})
