/*
 * Turns pointer events into the shared fire flag, with a per-button flag so that disabling an
 * unheld button leaves the fire alone.
 */
#include "combat/shoot_button.h"

#include "platform/ui.h"

void ShootButton::describe(plat::TypeBuilder<ShootButton>&) {}

void ShootButton::onPointerDown(const plat::PointerEvent&) {
  shootPressed = true;
  holding = true;
}

void ShootButton::onPointerUp(const plat::PointerEvent&) {
  shootPressed = false;
  holding = false;
}

void ShootButton::onDisable() {
  if (!holding) return;
  holding = false;
  shootPressed = false;
}

PLAT_COMPONENT(ShootButton)
