// Buttons, sliders, images and texts: clicks, value clamping, drags along a
// slider, aspect-preserving images, text alignment and scene-file fields.
#include <string>
#include <vector>

#include "platform/scene_file.h"
#include "platform/ui.h"
#include "platform/ui_test_scene.h"

using namespace plat;
using vctest::expectNear;

namespace {

// Checks how buttons, sliders, images and texts turn input and settings into results, using a
// canvas on a screen whose centre is (640, 360). Button and slider tests mostly send presses
// through the UiSystem and count listener calls, so they cover routing, capture and the widget's
// own rules together. Image and text tests call the layout functions directly and compare
// rectangles measured from the pivot. The last test loads everything from scene text and checks
// the fields and the values derived from them.
constexpr Vec2 kCentre{640, 360};

// The button covers (540, 310) to (740, 410). UiButton is the handler, and the listener added in
// SetUp counts completed clicks.
class UiButtonTest : public vctest::UiFixture {
 protected:
  SceneObject* canvas = nullptr;
  UiButton* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    UiFixture::SetUp();
    canvas = &makeCanvas("UI").object();
    SceneObject& o = makeCentred("Button", *canvas, {0, 0}, {200, 100}).object();
    o.addComponent<UiImage>();
    button = &o.addComponent<UiButton>();
    button->onClick.addListener([this] { ++clicks; });
  }
  // Sends no drag in between, so the release alone has to tell the button where the pointer ended.
  void press(Vec2 down, Vec2 up) {
    ui.pointerDown(down);
    ui.pointerUp(up);
  }
};

