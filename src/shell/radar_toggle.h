// The radar's show-and-hide button: flips the radar root's own switch.
#pragma once

#include "platform/reflect.h"

class RadarToggle : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(RadarToggle)
  static void describe(plat::TypeBuilder<RadarToggle>& t);

  // Bound to a button. With no root set it does nothing.
  void ToggleRadar();

 private:
  // RADAR
  plat::Ref<plat::SceneObject> radarRoot;
};
