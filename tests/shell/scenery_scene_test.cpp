// Base 01's moving sun and turning sky, run the way the game runs them.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/light.h"
#include "platform/math.h"
#include "platform/render_world.h"
#include "player/camera_follow.h"
#include "shell/skybox_rotator.h"
#include "shell/sun_mover.h"
#include "support/scene_run.h"

using namespace plat;

TEST(BaseSceneSky, TheSunTurnsSlowlyAboutItsOwnXAndTheSkyDriftsWhileTheGameRuns) {
  vctest::SceneRun run;
  SceneObject& sunObject = run.object("Sun");
  auto* mover = sunObject.getComponent<SunMover>();
  ASSERT_NE(mover, nullptr);
  // Slow enough that a long match stays in daylight.
  EXPECT_GT(mover->speed, 0);
  // At 0.1 degrees per second even ten minutes turn the sun by no more than 60 degrees.
  EXPECT_LE(mover->speed, 0.1f);
  RenderWorld* rw = RenderWorld::of(*run.world);
  ASSERT_NE(rw, nullptr);
  ASSERT_TRUE(rw->hasSkyMaterial());
  EXPECT_EQ(rw->sun(), sunObject.getComponent<Light>());

  Quat start = sunObject.transform().rotation();
  float skyStart = rw->skyMaterial().getFloat("_Rotation");
  run.runUntil(600);  // 10 s
  // The expected angles use the world's own clock and not a flat 10 seconds, so they hold for
  // whatever time the run really simulated.
  double elapsed = run.world->time();
  EXPECT_GT(elapsed, 9.0);
  Quat expected = start * Quat::euler(mover->speed * static_cast<float>(elapsed), 0, 0);
  EXPECT_LT(angle(sunObject.transform().rotation(), expected), 0.05f);
  // A lower bound beside the tolerance above: with a very small speed, a sun that stands still
  // could pass the first check.
  EXPECT_GT(angle(sunObject.transform().rotation(), start), 0.2f);
  // Still shining down onto the map.
  EXPECT_LT(sunObject.transform().forward().y, -0.5f);

  auto turners = run.world->findAll<SkyboxRotator>();
  // Exactly one rotator, because two would both add to the same material and the sky would drift
  // at the sum of their speeds.
  ASSERT_EQ(turners.size(), 1u);
  EXPECT_NEAR(rw->skyMaterial().getFloat("_Rotation") - skyStart, turners[0]->rotationSpeed * elapsed, 0.01);
}

TEST(BaseSceneSky, TheSpareFollowCameraStaysOffAndIsNeverTheMainCamera) {
  vctest::SceneRun run;
  SceneObject& spare = run.object("FollowCamera");
  ASSERT_NE(spare.getComponent<CameraFollow>(), nullptr);
  // The camera is off as the scene file leaves it; the check 30 frames later shows that starting
  // the match does not make it the main camera.
  EXPECT_FALSE(spare.activeSelf());
  run.runUntil(30);
  EXPECT_NE(Camera::main(*run.world), spare.getComponent<Camera>());
  EXPECT_FALSE(run.logs.contains("CameraPoint"));
}
