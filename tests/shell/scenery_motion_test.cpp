// The moving sun and the turning sky: both advance on scaled time only.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/render_world.h"
#include "shell/skybox_rotator.h"
#include "shell/sun_mover.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

constexpr float kAngleTol = 0.05f;  // degrees, for float drift over many frames

// Gives the sun a start rotation with both pitch and yaw. The yaw of -30 matters: without it the
// sun's own X axis and the world's would coincide, and a turn about the wrong one would go
// unnoticed.
class SunMoverTest : public vctest::WorldFixture {
 protected:
  SceneObject* sun = nullptr;
  SunMover* mover = nullptr;
  Quat start = Quat::euler(50, -30, 0);

  void SetUp() override {
    WorldFixture::SetUp();
    sun = &make("Sun");
    sun->transform().setRotation(start);
    mover = &sun->addComponent<SunMover>();
  }
  // Where a turn of `deg` about the sun's own X axis takes it from `from`.
  static Quat ownXTurn(Quat from, float deg) { return from * Quat::euler(deg, 0, 0); }
};

TEST_F(SunMoverTest, TurnsAboutItsOwnXAxisNotTheWorldsAtTheDefaultTwoDegreesPerSecond) {
  EXPECT_FLOAT_EQ(mover->speed, 2);
  simulate(5);
  Quat now = sun->transform().rotation();
  // 2 degrees per second for 5 seconds makes 10 degrees, composed on the right so that the turn is
  // about the sun's own axis.
  EXPECT_LT(angle(now, ownXTurn(start, 10)), kAngleTol);
  // A turn about world X (composed on the left) would land elsewhere with this heading.
  EXPECT_GT(angle(now, Quat::euler(10, 0, 0) * start), 1.0f);
}

TEST_F(SunMoverTest, SpeedSetsRateAndDirectionAndZeroHoldsStill) {
  struct Case {
    float speed;
    float degreesAfterFourSeconds;
  } cases[] = {{2, 8}, {-3, -12}, {0, 0}, {0.25f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Every case starts again from the same rotation, so the expected angle is simply speed times
    // 4 seconds: -3 gives -12, 0.25 gives 1.
    sun->transform().setRotation(start);
    mover->speed = c.speed;
    simulate(4);
    EXPECT_LT(angle(sun->transform().rotation(), ownXTurn(start, c.degreesAfterFourSeconds)), kAngleTol);
  }
}

TEST_F(SunMoverTest, StandsStillAtTimeScaleZeroAndGoesOnFromThereWhenTimeReturns) {
  simulate(2);
  Quat paused = sun->transform().rotation();
  world.setTimeScale(0);
  simulate(3);
  // Compared exactly, without the tolerance: a frame with no scaled time must not turn the sun at
  // all.
  EXPECT_EQ(angle(sun->transform().rotation(), paused), 0.0f);
  world.setTimeScale(1);
  simulate(2);
  // 2 s before and 2 s after the pause make 4 s at 2 degrees, so 8. Catching up on the 3 paused
  // seconds would give 14.
  EXPECT_LT(angle(sun->transform().rotation(), ownXTurn(start, 8)), kAngleTol);
}

TEST_F(SunMoverTest, KeepsCirclingPastHalfATurnWithoutALimit) {
  mover->speed = 60;
  simulate(4);  // 240 degrees: past the underside, on its way round again
  EXPECT_LT(angle(sun->transform().rotation(), ownXTurn(start, 240)), kAngleTol);
  // The angle between two rotations is the shorter way round, so 240 degrees of turn reads as 120
  // here, well above 100.
  EXPECT_GT(angle(sun->transform().rotation(), start), 100.0f);
}

// The parent is turned by 90 degrees and the local rotation is what gets compared: 5 degrees per
// second for 2 s adds 10 to it, whatever the parent's heading.
TEST_F(SunMoverTest, TurnsItsLocalRotationUnderATurnedParent) {
  SceneObject& rig = make("Rig");
  rig.transform().setRotation(Quat::euler(0, 90, 0));
  SceneObject& child = make("ChildSun", &rig);
  child.transform().setLocalRotation(start);
  auto& m = child.addComponent<SunMover>();
  m.speed = 5;
  simulate(2);
  EXPECT_LT(angle(child.transform().localRotation(), ownXTurn(start, 10)), kAngleTol);
}

// Installs the rendering state in the test world and makes a material with _Rotation 10 its sky.
// The rotator gets no reference to that material; it has to find it through the world.
class SkyboxRotatorTest : public vctest::WorldFixture {
 protected:
  RenderWorld* rw = nullptr;
  Material* sky = nullptr;
  SkyboxRotator* rotator = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    rw = &RenderWorld::install(world);
    sky = &rw->materials().define("Sky");
    sky->setFloat("_Rotation", 10);
    rw->setSkyMaterial("Sky");
    rotator = &make("Sky Turner").addComponent<SkyboxRotator>();
  }
  // The fallback of -999 makes a missing property stand out from any angle these tests expect.
  float rotation() const { return sky->getFloat("_Rotation", -999); }
};