// The inside point is (730, 400), near a corner; the outside point (790, 360) is 50 pixels past
// the right edge. The button keeps the pointer after a press, so it receives the outside release
// too and has to reject it by what lies under the pointer.
TEST_F(UiButtonTest, ClickNeedsPressAndReleaseBothOnTheButton) {
  const Vec2 inside = kCentre + Vec2{90, 40}, outside = kCentre + Vec2{150, 0};
  const struct {
    const char* what;
    Vec2 down, up;
    int clicks;
  } cases[] = {
      {"down and up inside", kCentre, inside, 1},
      {"released outside", kCentre, outside, 0},
      {"pressed outside", outside, kCentre, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The listener's counter is shared by all rows and has to start from zero in each.
    clicks = 0;
    press(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
  }

  // Leaving and coming back before the release still clicks.
  clicks = 0;
  // Only the two ends of the gesture matter. The drag outside does not cancel the press for good.
  ui.pointerDown(kCentre);
  ui.pointerDrag(outside);
  ui.pointerDrag(inside);
  ui.pointerUp(inside);
  EXPECT_EQ(clicks, 1);
}

// Each of the first three gestures breaks the condition at the press, the release or both. The
// last one shows that none of them leaves the button stuck.
TEST_F(UiButtonTest, ClickNeedsTheButtonInteractableAtPressAndRelease) {
  button->interactable = false;
  press(kCentre, kCentre);
  EXPECT_EQ(clicks, 0);

  ui.pointerDown(kCentre);
  button->interactable = true;
  ui.pointerUp(kCentre);
  EXPECT_EQ(clicks, 0) << "pressed while not interactable";

  ui.pointerDown(kCentre);
  button->interactable = false;
  ui.pointerUp(kCentre);
  EXPECT_EQ(clicks, 0) << "released while not interactable";

  button->interactable = true;
  press(kCentre, kCentre);
  EXPECT_EQ(clicks, 1);
}

// The popup covers 615 to 665 on x. At release it is the topmost element and has no handler above
// it, so the hovered target is no longer the button although the button still holds the pointer.
TEST_F(UiButtonTest, ElementShownOverTheButtonBeforeReleaseCancelsTheClick) {
  SceneObject& popup = makeCentred("Popup", *canvas, {0, 0}, {50, 50}).object();
  popup.addComponent<UiImage>();
  popup.setActive(false);

  ui.pointerDown(kCentre);
  popup.setActive(true);
  ui.pointerUp(kCentre);
  EXPECT_EQ(clicks, 0);
  // Beside the popup the button is still reachable.
  press(kCentre + Vec2{80, 0}, kCentre + Vec2{80, 0});
  EXPECT_EQ(clicks, 1);
}

// The label has no handler of its own, so the search climbs to its parent. This holds for press
// and release alike, and the button sees itself as the target both times.
TEST_F(UiButtonTest, LabelThatTakesPressesHandsThemToTheButton) {
  UiText& label = makeCentred("Label", button->object(), {0, 0}, {180, 80}).object().addComponent<UiText>();
  label.text = "OK";
  label.raycastTarget = true;
  press(kCentre, kCentre + Vec2{10, 0});
  EXPECT_EQ(clicks, 1);
}

// Press and release both happen within one frame, so the count is already up when frame() returns.
// A click by path obeys `interactable` like any other press.
TEST_F(UiButtonTest, ClickByPathRunsTheListenersInsideTheFrame) {
  frame(InputFrame{}.add(InputEvent::click("UI/Button")));
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  frame(InputFrame{}.add(InputEvent::click("UI/Button")));
  EXPECT_EQ(clicks, 1);
}

// The flag passed to currentColor says whether the pointer is over the button. It leads to the
// highlight color in the normal state and is overruled when the button is disabled.
TEST_F(UiButtonTest, VisualStateFollowsPressAndInteractable) {
  EXPECT_EQ(button->visualState(), UiButton::VisualState::Normal);
  EXPECT_EQ(button->currentColor(true), button->highlightedColor);
  ui.pointerDown(kCentre);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->currentColor(), button->pressedColor);
  // Released far outside the button: no click follows, but capture still delivers the release, so
  // the pressed look ends.
  ui.pointerUp(kCentre + Vec2{500, 0});
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(button->currentColor(), button->normalColor);
  button->interactable = false;
  EXPECT_EQ(button->currentColor(true), button->disabledColor);

  // Hiding a held button forgets the press.
  button->interactable = true;
  ui.pointerDown(kCentre);
  // Deactivating clears the press at once. Otherwise the button would come back looking pressed,
  // with no release on the way to end it.
  button->object().setActive(false);
  button->object().setActive(true);
  EXPECT_FALSE(button->isPressed());
}

// The track runs from x 540 to 740. `changes` counts announcements, not calls to the setters.
class UiSliderTest : public vctest::UiFixture {
 protected:
  SceneObject* canvas = nullptr;
  UiSlider* slider = nullptr;
  int changes = 0;
  void SetUp() override {
    UiFixture::SetUp();
    canvas = &makeCanvas("UI").object();
    slider = &makeCentred("Slider", *canvas, {0, 0}, {200, 20}).object().addComponent<UiSlider>();
    slider->onValueChanged.addListener([this] { ++changes; });
  }
};

// Rounding comes before clamping, so a bound wins over a whole number: between 0.2 and 0.8 the
// input 0.5 rounds to 1 and is then held at 0.8. Bounds given in reverse, 1 to 0, still enclose
// the values between them: 2 becomes 1 and 0.25 stays.
TEST_F(UiSliderTest, ValueIsKeptInsideTheBoundsAndRoundedForWholeNumbers) {
  const struct {
    float min, max;
    bool whole;
    float input, value;
  } cases[] = {
      {0, 1, false, 0.5f, 0.5f},   {0, 1, false, -3, 0},     {0, 1, false, 7, 1},
      {0, 60, false, 100, 60},     {-5, 5, false, -5.5f, -5}, {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.6f, 4},      {0, 10, true, 12.7f, 10},  {0.2f, 0.8f, true, 0.5f, 0.8f},
      {1, 0, false, 2, 1},         {1, 0, false, 0.25f, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + (c.whole ? " whole " : " ") +
                 std::to_string(c.input));
    // Wide bounds without rounding are restored first, so a row does not depend on the limits left
    // by the row before it.
    slider->setWholeNumbers(false);
    slider->setMinValue(-100);
    slider->setMaxValue(100);
    slider->setMinValue(c.min);
    slider->setMaxValue(c.max);
    slider->setWholeNumbers(c.whole);
    slider->setValue(c.input);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
  }
}

// Notification follows the stored value after clamping, not the requested one.
TEST_F(UiSliderTest, ChangesAreAnnouncedOnlyWhenTheValueMoves) {
  // Widening the range leaves the value where it was and so announces nothing.
  slider->setMaxValue(60);
  EXPECT_EQ(changes, 0);
  slider->setValue(100);  // held at 60
  EXPECT_FLOAT_EQ(slider->value(), 60);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  EXPECT_EQ(changes, 1);
  slider->setValue(70);
  EXPECT_EQ(changes, 1) << "still 60";

  // A lowered bound pushes the value; raising it again does not restore it.
  slider->setMaxValue(40);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  EXPECT_EQ(changes, 2);
  slider->setMaxValue(100);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  EXPECT_EQ(changes, 2);

  // Changes the value silently, for callers that must not set off their own listeners. The next
  // announced change is then counted from 10.
  slider->setValueWithoutNotify(10);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(changes, 2);
  // A normalized value is a share of the current range: 0.25 of 0 to 100 gives 25.
  slider->setNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 25);
  EXPECT_EQ(changes, 3);
}

