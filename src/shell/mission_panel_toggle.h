// The mission panel's button: each press flips the panel between hidden and
// shown, starting from shown.
#pragma once

#include "platform/reflect.h"

class MissionPanelToggle : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(MissionPanelToggle)
  static void describe(plat::TypeBuilder<MissionPanelToggle>& t);

  // Bound to buttons. With no panel set it does nothing.
  void ToggleMissionPanel();

  bool isPanelVisible() const { return panelVisible; }

 private:
  // PAINEL DE MISSAO
  plat::Ref<plat::SceneObject> missionPanel;
  bool panelVisible = true;  // what the next press inverts
};
