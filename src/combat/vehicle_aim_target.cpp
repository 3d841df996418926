#include "combat/vehicle_aim_target.h"

void VehicleAimTarget::describe(plat::TypeBuilder<VehicleAimTarget>& t) {
  // A bound call has nowhere to put the position; binding it only evaluates it.
  t.field("aimCenter", &VehicleAimTarget::aimCenter)
      .method("GetAimPosition", [](VehicleAimTarget& a) { (void)a.GetAimPosition(); });
}

plat::Vec3 VehicleAimTarget::GetAimPosition() const {
  return aimCenter ? aimCenter->position() : transform().position();
}

PLAT_COMPONENT(VehicleAimTarget)