// The press at x 590 is 50 of 200 pixels along the track, so on a range of 10 it gives 2.5 from
// the left or 7.5 from the right.
TEST_F(UiSliderTest, PressAndDragSetTheValueAlongItsDirection) {
  slider->setMaxValue(10);
  const Vec2 quarter = kCentre + Vec2{-50, 0};  // a quarter from the left edge
  const struct {
    SliderDirection direction;
    float value;
  } cases[] = {{SliderDirection::LeftToRight, 2.5f}, {SliderDirection::RightToLeft, 7.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    slider->direction = c.direction;
    // Starts each row from the middle, so the press has to move the value in either direction.
    slider->setValue(5);
    ui.pointerDown(quarter);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    // Only the distance along the track counts, and it is limited to the ends. The 300 pixels
    // upward change nothing, and capture keeps the drag coming off the slider.
    ui.pointerDrag(kCentre + Vec2{500, 300});  // beyond the end, and off the track
    EXPECT_FLOAT_EQ(slider->value(), c.direction == SliderDirection::LeftToRight ? 10 : 0);
    ui.pointerUp(kCentre);
  }

  slider->interactable = false;
  slider->setValue(5);
  ui.pointerDown(quarter);
  ui.pointerDrag(kCentre);
  ui.pointerUp(kCentre);
  EXPECT_FLOAT_EQ(slider->value(), 5);
}

// The handle's parent sets the scale, not the slider's own rectangle. The area spans y 260 to 460,
// so a press at 410 gives 150 / 200 = 0.75; measured on the slider's 300 pixels it would be about
// 0.67.
TEST_F(UiSliderTest, VerticalSliderTracksItsHandleArea) {
  SceneObject& o = slider->object();
  o.getComponent<UiRect>()->setSizeDelta({20, 300});
  UiRect& area = make("HandleArea", &o).addComponent<UiRect>();
  area.setAnchors({0, 0}, {1, 1});
  area.setSizeDelta({0, -100});  // 200 tall, centred
  UiRect& handle = makeCentred("Handle", area.object(), {0, 0}, {20, 20});
  slider->handleRect = handle.ref<UiRect>();
  slider->direction = SliderDirection::BottomToTop;

  ui.pointerDown(kCentre + Vec2{0, 50});  // three quarters up the area
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // Along the slider both anchors meet at the value; across it they stretch from 0 to 1.
  expectNear(handle.anchorMin(), {0, 0.75f});
  expectNear(handle.anchorMax(), {1, 0.75f});
  ui.pointerUp(kCentre);
}

// Value 1 of 0 to 4 is the share 0.25. The reversed directions fill from the far end, so the fill
// begins at 1 - 0.25 = 0.75 and the handle sits on that edge.
TEST_F(UiSliderTest, FillAndHandleAnchorsFollowTheValue) {
  UiRect& fill = makeCentred("Fill", slider->object(), {0, 0}, {0, 0});
  UiRect& handle = makeCentred("Handle", slider->object(), {0, 0}, {10, 10});
  slider->fillRect = fill.ref<UiRect>();
  slider->handleRect = handle.ref<UiRect>();
  slider->setMaxValue(4);

  const struct {
    SliderDirection direction;
    Vec2 fillMin, fillMax, handleAt;
  } cases[] = {
      {SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
      {SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
      {SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    slider->direction = c.direction;
    // Going through 0 makes setValue(1) a real change in every row, made after the new direction
    // has been assigned.
    slider->setValue(0);
    slider->setValue(1);
    expectNear(fill.anchorMin(), c.fillMin, 1e-6f, "fill min");
    expectNear(fill.anchorMax(), c.fillMax, 1e-6f, "fill max");
    expectNear(handle.anchorMin(), c.handleAt, 1e-6f, "handle min");
  }
  // The fill's right edge on screen sits a quarter along the slider.
  slider->direction = SliderDirection::LeftToRight;
  slider->setValue(2);
  slider->setValue(1);
  // The slider's left edge is at 540 and a quarter of its 200 pixels adds 50; the top edge is 360
  // + 10. Corner 2 is the upper right one, and the fill's zero size delta puts it exactly on the
  // anchors.
  expectNear(fill.worldCorners()[2], {540 + 50, 370});
}

class UiElements : public vctest::UiFixture {};

// Rectangles are given relative to the pivot, so the same 200 by 100 box starts at (-100, -50) for
// a centred pivot and at (0, 0) for a pivot in the lower left corner.
TEST_F(UiElements, PreservedAspectFitsTheSpriteInsideTheRectangleByItsPivot) {
  SceneObject& canvas = makeCanvas("UI").object();
  UiRect& r = makeCentred("Picture", canvas, {0, 0}, {200, 100});
  UiImage& image = r.object().addComponent<UiImage>();

  EXPECT_EQ(image.drawnRect({64, 64}), (Rect{-100, -50, 200, 100})) << "stretched by default";
  image.preserveAspect = true;
  // The smaller of the two scales wins: a 64 by 64 sprite grows by 100 / 64 to 100 by 100, and a
  // 400 by 100 one shrinks by half to 200 by 50. The pivot shares out the space left over: at
  // pivot x 1 the box runs from -200 to 0 and the sprite takes its right half, from -100. A zero
  // size has no aspect to keep.
  const struct {
    Vec2 pivot, sprite;
    Rect drawn;
  } cases[] = {
      {{0.5f, 0.5f}, {64, 64}, {-50, -50, 100, 100}},   // square in a wide box: centred
      {{0, 0}, {64, 64}, {0, 0, 100, 100}},             // pushed to the pivot's side
      {{1, 0.5f}, {64, 64}, {-100, -50, 100, 100}},
      {{0.5f, 0.5f}, {400, 100}, {-100, -25, 200, 50}},  // wider than the box
      {{0.5f, 0.5f}, {0, 0}, {-100, -50, 200, 100}},     // no sprite size: whole box
  };
  for (const auto& c : cases) {
    r.setPivot(c.pivot);
    EXPECT_EQ(image.drawnRect(c.sprite), c.drawn)
        << "pivot " << c.pivot.x << "," << c.pivot.y << " sprite " << c.sprite.x << "x" << c.sprite.y;
  }

  // The amount is held within 0 to 1, whatever is passed in.
  image.setFillAmount(1.5f);
  EXPECT_EQ(image.fillAmount(), 1);
  image.setFillAmount(-0.5f);
  EXPECT_EQ(image.fillAmount(), 0);
}

// The result is the lower left corner of the block, relative to the pivot. The box runs from -100
// to 100 and from -50 to 50, so a 40 by 20 block starts at 100 - 40 = 60 on the right, at 50 - 20
// = 30 at the top and at (-20, -10) in the middle.
TEST_F(UiElements, TextBlockIsAlignedInsideItsRectangle) {
  SceneObject& canvas = makeCanvas("UI").object();
  UiText& text = makeCentred("Label", canvas, {0, 0}, {200, 100}).object().addComponent<UiText>();
  const Vec2 block{40, 20};
  const struct {
    TextAlignment alignment;
    Vec2 origin;
  } cases[] = {
      {TextAlignment::UpperLeft, {-100, 30}},  {TextAlignment::UpperCenter, {-20, 30}},
      {TextAlignment::UpperRight, {60, 30}},   {TextAlignment::MiddleLeft, {-100, -10}},
      {TextAlignment::MiddleCenter, {-20, -10}}, {TextAlignment::MiddleRight, {60, -10}},
      {TextAlignment::LowerLeft, {-100, -50}}, {TextAlignment::LowerCenter, {-20, -50}},
      {TextAlignment::LowerRight, {60, -50}},
  };
  for (const auto& c : cases) {
    text.alignment = c.alignment;
    expectNear(text.alignedOrigin(block), c.origin, 1e-4f, std::to_string(static_cast<int>(c.alignment)));
  }
}

// The slider names its fill by path before that child appears in the text, so references have to
// be resolved once the objects exist. Its value is also listed ahead of its bounds, so clamping
// has to wait until all fields are read.
TEST_F(UiElements, SceneFilesSetEveryFieldByNameAndSlidersSettleAtCreation) {
  SceneLoader::loadString(world, R"({
    "objects": [
      { "name": "UI", "components": [
          { "type": "Canvas", "referenceResolution": [800, 600], "matchWidthOrHeight": 1, "sortOrder": 3 } ],
        "children": [
          { "name": "Bar", "rotation": [0, 0, 30], "components": [
              { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "anchoredPosition": [0, -10], "sizeDelta": [-20, 30] },
              { "type": "UiImage", "sprite": "bar", "color": [1, 0, 0], "preserveAspect": true,
                "raycastTarget": false, "fillAmount": 0.5 },
              { "type": "UiSlider", "value": 150, "minValue": 0, "maxValue": 60, "wholeNumbers": true,
                "interactable": false, "direction": "TopToBottom", "fillRect": "UI/Bar/Fill" } ],
            "children": [ { "name": "Fill", "components": [ { "type": "UiRect" } ] } ] },
          { "name": "Title", "components": [
              { "type": "UiRect" },
              { "type": "UiText", "text": "VIDA", "fontSize": 18, "alignment": "MiddleCenter",
                "raycastTarget": true },
              { "type": "UiButton", "interactable": false, "pressedColor": [0, 0, 1] } ] } ] } ]
  })", "ui scene");

  SceneObject* bar = world.findObject("UI/Bar");
  // Stops here if the path is not found, since the pointer is dereferenced below.
  ASSERT_NE(bar, nullptr);
  const Canvas* canvas = world.findObject("UI")->getComponent<Canvas>();
  EXPECT_EQ(canvas->referenceResolution, (Vec2{800, 600}));
  EXPECT_EQ(canvas->sortOrder, 3);
  // With matchWidthOrHeight at 1, only the height counts: 720 / 600 = 1.2.
  EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 600.0f, 1e-5f);

  const UiRect* rect = bar->getComponent<UiRect>();
  EXPECT_EQ(rect->anchorMin(), (Vec2{0, 1}));
  EXPECT_EQ(rect->pivot(), (Vec2{0.5f, 1}));
  // The angle is written on the object, as the third number of its rotation, and read back through
  // the rectangle.
  EXPECT_NEAR(rect->rotation(), 30, 1e-3f);

  const UiImage* image = bar->getComponent<UiImage>();
  EXPECT_EQ(image->sprite, "bar");
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(image->fillAmount(), 0.5f);

  const UiSlider* slider = bar->getComponent<UiSlider>();
  // 150 is held at the file's maximum of 60. Clamping as soon as the value was read would have
  // used bounds other than those in the file.
  EXPECT_EQ(slider->value(), 60);
  EXPECT_TRUE(slider->wholeNumbers());
  EXPECT_EQ(slider->direction, SliderDirection::TopToBottom);
  const UiRect* fill = world.findObject("UI/Bar/Fill")->getComponent<UiRect>();
  ASSERT_EQ(slider->fillRect.get(), fill);
  // The share is 1, so the fill's lower anchor is 1 - 1 = 0. The fill is laid out at creation,
  // although the slider is not interactable and nobody has set a value from code.
  EXPECT_EQ(fill->anchorMin(), (Vec2{0, 0})) << "full from the top";
  EXPECT_EQ(fill->anchorMax(), (Vec2{1, 1}));

  const SceneObject* title = world.findObject("UI/Title");
  EXPECT_EQ(title->getComponent<UiText>()->text, "VIDA");
  EXPECT_EQ(title->getComponent<UiText>()->alignment, TextAlignment::MiddleCenter);
  EXPECT_FALSE(title->getComponent<UiButton>()->interactable);
  // The file gives three color components; the fourth is filled in as 1.
  EXPECT_EQ(title->getComponent<UiButton>()->pressedColor, (Color{0, 0, 1, 1}));
}

}  // namespace
