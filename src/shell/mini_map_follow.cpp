#include "shell/mini_map_follow.h"

#include "platform/scene_object.h"
#include "player/enter_vehicle.h"

void MiniMapFollow::describe(plat::TypeBuilder<MiniMapFollow>& t) {
  t.field("player", &MiniMapFollow::player).field("height", &MiniMapFollow::height);
}

plat::Transform* MiniMapFollow::GetCurrentTarget() const {
  if (plat::Transform* vehicle = EnterVehicle::currentVehicle.get()) return vehicle;
  return player.get();
}

void MiniMapFollow::onLateFrame() {
  const plat::Transform* target = GetCurrentTarget();
  if (!target) return;  // nothing to follow: stay put
  const plat::Vec3 p = target->position();
  // Pitch 90 looks straight down; the yaw carries the heading into the up axis.
  transform().setPositionAndRotation({p.x, p.y + height, p.z},
                                     plat::Quat::euler(90, target->eulerAngles().y, 0));
}

PLAT_COMPONENT(MiniMapFollow)
