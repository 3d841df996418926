// The radar's sweep image: turns clockwise on screen on scaled time, so it
// stands still while the game is paused.
#pragma once

#include "platform/reflect.h"
#include "platform/ui_rect.h"

class RadarSweep : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(RadarSweep)
  static void describe(plat::TypeBuilder<RadarSweep>& t);

  void onCreate() override;
  void onFrame() override;

 private:
  float rotationSpeed = 120;  // degrees per second
  plat::Ref<plat::UiRect> rectTransform;  // its own; the object must be a UI element
};
