/*
 * Flies a drone between a dock and a launch point on a vehicle and checks its state after key
 * presses, direct calls and clock changes. G or ToggleDrone flips the deployed flag and starts a
 * move, later frames carry the drone toward the chosen point at a fixed speed, and arrival ends
 * the move. A deployed drone then hovers over the launch point, while a docked one is left alone.
 * Flipping the state works with the clock stopped, but moving needs running time.
 */
#include <cmath>
#include <numbers>

#include "combat/sentinel_drone_launcher.h"
#include "support/world_fixture.h"

namespace vctest {
namespace {

using plat::Vec3;

// A launcher with its drone on the dock and a launch point 2 m above it.
class SentinelDroneFixture : public WorldFixture {
 protected:
  static constexpr Vec3 kDock{1, 1, 0};
  static constexpr Vec3 kLaunch{1, 3, 0};

  SentinelDroneLauncher* launcher = nullptr;
  plat::Transform* drone = nullptr;
  plat::Transform* dock = nullptr;
  plat::Transform* launch = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    auto& vehicle = make("Scorpion");
    dock = &make("DroneDock", &vehicle).transform();
    dock->setPosition(kDock);
    launch = &make("DroneLaunch", &vehicle).transform();
    launch->setPosition(kLaunch);
    drone = &make("Drone").transform();
    drone->setPosition(kDock);
    drone->setRotation(plat::Quat::euler(0, 30, 0));
    launcher = &vehicle.addComponent<SentinelDroneLauncher>();
    wire(*launcher, {{"drone", "Drone"}, {"dockPoint", "Scorpion/DroneDock"},
                     {"launchPoint", "Scorpion/DroneLaunch"}});
  }

