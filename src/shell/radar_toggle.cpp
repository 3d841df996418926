#include "shell/radar_toggle.h"

#include "platform/scene_object.h"

void RadarToggle::describe(plat::TypeBuilder<RadarToggle>& t) {
  t.field("radarRoot", &RadarToggle::radarRoot).method("ToggleRadar", &RadarToggle::ToggleRadar);
}

void RadarToggle::ToggleRadar() {
  plat::SceneObject* root = radarRoot.get();
  if (!root) return;
  // Its own switch, not whether its parents let it show.
  root->setActive(!root->activeSelf());
}

PLAT_COMPONENT(RadarToggle)
