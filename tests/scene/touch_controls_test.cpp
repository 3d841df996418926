// Touch play on the Base 01 map: one finger steers with the left on-screen
// joystick while another holds the fire button, as on a phone.
#include <cmath>
#include <string>

#include "combat/shoot_button.h"
#include "player/enter_vehicle.h"
#include "player/mobile_joystick.h"
#include "platform/ui.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// The UI canvas is 1280x720. The left joystick's centre is at (170, 170) and
// its knob travels 80 px, so (170, 250) is full ahead; the fire button's
// centre is at (920, 130).
const char* kScript = R"(# get in, then steer and fire with two fingers
5 key E down
6 key E up
10 pointer down 170 250 1
10 pointer down 920 130 2
11 pointer drag 171 252 1
40 pointer drag 172 251 1
100 pointer up 920 130 2
160 pointer up 172 251 1
)";

class TouchControls : public ::testing::Test {};

}  // namespace

TEST_F(TouchControls, OneFingerDrivesOnTheLeftJoystickWhileAnotherHoldsFire) {
  vctest::SceneRun run(defaultScenePath().string(), kScript);
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  SceneObject& left = run.object("UI/LeftJoystick");
  SceneObject& fireButton = run.object("UI/FireButton");
  auto* leftStick = left.getComponent<MobileJoystick>();
  auto* rightStick = run.object("UI/RightJoystick").getComponent<MobileJoystick>();
  ASSERT_NE(leftStick, nullptr);
  ASSERT_NE(rightStick, nullptr);
  UiSystem* ui = run.world->system<UiSystem>();
  ASSERT_NE(ui, nullptr);

  run.runUntil(8);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());
  const Vec3 start = buggy.transform().position();

  // Both fingers are down and each holds its own control.
  run.runUntil(12);
  EXPECT_EQ(ui->capturedBy(1), &left);
  EXPECT_EQ(ui->capturedBy(2), &fireButton);
  EXPECT_TRUE(ShootButton::shootPressed);
  EXPECT_GT(leftStick->input.y, 0.95f);
  EXPECT_NEAR(leftStick->input.x, 0, 0.05f);
  EXPECT_EQ(rightStick->input, Vec2(0, 0));  // the fire finger never reaches a stick

  // Driving ahead (along +Z) and hitting what lies ahead, both at once.
  run.runUntil(100);
  const Vec3 firing = buggy.transform().position();
  EXPECT_GT(firing.z - start.z, 15);
  EXPECT_LT(std::abs(firing.x - start.x), 2);
  const std::size_t hits = run.logs.count("BALA ACERTOU: ");
  EXPECT_GT(hits, 0u);
  EXPECT_TRUE(ShootButton::shootPressed);

  // The fire finger lifts: the guns stop, the steering finger still drives.
  run.runUntil(102);
  EXPECT_FALSE(ShootButton::shootPressed);
  EXPECT_EQ(ui->capturedBy(2), nullptr);
  EXPECT_EQ(ui->capturedBy(1), &left);
  EXPECT_GT(leftStick->input.y, 0.95f);
  run.runUntil(160);
  EXPECT_GT(buggy.transform().position().z - firing.z, 10);

  // And lifting it too brings the stick back to the centre.
  run.runUntil(162);
  EXPECT_EQ(leftStick->input, Vec2(0, 0));
  EXPECT_EQ(ui->capturedBy(1), nullptr);
}
