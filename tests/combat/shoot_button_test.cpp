// The on-screen fire button, pressed and released through the UI's routing.
#include "combat/shoot_button.h"
#include "platform/ui_test_scene.h"
#include "support/game_state.h"

using namespace plat;

namespace {

class FireButton : public vctest::UiFixture {
 protected:
  Canvas& canvas = makeCanvas("UI");
  // Centred buttons on the 1280 × 720 screen: A at (640, 360), B at (840, 360).
  SceneObject& a = makeCentred("FireA", canvas.object(), {0, 0}, {100, 100}).object();
  SceneObject& b = makeCentred("FireB", canvas.object(), {200, 0}, {100, 100}).object();

  void SetUp() override {
    UiFixture::SetUp();
    vctest::resetGameState();
    a.addComponent<ShootButton>();
    b.addComponent<ShootButton>();
  }
  void TearDown() override {
    vctest::resetGameState();
    UiFixture::TearDown();
  }
};

}  // namespace

TEST_F(FireButton, PressHoldsFireUntilTheReleaseWhereverTheFingerEnds) {
  ui.pointerDown({640, 360});
  EXPECT_TRUE(ShootButton::shootPressed);
  ui.pointerDrag({900, 100});
  EXPECT_TRUE(ShootButton::shootPressed);
  ui.pointerUp({900, 100});  // off the button: the press still ends
  EXPECT_FALSE(ShootButton::shootPressed);
}

TEST_F(FireButton, WithTwoButtonsTheLastEventWins) {
  ui.pointerDown({640, 360}, 0);
  ui.pointerDown({840, 360}, 1);
  ui.pointerUp({840, 360}, 1);
  EXPECT_FALSE(ShootButton::shootPressed);  // although A is still held
  ui.pointerUp({640, 360}, 0);
  EXPECT_FALSE(ShootButton::shootPressed);
}

TEST_F(FireButton, AButtonHiddenWhileHeldLetsGoOfTheFire) {
  ui.pointerDown({640, 360});
  ASSERT_TRUE(ShootButton::shootPressed);
  a.setActive(false);  // e.g. the HUD goes away under the finger
  EXPECT_FALSE(ShootButton::shootPressed);
  ui.pointerUp({640, 360});
  EXPECT_FALSE(ShootButton::shootPressed);

  // Hiding a button that is not held leaves another button's press alone.
  a.setActive(true);
  ui.pointerDown({840, 360});
  a.setActive(false);
  EXPECT_TRUE(ShootButton::shootPressed);
}