TEST_F(SkyboxRotatorTest, RaisesTheSharedSkyMaterialsRotationByRotationSpeedPerSecond) {
  EXPECT_FLOAT_EQ(rotator->rotationSpeed, 0.3f);
  simulate(4);
  // 10 at the start plus 0.3 per second for 4 seconds is 11.2.
  EXPECT_NEAR(rotation(), 11.2f, 1e-3f);
  // The scene's own sky material changed, as every sky renderer sees it.
  EXPECT_NEAR(rw->skyMaterial().getFloat("_Rotation"), 11.2f, 1e-3f);
}

TEST_F(SkyboxRotatorTest, RotationSpeedSetsRateAndDirectionAndZeroHoldsStill) {
  struct Case {
    float speed;
    float after2s;
  } cases[] = {{0.3f, 10.6f}, {-1.5f, 7}, {0, 10}, {45, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Back to 10 for each case, so the result is 10 plus twice the speed: -1.5 gives 7, 45 gives
    // 100.
    sky->setFloat("_Rotation", 10);
    rotator->rotationSpeed = c.speed;
    simulate(2);
    EXPECT_NEAR(rotation(), c.after2s, 2e-3f);
  }
}

TEST_F(SkyboxRotatorTest, StandsStillAtTimeScaleZeroAndGoesOnFromThereWhenTimeReturns) {
  rotator->rotationSpeed = 2;
  simulate(1);
  EXPECT_NEAR(rotation(), 12, 1e-3f);
  world.setTimeScale(0);
  simulate(3);
  EXPECT_NEAR(rotation(), 12, 1e-3f);
  // The 3 seconds at scale 0 are not made up for: one more second at speed 2 leads from 12 to 14,
  // not to 20.
  world.setTimeScale(1);
  simulate(1);
  EXPECT_NEAR(rotation(), 14, 1e-3f);
}

TEST_F(SkyboxRotatorTest, GrowsPastAFullTurnWithoutWrapping) {
  sky->setFloat("_Rotation", 359);
  rotator->rotationSpeed = 1;
  simulate(3);
  // 359 plus 3 stays 362; a value wrapped at a full turn would read 2.
  EXPECT_NEAR(rotation(), 362, 1e-3f);
}

TEST_F(SkyboxRotatorTest, ASkyWithoutTheRotationPropertyStartsFromZero) {
  // With the property gone the rotator counts from 0 and writes it back, so one second at speed 3
  // gives 3.
  sky->removeFloat("_Rotation");
  rotator->rotationSpeed = 3;
  simulate(1);
  EXPECT_NEAR(rotation(), 3, 1e-3f);
}

TEST_F(SkyboxRotatorTest, DoesNothingAndReportsNothingWhenTheSceneHasNoSkyMaterial) {
  // A second material with the same property, which is not the sky. Without a usable sky the
  // rotator must not turn this one instead, nor go on turning the former sky, which stays at 10.
  Material& other = rw->materials().define("Ground");
  other.setFloat("_Rotation", 5);
  for (const char* skyName : {"", "Missing"}) {
    SCOPED_TRACE(skyName);
    rw->setSkyMaterial(skyName);
    simulate(1);
    EXPECT_FLOAT_EQ(other.getFloat("_Rotation"), 5);
    EXPECT_FLOAT_EQ(rotation(), 10);
  }
  EXPECT_TRUE(logs.lines().empty());
}

// Uses a bare World because the sky fixture installs the rendering state. The log sink is
// therefore added by hand, and taken off again before the local object it points to goes out of
// scope.
TEST(SkyboxRotatorWithoutRenderer, AWorldWithNoRenderingStateIsLeftAlone) {
  World world;
  CaptureSink logs;
  log::addSink(&logs);
  world.createObject("Sky Turner").addComponent<SkyboxRotator>();
  for (int i = 0; i < 30; ++i) world.runFrame(1.0 / 60.0);
  log::removeSink(&logs);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
