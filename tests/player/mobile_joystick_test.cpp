// The on-screen joystick, driven through the UI's pointer routing.
#include "platform/ui.h"
#include "player/mobile_joystick.h"
#include "platform/ui_test_scene.h"

using namespace plat;

namespace {

// Turns finger positions into a knob offset and a published input vector, and checks both. SetUp
// builds a base with a knob inside it and wires them to the stick before any event is sent. Each
// of press, drag and release sends one event and runs one frame, so results can be read straight
// after the call. A press has to come first, because it is what ties later drags to the stick.
class Joystick : public vctest::UiFixture {
 protected:
  MobileJoystick* stick = nullptr;
  UiRect* knob = nullptr;
  // The base's pivot sits at screen pixel (300, 200); the canvas is 1:1.
  const Vec2 centre{300, 200};

  void SetUp() override {
    UiFixture::SetUp();
    auto& canvas = makeCanvas("UI");
    UiRect& base = makeRect("Stick", canvas.object(), {0, 0}, {300, 200}, {200, 200});
    base.setPivot({0.5f, 0.5f});
    base.object().addComponent<UiImage>();
    knob = &makeRect("Knob", base.object(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    stick = &base.object().addComponent<MobileJoystick>();
    stick->background = base.ref<UiRect>();
    stick->handle = knob->ref<UiRect>();
  }

  void press(Vec2 at) {
    InputFrame f;
    f.add(InputEvent::pointerDown(at.x, at.y));
    frame(f);
  }
  void drag(Vec2 at) {
    InputFrame f;
    f.add(InputEvent::pointerDrag(at.x, at.y));
    frame(f);
  }
  void release(Vec2 at) {
    InputFrame f;
    f.add(InputEvent::pointerUp(at.x, at.y));
    frame(f);
  }
};

}  // namespace

TEST_F(Joystick, APressPublishesTheKnobOffsetAtOnce) {
  press(centre + Vec2(40, -20));
  // The circle's radius is 80 pixels, so 40 / 80 = 0.5 and -20 / 80 = -0.25.
  EXPECT_NEAR(stick->input.x, 0.5f, 1e-4);
  EXPECT_NEAR(stick->input.y, -0.25f, 1e-4);
  vctest::expectNear(knob->anchoredPosition(), {40, -20});
}

TEST_F(Joystick, ADragBeyondTheCircleKeepsTheKnobOnItInTheFingersDirection) {
  press(centre);
  drag(centre + Vec2(300, 400));  // outside the element too: the press keeps the drag
  EXPECT_NEAR(stick->input.length(), 1.0f, 1e-5);
  // The finger is 500 pixels out, so its direction is (300, 400) / 500 = (0.6, 0.8). Times the
  // radius of 80, that puts the knob at (48, 64).
  EXPECT_NEAR(stick->input.x, 0.6f, 1e-4);
  EXPECT_NEAR(stick->input.y, 0.8f, 1e-4);
  vctest::expectNear(knob->anchoredPosition(), {48, 64});
}

TEST_F(Joystick, APointExactlyOnTheCircleIsKept) {
  press(centre + Vec2(0, 80));
  EXPECT_FLOAT_EQ(stick->input.y, 1.0f);
  EXPECT_FLOAT_EQ(stick->input.x, 0.0f);
}

TEST_F(Joystick, ReleaseResetsExactlyToZeroAndAHeldFingerKeepsTheValue) {
  press(centre + Vec2(-30, 10));
  frame();
  frame();  // no events: the value stands
  EXPECT_NEAR(stick->input.x, -0.375f, 1e-4);
  // Released away from the last press point: the position of the release must not be published as
  // input.
  release(centre + Vec2(-70, 70));
  EXPECT_EQ(stick->input, Vec2(0, 0));
  EXPECT_EQ(knob->anchoredPosition(), Vec2(0, 0));
}
