/*
 * Registers a light's settings as named fields and takes its direction from the transform's
 * forward axis, so turning the object turns the light.
 */
#include "platform/light.h"

#include "platform/scene_object.h"

namespace plat {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("lightType", &Light::lightType);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
  t.field("shadows", &Light::shadows);
}

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace plat

PLAT_COMPONENT(plat::Light)
