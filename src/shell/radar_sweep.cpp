/*
 * Spins its UI rectangle at rotationSpeed degrees per second, scaled by the frame time.
 */
#include "shell/radar_sweep.h"

#include "platform/scene_object.h"
#include "platform/world.h"

void RadarSweep::describe(plat::TypeBuilder<RadarSweep>& t) {
  t.field("rotationSpeed", &RadarSweep::rotationSpeed);
}

void RadarSweep::onCreate() { rectTransform = object().getComponent<plat::UiRect>()->ref<plat::UiRect>(); }

void RadarSweep::onFrame() {
  plat::Transform& t = rectTransform->transform();
  // About its own z: negative degrees turn clockwise on screen.
  const float degrees = -(rotationSpeed * static_cast<float>(world().deltaTime()));
  // The step multiplies the current rotation, so turns add up: at rotationSpeed 90 a 0.02 s frame
  // adds -1.8 degrees.
  t.setLocalRotation(t.localRotation() * plat::Quat::angleAxis(degrees, plat::Vec3::forward()));
}

PLAT_COMPONENT(RadarSweep)
