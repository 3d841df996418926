// A vehicle's central aim point, for whatever the scene binds to it.
#pragma once

#include "platform/math.h"
#include "platform/reflect.h"

class VehicleAimTarget : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleAimTarget)
  static void describe(plat::TypeBuilder<VehicleAimTarget>& t);

  // PONTO CENTRAL DE MIRA. Empty: the vehicle's own origin is the aim point.
  plat::Ref<plat::Transform> aimCenter;

  // World position of `aimCenter`, or of this object when it is empty.
  plat::Vec3 GetAimPosition() const;
};
