/*
 * Turns pointer positions into a knob offset and the `input` value that other components poll. A
 * press is handled as a drag, so the stick reacts at the first touch, before the pointer moves.
 */
#include "player/mobile_joystick.h"

void MobileJoystick::describe(plat::TypeBuilder<MobileJoystick>& t) {
  t.field("background", &MobileJoystick::background)
      .field("handle", &MobileJoystick::handle)
      .field("input", &MobileJoystick::input)
      .field("handleLimit", &MobileJoystick::handleLimit);
}

void MobileJoystick::OnPointerDown(const plat::PointerEvent& e) { OnDrag(e); }

void MobileJoystick::OnDrag(const plat::PointerEvent& e) {
  // A failed conversion leaves the point at the centre.
  plat::Vec2 point;
  if (background) plat::screenPointToLocalPointInRectangle(*background, e.position, point);
  // Keeps the direction and shortens the length: with limit 80, (120, 160) becomes (48, 64), hence
  // input (0.6, 0.8).
  if (point.sqrLength() > handleLimit * handleLimit) point = point / point.length() * handleLimit;
  if (handle) handle->setAnchoredPosition(point);
  input = plat::Vec2(point.x / handleLimit, point.y / handleLimit);
}

void MobileJoystick::OnPointerUp(const plat::PointerEvent&) {
  input = plat::Vec2(0, 0);
  if (handle) handle->setAnchoredPosition(plat::Vec2(0, 0));
}

PLAT_COMPONENT(MobileJoystick)
