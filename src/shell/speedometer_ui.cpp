/*
 * Works on two clocks that share measuredSpeed: the physics step turns the vehicle's displacement
 * into a capped speed, and the frame eases displayedSpeed towards it and draws the result. The
 * first frame stores the starting position, so that the first measurement is not taken from the
 * origin.
 */
#include "shell/speedometer_ui.h"

#include <cmath>

#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "shell/hud_numbers.h"

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
}

void SpeedometerUI::describe(plat::TypeBuilder<SpeedometerUI>& t) {
  t.field("carRoot", &SpeedometerUI::carRoot)
      .field("needle", &SpeedometerUI::needle)
      .field("speedText", &SpeedometerUI::speedText)
      .field("maxSpeedKmh", &SpeedometerUI::maxSpeedKmh)
      .field("angleAtZero", &SpeedometerUI::angleAtZero)
      .field("angleAtMaximum", &SpeedometerUI::angleAtMaximum)
      .field("smoothTime", &SpeedometerUI::smoothTime);
}

void SpeedometerUI::onFirstFrame() {
  if (carRoot) previousPosition = carRoot->position();
  UpdateVisuals(0);
}

void SpeedometerUI::onPhysicsStep() {
  plat::Transform* root = carRoot.get();
  if (!root) return;
  const plat::Vec3 position = root->position();
  // Straight-line distance: vertical motion counts as much as horizontal.
  // A teleport (respawn, fall reset) reads as one very fast step, capped below.
  measuredSpeed = plat::distance(position, previousPosition) /
                  static_cast<float>(world().fixedDeltaTime()) * kKmhPerMetrePerSecond;
  // Stored before the checks below, so a step whose speed is thrown away still moves the starting
  // point of the next one.
  previousPosition = position;
  // NaN would fail both comparisons below, pass the cap and then stay in the smoothed value.
  if (!std::isfinite(measuredSpeed)) measuredSpeed = 0;  // e.g. a step of length 0
  if (measuredSpeed < 0) {
    measuredSpeed = 0;
  } else if (measuredSpeed > maxSpeedKmh) {
    measuredSpeed = maxSpeedKmh;
  }
}

void SpeedometerUI::onFrame() {
  displayedSpeed = plat::smoothDampScalar(displayedSpeed, measuredSpeed, smoothingVelocity, smoothTime,
                                          static_cast<float>(world().deltaTime()));
  UpdateVisuals(displayedSpeed);
}

void SpeedometerUI::UpdateVisuals(float speedKmh) {
  if (speedText) speedText->text = hud::nearestEvenText(speedKmh);
  if (plat::UiRect* n = needle.get()) {
    // With the default settings 60 km/h gives t = 0.25 and an angle of 130 - 260 * 0.25 = 65
    // degrees. A scale of 0 rests the needle at angleAtZero instead of dividing by zero.
    const float t = maxSpeedKmh == 0 ? 0.0f : plat::clamp01(speedKmh / maxSpeedKmh);
    n->setRotation(angleAtZero + (angleAtMaximum - angleAtZero) * t);
  }
}

PLAT_COMPONENT(SpeedometerUI)
