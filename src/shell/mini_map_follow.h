// The minimap camera's placement: late in every frame, `height` metres above
// the player (the current vehicle while driving, else the walking player),
// looking straight down with its up axis along the followed object's heading,
// so that the followed object's forward is up on the minimap.
#pragma once

#include "platform/reflect.h"

class MiniMapFollow : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(MiniMapFollow)
  static void describe(plat::TypeBuilder<MiniMapFollow>& t);

  void onLateFrame() override;

 private:
  // The current vehicle if there is one, else `player` (possibly empty).
  plat::Transform* GetCurrentTarget() const;

  // Player: the walking player, followed on foot
  plat::Ref<plat::Transform> player;
  // Camera
  float height = 30;  // metres above the followed object's own position
};
