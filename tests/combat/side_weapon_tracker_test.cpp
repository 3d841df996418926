// Side-gun aiming: which vehicle each flank's gun takes, how long it keeps
// it, how the pivot turns toward it within its limits, and back to rest.
#include <cmath>

#include "combat/side_gun_fixture.h"

using namespace plat;

namespace {

class SideGunAim : public vctest::SideGunFixture {};

struct FlankCase {
  const char* what;
  Vec3 position;
  bool left, right;  // which gun takes it
};

}  // namespace

TEST_F(SideGunAim, EachGunTakesOnlyVehiclesOnItsOwnFlankNeverTheOwnVehicle) {
  // The vehicle's right is +X; |dot| must exceed 0.25 to count as a flank.
  const FlankCase cases[] = {
      {"left", {-10, 0, 2}, true, false},
      {"right", {10, 0, -3}, false, true},
      {"ahead", {0, 0, 10}, false, false},
      {"behind", {0, 0, -10}, false, false},
      {"ahead, just inside the left dead zone (dot -0.2)", {-2, 0, 9.798f}, false, false},
      {"ahead, just outside it (dot -0.3)", {-3, 0, 9.539f}, true, false},
  };
  frame();
  EXPECT_FALSE(leftTracker.currentTarget) << "the own driving model is never a target";
  EXPECT_FALSE(rightTracker.currentTarget);
  for (const FlankCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& other = makeCar("Other", c.position);
    simulate(0.3);  // past one search
    EXPECT_EQ(leftTracker.currentTarget.get() == &other.transform(), c.left);
    EXPECT_EQ(rightTracker.currentTarget.get() == &other.transform(), c.right);
    EXPECT_EQ(bool(leftTracker.currentTarget), c.left);
    EXPECT_EQ(bool(rightTracker.currentTarget), c.right);
    world.remove(other);
    frame();
  }
}

TEST_F(SideGunAim, TheOwnVehicleIsSkippedOnlyWhenItsDrivingModelSitsOnTheVehicleRoot) {
  // A driving model on a child of the root is another vehicle to the gun.
  SceneObject& trailer = makeCar("Trailer", {-6, 0, 0}, &car);
  frame();
  EXPECT_EQ(leftTracker.currentTarget.get(), &trailer.transform());
}

TEST_F(SideGunAim, TheNearestOnTheFlankWinsAndEverySearchReplacesTheTarget) {
  SceneObject& far = makeCar("Far", {-15, 0, 0});
  SceneObject& near = makeCar("Near", {-8, 0, 4});
  frame();
  EXPECT_EQ(leftTracker.currentTarget.get(), &near.transform());
  // The near one moves round to the front: the next search (0.25 s later) takes the far one.
  near.transform().setPosition({0, 0, 8});
  simulate(0.1);
  EXPECT_EQ(leftTracker.currentTarget.get(), &near.transform()) << "the flank is only judged at search time";
  simulate(0.2);
  EXPECT_EQ(leftTracker.currentTarget.get(), &far.transform());
}

TEST_F(SideGunAim, ANewTargetMustBeInsideTheRangeWhileATrackedOneIsKeptAtTheRangeItself) {
  // The left pivot sits at (-1, 0, 0), 1 m closer to the left than the root.
  leftTracker.searchInterval = 1;
  SceneObject& other = makeCar("Other", {-25, 0, 0});
  frame();
  EXPECT_FALSE(leftTracker.currentTarget) << "25 m from the root is not inside 25 m";
  other.transform().setPosition({-20, 0, 0});
  for (int i = 0; i < 90 && !leftTracker.currentTarget; ++i) frame();  // up to the next search
  ASSERT_EQ(leftTracker.currentTarget.get(), &other.transform());
  // 25 m from the pivot (26 from the root): kept until the next search drops it.
  other.transform().setPosition({-26, 0, 0});
  simulate(0.9);
  EXPECT_TRUE(leftTracker.currentTarget);
  simulate(0.2);
  EXPECT_FALSE(leftTracker.currentTarget);
  // Beyond the range from the pivot it is dropped in the very next frame.
  other.transform().setPosition({-20, 0, 0});
  simulate(1);
  ASSERT_TRUE(leftTracker.currentTarget);
  other.transform().setPosition({-26.5f, 0, 0});
  frame();
  EXPECT_FALSE(leftTracker.currentTarget);
}

