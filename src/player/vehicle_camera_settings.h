// Per-vehicle chase-camera values, copied by the chase camera when the
// player enters the vehicle that carries them.
#pragma once

#include "platform/reflect.h"

class VehicleCameraSettings : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleCameraSettings)
  static void describe(plat::TypeBuilder<VehicleCameraSettings>& t) {
    t.field("distance", &VehicleCameraSettings::distance)
        .field("height", &VehicleCameraSettings::height)
        .field("smoothSpeed", &VehicleCameraSettings::smoothSpeed)
        .field("rotationSmoothSpeed", &VehicleCameraSettings::rotationSmoothSpeed);
  }

  float distance = 8;             // metres behind
  float height = 4;               // metres above
  float smoothSpeed = 10;         // per second
  float rotationSmoothSpeed = 5;  // per second
};
