// Lights. A directional light shines along its object's forward (+Z); a spot
// light from its position along its forward within spotAngle; a point light
// in every direction. Lights added at run time (addComponent<Light>()) take
// part from the next drawn frame on, like lights of the scene file.
#pragma once

#include "platform/reflect.h"

namespace plat {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  PLAT_COMPONENT_BODY(Light)
  static void describe(TypeBuilder<Light>& t);

  // Named lightType, not type: "type" names the component in scene files.
  LightType lightType = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // metres (point and spot)
  float spotAngle = 30;  // full cone angle in degrees (spot)
  LightShadows shadows = LightShadows::None;

  // Lit this frame: active and enabled.
  bool isLit() const { return isActiveAndEnabled(); }
  // World-space direction the light travels (its forward).
  Vec3 direction() const;
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::LightType, {{plat::LightType::Directional, "Directional"},
                                  {plat::LightType::Point, "Point"},
                                  {plat::LightType::Spot, "Spot"}})
PLAT_ENUM_NAMES(plat::LightShadows, {{plat::LightShadows::None, "None"},
                                     {plat::LightShadows::Hard, "Hard"},
                                     {plat::LightShadows::Soft, "Soft"}})
