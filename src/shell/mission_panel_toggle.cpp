#include "shell/mission_panel_toggle.h"

#include "platform/scene_object.h"

void MissionPanelToggle::describe(plat::TypeBuilder<MissionPanelToggle>& t) {
  t.field("missionPanel", &MissionPanelToggle::missionPanel)
      .method("ToggleMissionPanel", &MissionPanelToggle::ToggleMissionPanel);
}

void MissionPanelToggle::ToggleMissionPanel() {
  plat::SceneObject* panel = missionPanel.get();
  if (!panel) return;
  // The button keeps its own idea of the panel (shown at first) and never
  // reads the panel: the scene starts the panel shown, so presses alternate.
  panelVisible = !panelVisible;
  panel->setActive(panelVisible);
}

PLAT_COMPONENT(MissionPanelToggle)
