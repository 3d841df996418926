#include "shell/mission_panel_toggle.h"

#include "platform/scene_object.h"

void MissionPanelToggle::describe(plat::TypeBuilder<MissionPanelToggle>& t) {
  t.field("missionPanel", &MissionPanelToggle::missionPanel)
      .method("ToggleMissionPanel", &MissionPanelToggle::ToggleMissionPanel);
}

void MissionPanelToggle::ToggleMissionPanel() {
  plat::SceneObject* panel = missionPanel.get();
  if (!panel) return;
  // Taken from the panel itself: a panel that starts hidden, or that another
  // button closed, must show at the next press, not after a second one.
  panelVisible = !panel->activeSelf();
  panel->setActive(panelVisible);
}

PLAT_COMPONENT(MissionPanelToggle)
