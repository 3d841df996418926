// Turns the sun's object steadily about its own X axis, on scaled time, so
// the light sweeps across the map during play and holds still in menus and
// pause. The angle is never limited: the sun keeps circling.
#pragma once

#include "platform/reflect.h"

class SunMover : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SunMover)
  static void describe(plat::TypeBuilder<SunMover>& t);

  void onFrame() override;

  float speed = 2;  // degrees per second about the object's own X axis; negative turns back
};