  // Pressing and releasing take one frame each, so the drone has already flown for two frames when
  // this returns.
  void pressG() {
    frame(plat::InputFrame{}.add(plat::InputEvent::keyDown(plat::Key::G)));
    frame(plat::InputFrame{}.add(plat::InputEvent::keyUp(plat::Key::G)));
  }
  float distance(Vec3 a, Vec3 b) const { return (a - b).length(); }
};

TEST_F(SentinelDroneFixture, GSendsTheDroneOutAtMoveSpeedAndSnapsItOnTheLaunchPoint) {
  pressG();
  EXPECT_TRUE(launcher->deployed);
  EXPECT_TRUE(launcher->isMoving());
  const float flown = distance(drone->position(), kDock);
  EXPECT_NEAR(flown, 2 * 4 * kFrame, 1e-4);  // two frames at 4 m/s
  EXPECT_NEAR(drone->position().x, 1, 1e-5);  // straight up the line
  // The 2 m trip takes 0.5 s at 4 m/s. With the two key frames this makes about 0.43 s, still
  // under way, and the next 0.15 s passes the arrival.
  simulate(0.4);
  EXPECT_TRUE(launcher->isMoving());
  simulate(0.15);
  EXPECT_FALSE(launcher->isMoving());
  // Only its position changed.
  EXPECT_LT(plat::angle(drone->rotation(), plat::Quat::euler(0, 30, 0)), 1e-3f);
}

TEST_F(SentinelDroneFixture, ADeployedDroneBobsOverTheLaunchPointWithTheGameClock) {
  pressG();
  simulate(1);
  ASSERT_FALSE(launcher->isMoving());
  float lowest = 1e9f, highest = -1e9f;
  simulate(3.2, [&](int) {
    // Checked after the previous frame: the drone sits where that frame's clock put it.
    const float y = drone->position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    EXPECT_NEAR(drone->position().x, kLaunch.x, 1e-4);
  });
  // The height follows the world clock and not the time since arrival. One wave of sin(2t) lasts
  // about 3.14 s, so the 3.2 s above cover its full 0.4 m swing.
  const float expectedY = kLaunch.y + 0.2f * std::sin(static_cast<float>(world.time()) * 2);
  EXPECT_NEAR(drone->position().y, expectedY, 1e-3);
  EXPECT_NEAR(highest - lowest, 0.4f, 0.01f);
  EXPECT_FALSE(launcher->isMoving());
}

TEST_F(SentinelDroneFixture, SecondGTurnsTheDroneBackBeforeItArrives) {
  pressG();
  simulate(0.2);
  const float outward = drone->position().y;
  // Two key frames and 0.2 s give about 0.23 s of flight, or 0.93 m, which puts the drone near y =
  // 1.93, clear of both ends.
  ASSERT_GT(outward, kDock.y + 0.5f);
  ASSERT_LT(outward, kLaunch.y - 0.5f);
  pressG();
  EXPECT_FALSE(launcher->deployed);
  EXPECT_TRUE(launcher->isMoving());
  EXPECT_LT(drone->position().y, outward);
  simulate(1);
  EXPECT_FALSE(launcher->isMoving());
  EXPECT_LT(distance(drone->position(), kDock), 1e-6f);
  // Docked and at rest, the drone is left wherever something puts it.
  drone->setPosition({5, 5, 5});
  simulate(0.5);
  EXPECT_LT(distance(drone->position(), {5, 5, 5}), 1e-6f);
}

TEST_F(SentinelDroneFixture, ToggleDroneActsExactlyAsTheKey) {
  launcher->ToggleDrone();
  EXPECT_TRUE(launcher->deployed);
  EXPECT_TRUE(launcher->isMoving());
  simulate(1);
  // The margin has to exceed the 0.2 m bob, since the drone is already hovering by now.
  EXPECT_LT(distance(drone->position(), kLaunch), 0.25f);
}

TEST_F(SentinelDroneFixture, AtTimeScaleZeroGFlipsTheStateButTheDroneStaysUntilTimeRuns) {
  world.setTimeScale(0);
  pressG();
  EXPECT_TRUE(launcher->deployed);
  simulate(1);
  EXPECT_LT(distance(drone->position(), kDock), 1e-6f);
  pressG();
  EXPECT_FALSE(launcher->deployed);
  // This third press leaves the drone deployed, so once time runs it flies out as if pressed once.
  pressG();
  EXPECT_TRUE(launcher->deployed);
  world.setTimeScale(1);
  simulate(1);
  EXPECT_FALSE(launcher->isMoving());
  EXPECT_LT(distance(drone->position(), kLaunch), 0.25f);
}

TEST_F(SentinelDroneFixture, ATravellingLaunchPointIsChasedAndAFastOneLeavesTheDroneBehind) {
  pressG();
  simulate(1);
  ASSERT_FALSE(launcher->isMoving());
  // 10 m/s away along X: faster than the drone's 4 m/s.
  simulate(1, [&](int) { launch->setPosition(launch->position() + Vec3{10 * float(kFrame), 0, 0}); });
  // In that second the point moves 10 m and the drone about 4 m, leaving a gap near 6 m; the
  // limits of 5 m and 3.5 m allow for rounding and the bob.
  const float lag = distance(drone->position(), launch->position());
  EXPECT_GT(lag, 5.0f);
  EXPECT_GT(drone->position().x, kLaunch.x + 3.5f);  // it kept chasing
  // The point stops: the drone catches up and hovers over it again.
  simulate(3);
  // Closing 6 m takes about 1.5 s of the 3 s given. Height is left out because the drone bobs.
  EXPECT_LT(std::fabs(drone->position().x - launch->position().x), 1e-4f);
}

TEST_F(SentinelDroneFixture, MissingDroneStillFlipsTheStateOnG) {
  launcher->drone.reset();
  pressG();
  EXPECT_TRUE(launcher->deployed);
  EXPECT_TRUE(launcher->isMoving());
  pressG();
  EXPECT_FALSE(launcher->deployed);
}

TEST_F(SentinelDroneFixture, DeployedInTheSceneFileFliesOutFromTheFirstFrame) {
  // The flag is set before any frame has run, so the launcher has to start the flight from the
  // flag alone, without a key press.
  wire(*launcher, {{"deployed", true}});
  simulate(1);
  EXPECT_LT(distance(drone->position(), kLaunch), 0.25f);
}

}  // namespace
}  // namespace vctest
