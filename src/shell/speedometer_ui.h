// The speedometer: a needle turning between two angles and a whole-number
// text, in km/h. It measures the speed of one vehicle root chosen in the scene file
// (`carRoot`, fixed: it does not follow the current vehicle) from its
// displacement over each physics step, and smooths the shown value every frame.
// At time scale 0 no step runs and the frame time is 0, so it stands still.
#pragma once

#include "platform/reflect.h"
#include "platform/ui_rect.h"
#include "platform/ui_widgets.h"

class SpeedometerUI : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SpeedometerUI)
  static void describe(plat::TypeBuilder<SpeedometerUI>& t);

  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  // Draws `speedKmh` on the text and the needle.
  void UpdateVisuals(float speedKmh);

  // Vehicle
  plat::Ref<plat::Transform> carRoot;
  // UI. The needle turns about its local z axis; its rest direction at 0
  // degrees is the image's own.
  plat::Ref<plat::UiRect> needle;
  plat::Ref<plat::UiText> speedText;
  // Settings
  float maxSpeedKmh = 240;     // end of the scale and cap of a measurement
  float angleAtZero = 130;     // degrees, counter-clockwise on screen
  float angleAtMaximum = -130;  // degrees at maxSpeedKmh
  float smoothTime = 0.25f;    // seconds

  plat::Vec3 previousPosition;  // carRoot's world position at the last measurement
  float measuredSpeed = 0;      // km/h over the last physics step, 0..maxSpeedKmh
  float displayedSpeed = 0;     // km/h, smoothed
  float smoothingVelocity = 0;  // kept by the smoothing between frames
};
