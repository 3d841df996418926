// Turns its object, late in every frame, so that its forward axis points from
// the active camera toward it, with world up: a world-space panel carrying it
// faces the camera. With no usable camera, or a camera at the object's own
// position, the rotation is left as it is.
#pragma once

#include "platform/camera.h"
#include "platform/reflect.h"

class EnemyHealthBillboard : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EnemyHealthBillboard)
  static void describe(plat::TypeBuilder<EnemyHealthBillboard>& t);

  void onLateFrame() override;

 private:
  // The main camera when it is active and enabled, else the first active and
  // enabled camera, else none. Chosen anew every late frame.
  plat::Camera* FindActiveCamera() const;

  plat::Ref<plat::Camera> activeCamera;  // this late frame's choice
};
