/*
 * Turns pointer presses into onClick and picks the colour for the button's state. onPointerDown
 * notes the pointer's id in pressedBy_, and onPointerUp removes it and decides whether the release
 * counts as a click.
 */
#include <algorithm>

#include "platform/ui.h"

namespace plat {

void UiButton::describe(TypeBuilder<UiButton>& t) {
  t.field("interactable", &UiButton::interactable);
  t.field("onClick", &UiButton::onClick);
  t.field("normalColor", &UiButton::normalColor);
  t.field("highlightedColor", &UiButton::highlightedColor);
  t.field("pressedColor", &UiButton::pressedColor);
  t.field("disabledColor", &UiButton::disabledColor);
}

UiButton::VisualState UiButton::visualState(bool hovered) const {
  // The order of the tests is a ranking: disabled hides pressed, and pressed hides highlighted.
  if (!interactable) return VisualState::Disabled;
  if (isPressed()) return VisualState::Pressed;
  return hovered ? VisualState::Highlighted : VisualState::Normal;
}

Color UiButton::currentColor(bool hovered) const {
  switch (visualState(hovered)) {
    case VisualState::Disabled: return disabledColor;
    case VisualState::Pressed: return pressedColor;
    case VisualState::Highlighted: return highlightedColor;
    case VisualState::Normal: break;
  }
  return normalColor;
}

void UiButton::onPointerDown(const PointerEvent& e) {
  if (!interactable) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
    pressedBy_.push_back(e.pointerId);
}

void UiButton::onPointerUp(const PointerEvent& e) {
  auto it = std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId);
  // A release whose press was not noted, such as one begun while the button was not interactable,
  // is no click.
  if (it == pressedBy_.end()) return;
  // The id goes even if the button was disabled or the pointer slid off meanwhile; only the click
  // depends on those.
  pressedBy_.erase(it);
  if (interactable && e.hoveredTarget == &object()) onClick.invoke();
}

PLAT_COMPONENT(UiButton)

}  // namespace plat
