// On-screen drag joystick. While a pointer presses and drags on the element,
// the knob follows it inside a circle of `handleLimit` around the base's
// pivot, and `input` holds the knob offset in the unit disc; on release both
// return to the centre. No dead zone: each reader applies its own threshold.
#pragma once

#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class MobileJoystick : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(MobileJoystick)
  static void describe(plat::TypeBuilder<MobileJoystick>& t);

  void onPointerDown(const plat::PointerEvent& e) override { OnPointerDown(e); }
  void onDrag(const plat::PointerEvent& e) override { OnDrag(e); }
  void onPointerUp(const plat::PointerEvent& e) override { OnPointerUp(e); }

  void OnPointerDown(const plat::PointerEvent& e);
  void OnDrag(const plat::PointerEvent& e);
  void OnPointerUp(const plat::PointerEvent& e);

  plat::Ref<plat::UiRect> background;  // touch points are measured in its local space
  plat::Ref<plat::UiRect> handle;      // the knob
  plat::Vec2 input;                    // each component in -1..1, length at most 1
  float handleLimit = 80;              // knob travel radius, in the base's local units
};
