/*
 * Keeps a number within its bounds and shows it through the anchors of a fill and a handle
 * rectangle. The setters meet in apply, which constrains the value, updates the visuals and then
 * signals a change. Presses and drags become a fraction of the track's length and take the same
 * path through setNormalizedValue.
 */
#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/ui.h"

namespace plat {

namespace {

bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

// Returns a reference so that callers can assign to the chosen axis as well as read it.
float& along(Vec2& v, bool y) { return y ? v.y : v.x; }

}  // namespace

void UiSlider::describe(TypeBuilder<UiSlider>& t) {
  t.field("minValue", &UiSlider::minValue_);
  t.field("maxValue", &UiSlider::maxValue_);
  t.field("value", &UiSlider::value_);
  t.field("wholeNumbers", &UiSlider::wholeNumbers_);
  t.field("interactable", &UiSlider::interactable);
  t.field("direction", &UiSlider::direction);
  t.field("fillRect", &UiSlider::fillRect);
  t.field("handleRect", &UiSlider::handleRect);
  t.field("onValueChanged", &UiSlider::onValueChanged);
}

float UiSlider::constrain(float v) const {
  // The bounds may be reversed, while std::clamp needs them in order. normalizedValue keeps the
  // order of the fields, so with min 10 and max 0 a value of 10 maps to 0.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) return lo;
  // Rounded first, so that the bounds still hold with fractional bounds.
  if (wholeNumbers_) v = std::round(v);
  return std::clamp(v, lo, hi);
}

float UiSlider::normalizedValue() const {
  // Equal bounds would divide by zero below.
  if (minValue_ == maxValue_) return 0;
  return clamp01((value() - minValue_) / (maxValue_ - minValue_));
}

void UiSlider::apply(float v, bool notify, float previous) {
  value_ = constrain(v);
  updateVisuals();
  // Invoked last, so listeners find the new value and the anchors already in place.
  if (notify && value_ != previous) onValueChanged.invoke();
}

void UiSlider::setValue(float v) { apply(v, true, value()); }
void UiSlider::setValueWithoutNotify(float v) { apply(v, false, value()); }
void UiSlider::setNormalizedValue(float t) { setValue(lerpScalar(minValue_, maxValue_, t)); }

// A bound or rounding change keeps the value where it is if it still fits.
void UiSlider::setMinValue(float v) {
  // Read before the bound changes, as it is both the value to keep and the one to compare with: at
  // 3, raising the minimum from 0 to 5 under a maximum of 10 moves the value to 5 and notifies.
  const float previous = value();
  minValue_ = v;
  apply(previous, true, previous);
}

void UiSlider::setMaxValue(float v) {
  const float previous = value();
  maxValue_ = v;
  apply(previous, true, previous);
}

void UiSlider::setWholeNumbers(bool whole) {
  const float previous = value();
  wholeNumbers_ = whole;
  apply(previous, true, previous);
}

void UiSlider::onCreate() {
  // Fields come from the scene file in any order; settle them quietly.
  value_ = constrain(value_);
  updateVisuals();
}

void UiSlider::updateVisuals() {
  const bool y = vertical(direction);
  const bool back = reversed(direction);
  const float t = normalizedValue();
  if (UiRect* fill = fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (back)
      along(lo, y) = 1 - t;
    else
      along(hi, y) = t;
    fill->setAnchors(lo, hi);
  }
  if (UiRect* handle = handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // Both anchors meet along the axis, so the handle's length there is its own sizeDelta, while
    // it stretches with its parent across the other axis.
    along(lo, y) = along(hi, y) = back ? 1 - t : t;
    handle->setAnchors(lo, hi);
  }
}

void UiSlider::setFromPointer(const PointerEvent& e) {
  if (!interactable) return;
  const UiRect* track = nullptr;
  // The parent is measured because the handle and fill themselves move with the value. The
  // slider's own rectangle is the last resort.
  if (UiRect* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (UiRect* f = fillRect.get()) track = f->parentRect();
  if (!track) track = object().getComponent<UiRect>();
  if (!track) return;
  Vec2 local;
  if (!screenPointToLocalPointInRectangle(*track, e.position, local)) return;
  const bool y = vertical(direction);
  Rect r = track->rect();
  Vec2 min = r.min(), size = r.size();
  if (!(along(size, y) > 0)) return;
  // On a track from -50 to 50, a local 25 gives 0.75, and 0.25 when reversed. Points beyond the
  // ends clamp to them.
  float t = clamp01((along(local, y) - along(min, y)) / along(size, y));
  if (reversed(direction)) t = 1 - t;
  setNormalizedValue(t);
}

void UiSlider::onPointerDown(const PointerEvent& e) { setFromPointer(e); }
void UiSlider::onDrag(const PointerEvent& e) { setFromPointer(e); }

PLAT_COMPONENT(UiSlider)

}  // namespace plat
