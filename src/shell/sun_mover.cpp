#include "shell/sun_mover.h"

#include "platform/world.h"

void SunMover::describe(plat::TypeBuilder<SunMover>& t) { t.field("speed", &SunMover::speed); }

void SunMover::onFrame() {
  float step = speed * static_cast<float>(world().deltaTime());
  // Composed on the right: a turn about the sun's own X axis, whatever its heading.
  transform().rotateLocal(plat::Quat::euler(step, 0, 0));
}

PLAT_COMPONENT(SunMover)
