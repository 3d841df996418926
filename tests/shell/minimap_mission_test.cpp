// The minimap camera above the player or the current vehicle, and the
// mission panel's button.
#include "player/enter_vehicle.h"
#include "shell/hud_fixture.h"
#include "shell/mini_map_follow.h"
#include "shell/mission_panel_toggle.h"

using namespace plat;

namespace {

// Sets a walker and a minimap camera at known places. The follower starts without a player
// reference; a test that wants the walker followed wires it, and the vehicle comes from the static
// EnterVehicle::currentVehicle.
class MiniMapCamera : public vctest::HudFixture {
 protected:
  SceneObject* walker = nullptr;
  SceneObject* camera = nullptr;
  MiniMapFollow* follow = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    walker = &make("Player");
    walker->transform().setPosition({-4, 0.05f, 7});
    walker->transform().setEulerAngles({0, -120, 0});
    camera = &make("MiniMapCamera");
    // An arbitrary place away from any expected result, so a camera that was not moved cannot pass
    // expectAbove.
    camera->transform().setPosition({1, 2, 3});
    follow = &camera->addComponent<MiniMapFollow>();
  }
  // Checks position and orientation together. For a camera looking straight down, its up vector
  // lies flat and points along the heading, (sin yaw, 0, cos yaw): yaw 45 gives about (0.707, 0,
  // 0.707), yaw -120 about (-0.866, 0, -0.5).
  void expectAbove(Vec3 expected, float yawDeg) {
    const Transform& t = camera->transform();
    EXPECT_NEAR(t.position().x, expected.x, 1e-4f);
    EXPECT_NEAR(t.position().y, expected.y, 1e-4f);
    EXPECT_NEAR(t.position().z, expected.z, 1e-4f);
    EXPECT_NEAR(t.forward().y, -1, 1e-4f);  // straight down
    const float r = yawDeg * 3.14159265f / 180;
    EXPECT_NEAR(t.up().x, std::sin(r), 1e-4f);
    EXPECT_NEAR(t.up().z, std::cos(r), 1e-4f);
  }
};

// Wires the toggle to a panel that starts active, which agrees with the toggle's own flag, true
// before the first press.
class MissionPanelButton : public vctest::HudFixture {
 protected:
  SceneObject* panel = nullptr;
  MissionPanelToggle* toggle = nullptr;
  void SetUp() override {
    HudFixture::SetUp();
    panel = &make("MissionPanel");
    toggle = &make("MissionButton").addComponent<MissionPanelToggle>();
    wire(*toggle, {{"missionPanel", "MissionPanel"}});
  }
};

}  // namespace

TEST_F(MiniMapCamera, ItHangsAboveTheCurrentVehicleTurnedWithItsHeading) {
  auto& vehicle = make("Buggy01");
  vehicle.transform().setPosition({10, 2, -5});
  vehicle.transform().setEulerAngles({0, 45, 0});
  // The walker is wired as well, so the test also shows that a current vehicle takes precedence
  // over the player. The default height is 30: 2 + 30 = 32.
  wire(*follow, {{"player", "Player"}});
  EnterVehicle::currentVehicle = vehicle.transform().ref();
  frame();
  expectAbove({10, 32, -5}, 45);
}

TEST_F(MiniMapCamera, ATiltedVehicleLendsOnlyItsYawAndTheHeightAddsToItsOwn) {
  auto& vehicle = make("Buggy01");
  vehicle.transform().setPosition({0, 12, 0});
  vehicle.transform().setEulerAngles({20, 100, -15});
  // Height 50 comes on top of the vehicle's own 12, giving 62. The pitch of 20 and roll of -15
  // must leave the camera looking straight down.
  wire(*follow, {{"height", 50}});
  EnterVehicle::currentVehicle = vehicle.transform().ref();
  frame();
  expectAbove({0, 62, 0}, vehicle.transform().eulerAngles().y);
}

TEST_F(MiniMapCamera, OnFootItFollowsTheWalkerFromTheNextFrameAfterLeaving) {
  auto& vehicle = make("Buggy01");
  vehicle.transform().setPosition({10, 2, -5});
  wire(*follow, {{"player", "Player"}});
  EnterVehicle::currentVehicle = vehicle.transform().ref();
  frame();
  // Emptying the reference is all that leaving takes here; the next frame falls back to the walker
  // at 0.05 + 30 = 30.05.
  EnterVehicle::currentVehicle.reset();
  frame();
  expectAbove({-4, 30.05f, 7}, -120);
}

TEST_F(MiniMapCamera, WithNothingToFollowItStaysWhereItIs) {
  auto& vehicle = make("Buggy01");
  EnterVehicle::currentVehicle = vehicle.transform().ref();
  world.remove(vehicle);
  frame();  // still followed in this frame; removed at its end
  // The frame before moved the camera above the buggy, so it is put back at a known place to show
  // that the next frame leaves it there.
  camera->transform().setPosition({1, 2, 3});
  frame();  // the vehicle reference is empty now and there is no walker
  EXPECT_NEAR(camera->transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(camera->transform().position().y, 2, 1e-5f);
  EXPECT_NEAR(camera->transform().position().z, 3, 1e-5f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(MissionPanelButton, APanelThatStartsShownHidesAtTheFirstPressAndShowsAtTheSecond) {
  toggle->ToggleMissionPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(toggle->isPanelVisible());
  toggle->ToggleMissionPanel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(toggle->isPanelVisible());
}

TEST_F(MissionPanelButton, TheButtonFollowsItsOwnFlagNotThePanel) {
  // A panel that starts hidden stays hidden at the first press (shown -> hidden).
  panel->setActive(false);
  // The flag goes from shown to hidden and the panel, hidden already, does not change; it takes
  // the second press to show it.
  toggle->ToggleMissionPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(toggle->isPanelVisible());
  toggle->ToggleMissionPanel();
  EXPECT_TRUE(panel->activeSelf());
  // Closed by something else: the next press still hides (its flag said shown).
  panel->setActive(false);
  toggle->ToggleMissionPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(toggle->isPanelVisible());
}

// Without a panel even the flag stays as it was, so the press is dropped as a whole and not
// remembered.
TEST_F(MissionPanelButton, WithoutAPanelThePressChangesNothing) {
  auto& lone = make("LoneButton").addComponent<MissionPanelToggle>();
  lone.ToggleMissionPanel();
  EXPECT_TRUE(lone.isPanelVisible());
  EXPECT_TRUE(logs.lines().empty());
}
