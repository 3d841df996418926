// The radar's sweep on scaled time and its show-and-hide button.
#include "platform/ui.h"
#include "shell/hud_fixture.h"
#include "shell/radar_sweep.h"
#include "shell/radar_toggle.h"

using namespace plat;

namespace {

class RadarControls : public vctest::HudFixture {};

}  // namespace

TEST_F(RadarControls, TheSweepTurnsClockwiseAtItsSpeedAndStandsStillWhilePaused) {
  auto& o = make("Sweep");
  UiRect& rect = o.addComponent<UiRect>();
  rect.setRotation(10);
  o.addComponent<RadarSweep>();
  simulate(0.5);  // 60 degrees at the default 120 per second
  EXPECT_NEAR(rect.rotation(), 310, 0.05f);
  world.setTimeScale(0);
  simulate(0.5);
  EXPECT_NEAR(rect.rotation(), 310, 0.05f);
  world.setTimeScale(1);
  simulate(2.5);  // a whole turn every 3 s: back where it was plus 300 degrees
  EXPECT_NEAR(rect.rotation(), 10, 0.05f);
}

TEST_F(RadarControls, TheSweepTurnsAboutItsOwnAxisAndFollowsTheSceneFileSpeed) {
  auto& o = make("Sweep");
  o.addComponent<UiRect>();
  auto& sweep = o.addComponent<RadarSweep>();
  wire(sweep, {{"rotationSpeed", -30}});
  simulate(1);
  EXPECT_NEAR(o.getComponent<UiRect>()->rotation(), 30, 0.05f);
  const Vec3 f = o.transform().forward();  // the turn stays about the screen normal
  EXPECT_NEAR(f.z, 1, 1e-4f);
}

TEST_F(RadarControls, TheButtonFlipsTheRootsOwnSwitchSoTwoPressesRestoreIt) {
  auto& parent = make("UI");
  auto& root = make("Radar", &parent);
  auto& toggle = make("RadarButton").addComponent<RadarToggle>();
  wire(toggle, {{"radarRoot", "UI/Radar"}});
  parent.setActive(false);  // hidden through its parent: the own switch still decides
  toggle.ToggleRadar();
  EXPECT_FALSE(root.activeSelf());
  toggle.ToggleRadar();
  EXPECT_TRUE(root.activeSelf());
  root.setActive(false);
  toggle.ToggleRadar();
  EXPECT_TRUE(root.activeSelf());
}

TEST_F(RadarControls, TheButtonWithoutARootDoesNothingAndSaysNothing) {
  auto& toggle = make("RadarButton").addComponent<RadarToggle>();
  toggle.ToggleRadar();
  frame();
  EXPECT_TRUE(logs.lines().empty());
}
