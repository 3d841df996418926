// The mission briefing of Base 01 starts shown; driving up the road with it
// open, the road ahead, the gate and the enemy column stay in view beside it.
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

TEST(BriefingView, TheOpenBriefingLeavesTheRoadTheGateAndTheColumnInViewWhileDriving) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n10 key W down\n");
  SceneObject& panel = run.object("UI/MissionPanel");
  Transform& buggy = run.object("Vehicles/Buggy01").transform();
  Transform& column = run.object("Enemies").transform();
  // The rectangle is read once, before the session plays, and compared directly with camera screen
  // points, so the panel must stay where it is and both must use the same 1280x720 pixel space.
  const auto corners = panel.getComponent<UiRect>()->worldCorners();
  const Vec2 lo{corners[0].x, corners[0].y}, hi{corners[2].x, corners[2].y};
  auto covered = [&](Vec3 screen) {
    return screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y;
  };

  int seen = 0;
  run.runUntil(240, [&](int f) {
    // Every tenth frame from 30 on is sampled: 30 and 40 count, 35 does not. A failed ASSERT in
    // here leaves only this call of the lambda, not the test.
    if (f < 30 || f % 10) return;
    ASSERT_TRUE(panel.activeInHierarchy()) << "the briefing stays open";
    Camera* camera = Camera::main(*run.world);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->object().name(), "CarCamera");
    std::vector<std::pair<std::string, Vec3>> sights;
    for (float ahead : {15.0f, 30.0f, 60.0f, 90.0f}) sights.push_back({"road", {0, 0, buggy.position().z + ahead}});
    sights.push_back({"gate", {0, 2, 115}});
    for (size_t i = 0; i < column.childCount(); ++i)
      sights.push_back({column.child(i).object().name(), column.child(i).position() + Vec3(0, 0.7f, 0)});
    for (const auto& [what, where] : sights) {
      const Vec3 s = camera->worldToScreenPoint(where);
      // A point behind the camera has z <= 0, and its x and y could still fall inside the panel by
      // accident.
      if (s.z <= 0 || s.x < 0 || s.x > 1280 || s.y < 0 || s.y > 720) continue;  // not in view anyway
      ++seen;
      EXPECT_FALSE(covered(s)) << what << " at frame " << f << " lies under the briefing at (" << s.x << ", " << s.y << ")";
    }
  });
  // Points out of view are skipped, so without this floor the test could pass having compared
  // nothing.
  EXPECT_GT(seen, 100);
}
