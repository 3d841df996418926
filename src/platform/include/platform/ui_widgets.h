// The visible and interactive elements of the overlay user interface. Each
// sits on an object that carries a UiRect, which gives it its place; a panel
// is simply an object with a UiImage, switched on and off with setActive.
//
// Pointer-handling elements (UiButton, UiSlider, and any component that
// overrides a pointer moment) take presses on their rectangle; images and
// texts take them only with `raycastTarget`, and then hand them to the
// nearest object at or above them that handles pointers (see ui_system.h).
#pragma once

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui_rect.h"

namespace plat {

// A sprite (by asset name) or, without one, a plain rectangle in `color`.
class UiImage : public Component {
 public:
  PLAT_COMPONENT_BODY(UiImage)
  static void describe(TypeBuilder<UiImage>& t);

  std::string sprite;
  Color color = Color::white();
  bool preserveAspect = false;
  bool raycastTarget = true;

  // The share of the image shown, 0..1 (a stored value outside is read clamped).
  float fillAmount() const { return clamp01(fillAmount_); }
  void setFillAmount(float f) { fillAmount_ = clamp01(f); }

  // Where a sprite of `spriteSize` pixels is drawn, in the rectangle's local
  // coordinates: the whole rectangle, or with preserveAspect the largest
  // rectangle of the sprite's proportions inside it, placed by the pivot
  // (a centred pivot centres it). A zero sprite size fills the rectangle.
  Rect drawnRect(Vec2 spriteSize) const;

 private:
  float fillAmount_ = 1;
};

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class UiText : public Component {
 public:
  PLAT_COMPONENT_BODY(UiText)
  static void describe(TypeBuilder<UiText>& t);

  std::string text;
  float fontSize = 24;  // canvas units
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool raycastTarget = false;

  // The bottom-left corner, in the rectangle's local coordinates, of a block
  // of text measuring `blockSize` canvas units once aligned in the rectangle.
  Vec2 alignedOrigin(Vec2 blockSize) const;
};

// A push button. A click is a press and a release by the same pointer, both
// on the button while it is interactable: the release must land where a
// press would reach this button again (not outside it, not on an element
// lying over it). `onClick` runs inside the release.
class UiButton : public Component {
 public:
  PLAT_COMPONENT_BODY(UiButton)
  static void describe(TypeBuilder<UiButton>& t);

  enum class VisualState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  EventList onClick;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Held down by at least one pointer that pressed it while interactable.
  bool isPressed() const { return !pressedBy_.empty(); }
  // `hovered` comes from whoever draws (the model tracks no hover).
  VisualState visualState(bool hovered = false) const;
  Color currentColor(bool hovered = false) const;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override { pressedBy_.clear(); }

 private:
  std::vector<int> pressedBy_;  // pointer ids
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, always kept inside them (the two
// bounds may be given in either order). With wholeNumbers the value is
// rounded to the nearest integer before it is held inside the bounds (so
// fractional bounds still hold). `onValueChanged` runs whenever the value
// actually changes (setValue, a bound that pushes it, or a drag), after the
// change.
//
// The slider moves its optional fill and handle rectangles by their anchors
// along `direction`, and a press or drag sets the value from where the
// pointer lies along the handle's parent rectangle (else the fill's parent,
// else its own).
class UiSlider : public Component {
 public:
  PLAT_COMPONENT_BODY(UiSlider)
  static void describe(TypeBuilder<UiSlider>& t);

  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  EventList onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return constrain(value_); }
  // 0 at the minimum, 1 at the maximum (0 when the two are equal).
  float normalizedValue() const;

  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool whole);
  void setValue(float v);
  void setValueWithoutNotify(float v);
  void setNormalizedValue(float t);

  void onCreate() override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  float constrain(float v) const;
  void apply(float v, bool notify, float previous);
  void updateVisuals();
  void setFromPointer(const PointerEvent& e);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::TextAlignment,
                {{plat::TextAlignment::UpperLeft, "UpperLeft"},
                 {plat::TextAlignment::UpperCenter, "UpperCenter"},
                 {plat::TextAlignment::UpperRight, "UpperRight"},
                 {plat::TextAlignment::MiddleLeft, "MiddleLeft"},
                 {plat::TextAlignment::MiddleCenter, "MiddleCenter"},
                 {plat::TextAlignment::MiddleRight, "MiddleRight"},
                 {plat::TextAlignment::LowerLeft, "LowerLeft"},
                 {plat::TextAlignment::LowerCenter, "LowerCenter"},
                 {plat::TextAlignment::LowerRight, "LowerRight"}})

PLAT_ENUM_NAMES(plat::SliderDirection,
                {{plat::SliderDirection::LeftToRight, "LeftToRight"},
                 {plat::SliderDirection::RightToLeft, "RightToLeft"},
                 {plat::SliderDirection::BottomToTop, "BottomToTop"},
                 {plat::SliderDirection::TopToBottom, "TopToBottom"}})
