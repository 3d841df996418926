// The on-screen fire button. Its press and release set and clear the
// process-wide `shootPressed`, which both main guns of the driven vehicle read
// alongside mouse button 0.
#pragma once

#include "platform/reflect.h"

class ShootButton : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ShootButton)
  static void describe(plat::TypeBuilder<ShootButton>& t);

  // Fire held on an on-screen button: true from a press on any fire button
  // until the release on it. With several buttons the last event wins.
  static inline bool shootPressed = false;

  void onPointerDown(const plat::PointerEvent& e) override;
  void onPointerUp(const plat::PointerEvent& e) override;
  // A button switched off while held never hears its release (hidden
  // elements get no pointer events), so it lets go of the fire itself;
  // otherwise the guns would go on firing with nobody touching the screen.
  void onDisable() override;

 private:
  bool holding = false;  // this button's press set the flag and no release came yet
};
