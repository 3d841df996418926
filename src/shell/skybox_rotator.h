// Turns the scene's sky by raising the shared sky material's "_Rotation"
// (degrees about the vertical axis) on scaled time. The value is never
// wrapped; a scene without a sky material is left alone, silently.
#pragma once

#include "platform/reflect.h"

class SkyboxRotator : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SkyboxRotator)
  static void describe(plat::TypeBuilder<SkyboxRotator>& t);

  void onFrame() override;

  float rotationSpeed = 0.3f;  // added to "_Rotation" per second; negative turns back
};