TEST_F(SideGunAim, BothGunsSwingTheirAimLinesOntoTheirTargetsAtTheTurnRateAndBackToRestWhenTheyGo) {
  const Vec3 leftSpot{-10, 0, 8}, rightSpot{10, 0, -6};
  SceneObject& l = makeCar("LeftTarget", leftSpot);
  SceneObject& r = makeCar("RightTarget", rightSpot);
  const float startLeft = aimError(left, leftSpot), startRight = aimError(right, rightSpot);
  ASSERT_GT(startLeft, 30);
  ASSERT_GT(startRight, 25);
  frame();
  // One frame turns each pivot by the full 90 deg/s step, toward its target.
  EXPECT_NEAR(angle(left.pivot->transform().localRotation(), Quat::identity()), 90 * kFrame, 1e-2);
  EXPECT_NEAR(angle(right.pivot->transform().localRotation(), Quat::identity()), 90 * kFrame, 1e-2);
  EXPECT_LT(aimError(left, leftSpot), startLeft);
  EXPECT_LT(aimError(right, rightSpot), startRight);
  simulate(1.5);
  EXPECT_LT(aimError(left, leftSpot), 0.5f);
  EXPECT_LT(aimError(right, rightSpot), 0.5f);
  // The right gun's pivot turned the other way round its own Z axis.
  EXPECT_LT(pivotZ(left) * pivotZ(right), 0);

  const Quat leftAim = left.pivot->transform().localRotation();
  world.remove(l);
  world.remove(r);
  frame();  // removal lands at the end of this frame
  frame();
  EXPECT_FALSE(leftTracker.currentTarget);
  EXPECT_NEAR(angle(left.pivot->transform().localRotation(), leftAim), 70 * kFrame, 1e-2) << "returns at 70 deg/s";
  simulate(1);
  EXPECT_EQ(left.pivot->transform().localRotation(), Quat::identity());
  EXPECT_EQ(right.pivot->transform().localRotation(), Quat::identity());
}

TEST_F(SideGunAim, TrackingKeepsThePivotsEulerZInsideItsLimits) {
  leftTracker.minLocalZ = -20;
  leftTracker.maxLocalZ = 20;
  makeCar("WellAhead", {-4, 0, 12});  // about 72 degrees off the rest line, on the left flank
  simulate(2);
  ASSERT_TRUE(leftTracker.currentTarget);
  EXPECT_NEAR(std::abs(pivotZ(left)), 20, 1e-3);
}

TEST_F(SideGunAim, AnEulerZOfExactly180IsTakenAsItIsAndClampedToTheUpperLimit) {
  leftTracker.minLocalZ = -180;  // the defaults
  leftTracker.maxLocalZ = -60;
  left.pivot->transform().setLocalRotation(Quat::euler(0, 0, 180));
  ASSERT_EQ(left.pivot->transform().localEulerAngles().z, 180);
  makeCar("Other", {-10, 0, 3});
  frame();
  EXPECT_NEAR(pivotZ(left), -60, 1e-3);
}

TEST_F(SideGunAim, AGunMissingAnyReferenceNeitherSearchesNorTurns) {
  makeCar("Other", {-10, 0, 8});
  left.pivot->transform().setLocalRotation(Quat::euler(0, 0, 30));
  leftTracker.aimPoint.reset();
  simulate(0.5);
  EXPECT_FALSE(leftTracker.currentTarget);
  EXPECT_NEAR(pivotZ(left), 30, 1e-3);
}

TEST_F(SideGunAim, WithTimeStoppedTheDueSearchRunsOnceButNoPivotTurns) {
  SceneObject& other = makeCar("Other", {-10, 0, 8});
  world.setTimeScale(0);
  const Quat rest = left.pivot->transform().localRotation();
  simulate(0.5);
  EXPECT_EQ(leftTracker.currentTarget.get(), &other.transform());
  EXPECT_EQ(left.pivot->transform().localRotation(), rest);
  world.remove(other);
  makeCar("Second", {-8, 0, 2});
  simulate(0.5);
  EXPECT_FALSE(leftTracker.currentTarget) << "no second search while the clock stands";
}
