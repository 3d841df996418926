// The radar, minimap and mission panel as Base 01 wires them in the "UI"
// canvas, driven by a replayed session with presses on their buttons.
#include "combat/target_health.h"
#include "enemies/victory_manager.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class RadarScene : public ::testing::Test {};

// Enter Buggy01 and hold W; press the mission button, then the panel's close
// button, then the radar button twice (screen pixels at 1280x720).
const char* kSession =
    "5 key E down\n6 key E up\n10 key W down\n"
    "20 pointer down 756 666\n22 pointer up 756 666\n"
    "30 pointer down 1097 472\n32 pointer up 1097 472\n"
    "40 pointer down 1212 472\n42 pointer up 1212 472\n"
    "50 pointer down 1212 472\n52 pointer up 1212 472\n";

}  // namespace

TEST_F(RadarScene, ColumnEnemiesGetMarkersAheadOnceDrivingAndTheMinimapHangsAboveTheBuggy) {
  vctest::SceneRun run(defaultScenePath().string(), kSession);
  Transform& area = run.object("UI/Radar/Area").transform();
  Transform& buggy = run.object("Vehicles/Buggy01").transform();
  Transform& minimap = run.object("MiniMapCamera").transform();
  auto* camera = minimap.object().getComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->targetImage, run.object("UI/MiniMap/View").getComponent<UiImage>()->sprite);

  run.runUntil(4);
  EXPECT_EQ(area.childCount(), 0u) << "on foot no marker is made";
  EXPECT_NEAR(minimap.position().y, run.object("Player").transform().position().y + 30, 1e-3f);

  // Fifty frames up the road the column at the gate comes within the radar's
  // 100 m.
  run.runUntil(60);
  ASSERT_TRUE(EnterVehicle::currentVehicle);
  ASSERT_GT(area.childCount(), 0u);
  int ahead = 0;
  for (size_t i = 0; i < area.childCount(); ++i) {
    SceneObject& m = area.child(i).object();
    if (!m.activeSelf()) continue;
    const Vec2 p = m.getComponent<UiRect>()->anchoredPosition();
    EXPECT_LE(p.x * p.x + p.y * p.y, 92.0f * 92.0f + 0.01f);
    if (p.y > 0) ++ahead;
  }
  EXPECT_GT(ahead, 0) << "the column lies ahead of the buggy on the road";
  EXPECT_NEAR(minimap.position().x, buggy.position().x, 1e-3f);
  EXPECT_NEAR(minimap.position().y, buggy.position().y + 30, 1e-3f);
  EXPECT_NEAR(minimap.forward().y, -1, 1e-3f);
}

TEST_F(RadarScene, TheMissionPanelClosesAtItsCrossAndOpensAtItsButtonAndTheRadarButtonFlipsTheRadar) {
  vctest::SceneRun run(defaultScenePath().string(), kSession);
  SceneObject& panel = run.object("UI/MissionPanel");
  SceneObject& radar = run.object("UI/Radar");
  run.runUntil(19);
  EXPECT_TRUE(panel.activeSelf());  // the briefing shows at the start
  run.runUntil(25);
  EXPECT_FALSE(panel.activeSelf());
  run.runUntil(35);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(radar.activeSelf());
  run.runUntil(45);
  EXPECT_FALSE(radar.activeSelf());
  run.runUntil(55);
  EXPECT_TRUE(radar.activeSelf());
}
