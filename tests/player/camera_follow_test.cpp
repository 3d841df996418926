// The target-point follow camera: the target's own "CameraPoint" child when it
// has one, else a local offset looking at a point above the target; both eased
// at smoothSpeed per second of scaled time.
#include <string>

#include <gtest/gtest.h>

#include "platform/math.h"
#include "player/camera_follow.h"
#include "support/scene_binding.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Positions are in world units and compared per axis, while rotations are compared as one angle in
// degrees. The two tolerances can't stand in for each other.
constexpr float kPosTol = 1e-3f;
constexpr float kAngleTol = 0.05f;  // degrees

// A tolerance of 0 demands exact equality on every axis; the standing-still tests rely on that.
void expectNear(Vec3 a, Vec3 b, float tol = kPosTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Each test starts with a truck at (10, 0, 5) facing +X and a camera far off, turned another way,
// so both moving and turning have a gap to close. No target is set here: tests either write the
// target field or call SetTarget, because the two paths trigger the camera point lookup
// differently.
class CameraFollowTest : public vctest::WorldFixture {
 protected:
  // The prefix of the missing-point warning. The target's name follows it directly, so tests
  // append "Truck" or "Van" to get the full line.
  static constexpr const char* kMissing = "CameraPoint não encontrado em: ";

  SceneObject* truck = nullptr;
  SceneObject* cam = nullptr;
  CameraFollow* follow = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    truck = &make("Truck");
    truck->transform().setPositionAndRotation({10, 0, 5}, Quat::euler(0, 90, 0));
    cam = &make("FollowCamera");
    cam->transform().setPositionAndRotation({-20, 12, 30}, Quat::euler(5, 200, 0));
    follow = &cam->addComponent<CameraFollow>();
  }
  // One frame long enough (smoothSpeed 8 × 0.125 s = 1) to land in one step.
  void landingFrame() { world.runFrame(0.125); }
  // Reads the truck's present position, so call it after the truck has been moved. The height is
  // added along world up, whatever the truck's rotation or scale.
  Quat lookFrom(Vec3 from, float height = 1.5f) const {
    return Quat::lookRotation(truck->transform().position() + Vec3::up() * height - from, Vec3::up());
  }
  size_t missingWarnings() const { return logs.count(kMissing); }
};

TEST_F(CameraFollowTest, WithoutCameraPointLandsOnTheLocalOffsetLookingAboveTheTargetInOneLongFrame) {
  EXPECT_FLOAT_EQ(follow->smoothSpeed, 8);
  EXPECT_FLOAT_EQ(follow->lookHeight, 1.5f);
  expectNear(follow->defaultOffset, {0, 4, -7});
  // Writing the field directly is enough; the component picks up the new target in its next frame.
  follow->target = truck->transform().ref();
  landingFrame();
  // The truck faces +X, so 7 m behind it is 7 m toward -X.
  Vec3 desired{3, 4, 5};
  expectNear(cam->transform().position(), desired);
  EXPECT_LT(angle(cam->transform().rotation(), lookFrom(desired)), kAngleTol);

  // A longer frame still lands on the goal rather than overshooting it.
  truck->transform().setPositionAndRotation({0, 0, 0}, Quat::euler(0, 0, 0));
  // Turns the camera away again so that the next frame has a rotation to correct as well as a
  // position.
  cam->transform().setRotation(Quat::euler(0, 120, 0));
  // 8 × 0.3 s gives 2.4, which would carry the camera well past the goal if the share of the gap
  // were not held at 1.
  world.runFrame(0.3);
  expectNear(cam->transform().position(), {0, 4, -7});
  EXPECT_LT(angle(cam->transform().rotation(), lookFrom({0, 4, -7})), kAngleTol);
}

// The offset goes through the target's full transform. With yaw 90 and scale 2, (0, 4, -7) becomes
// (0, 8, -14), turns to (-14, 8, 0) and, added to (10, 0, 5), gives (-4, 8, 5). The look height
// stays 1.5 even at scale 2.
TEST_F(CameraFollowTest, OffsetTurnsAndScalesWithTheTargetWhileTheLookPointUsesWorldUp) {
  struct Case {
    Quat rotation;
    Vec3 scale;
    Vec3 desired;
  } cases[] = {
      {Quat::euler(0, 0, 0), {1, 1, 1}, {10, 4, -2}},
      {Quat::euler(0, 180, 0), {1, 1, 1}, {10, 4, 12}},
      {Quat::euler(0, 90, 0), {2, 2, 2}, {-4, 8, 5}},
      // Rolled on its side: the "up" part of the offset lies along world -X,
      // yet the camera still looks at 1.5 m above the origin along world up.
      {Quat::euler(0, 0, 90), {1, 1, 1}, {6, 0, -2}},
  };
  follow->target = truck->transform().ref();
  // Each case starts where the last one left the camera. A landing frame closes the whole gap, so
  // the order of the cases doesn't matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desired.x << "," << c.desired.y << "," << c.desired.z);
    truck->transform().setRotation(c.rotation);
    truck->transform().setLocalScale(c.scale);
    landingFrame();
    expectNear(cam->transform().position(), c.desired);
    EXPECT_LT(angle(cam->transform().rotation(), lookFrom(c.desired)), kAngleTol);
  }
}

// The share is 8/60, about 0.133, so one frame takes the camera from (-20, 12, 30) to roughly
// (-16.93, 10.93, 26.67).
TEST_F(CameraFollowTest, EasesInByRateTimesFrameTimeEachFrame) {
  follow->target = truck->transform().ref();
  Vec3 start = cam->transform().position();
  Quat startRot = cam->transform().rotation();
  Vec3 desired{3, 4, 5};
  frame();
  float f = 8.0f / 60.0f;
  Vec3 expected = start + (desired - start) * f;
  expectNear(cam->transform().position(), expected);
  // The look rotation is measured from the position already reached in this frame, not from the
  // start. The camera therefore has to move before it turns.
  Quat look = lookFrom(expected);
  EXPECT_LT(angle(cam->transform().rotation(), slerp(startRot, look, f)), kAngleTol);
  // Short of the goal after one frame, closer after more.
  float firstGap = (cam->transform().position() - desired).length();
  EXPECT_GT(firstGap, 1.0f);
  // At 60 frames a second, half a second leaves (1 - 8/60)^30 of the gap, about 1.4%, well under
  // the 5% allowed.
  simulate(0.5);
  EXPECT_LT((cam->transform().position() - desired).length(), firstGap * 0.05f);
}

// With a camera point, the goal is the child's world pose, here position (7, 2, 5). The rotation
// is the child's own, with no look-at toward the truck.
TEST_F(CameraFollowTest, CopiesTheTargetsDirectCameraPointChildEasedAndLandsOnItInOneLongFrame) {
  SceneObject& point = make("CameraPoint", truck);
  point.transform().setLocalPosition({0, 2, -3});
  point.transform().setLocalRotation(Quat::euler(20, 0, 0));
  follow->target = truck->transform().ref();

  Vec3 start = cam->transform().position();
  Quat startRot = cam->transform().rotation();
  frame();
  float f = 8.0f / 60.0f;
  expectNear(cam->transform().position(), start + (point.transform().position() - start) * f);
  EXPECT_LT(angle(cam->transform().rotation(), slerp(startRot, point.transform().rotation(), f)), kAngleTol);

  landingFrame();
  expectNear(cam->transform().position(), point.transform().position());
  EXPECT_LT(angle(cam->transform().rotation(), point.transform().rotation()), kAngleTol);
  EXPECT_EQ(missingWarnings(), 0u);
}

TEST_F(CameraFollowTest, ACameraPointDeeperThanADirectChildDoesNotCount) {
  // The point hangs under the turret, a grandchild of the truck, so the search of direct children
  // misses it and the local offset applies.
  SceneObject& turret = make("Turret", truck);
  make("CameraPoint", &turret).transform().setLocalPosition({0, 9, 9});
  follow->target = truck->transform().ref();
  landingFrame();
  expectNear(cam->transform().position(), {3, 4, 5});
  // Compares the whole log, so a second warning or any other message would fail here too.
  EXPECT_EQ(logs.lines(), std::vector<std::string>{std::string(kMissing) + "Truck"});
}

// The result of a lookup is remembered per target, found or not. Half a second of frames adds one
// warning, and only the switch to the van adds another.
TEST_F(CameraFollowTest, WarnsOncePerTargetChangeNotEveryFrame) {
  SceneObject& van = make("Van");
  follow->target = truck->transform().ref();
  simulate(0.5);
  EXPECT_EQ(missingWarnings(), 1u);
  follow->target = van.transform().ref();
  simulate(0.5);
  EXPECT_EQ(missingWarnings(), 2u);
  EXPECT_TRUE(logs.contains(std::string(kMissing) + "Van"));
  EXPECT_EQ(logs.entries().back().level, LogLevel::warning);
}

TEST_F(CameraFollowTest, SetTargetRepeatsTheLookupEvenForTheSameTarget) {
  follow->SetTarget(truck->transform().ref());
  simulate(0.2);
  EXPECT_EQ(missingWarnings(), 1u);
  // The target is unchanged, so a plain comparison with the previous one would skip the lookup;
  // the call itself has to force it.
  follow->SetTarget(truck->transform().ref());
  simulate(0.2);
  EXPECT_EQ(missingWarnings(), 2u);

  // A camera point added since is found only through a new lookup.
  SceneObject& point = make("CameraPoint", truck);
  point.transform().setLocalPosition({0, 1, 0});
  // The failed lookup still stands, so the camera keeps to the offset goal (3, 4, 5) although the
  // child now exists.
  landingFrame();
  expectNear(cam->transform().position(), {3, 4, 5});
  follow->SetTarget(truck->transform().ref());
  landingFrame();
  expectNear(cam->transform().position(), point.transform().position());
  // Still 2, because the third lookup succeeds and has nothing to report.
  EXPECT_EQ(missingWarnings(), 2u);
}

TEST_F(CameraFollowTest, ASceneBindingSetsTheTargetByPathAndNullClearsIt) {
  SceneObject& point = make("CameraPoint", truck);
  point.transform().setLocalPosition({0, 1, 0});
  // The binding names objects and the method as text. The argument "Truck" has to arrive as a
  // reference to that object's transform.
  vctest::callSceneBinding(world, {{"target", "FollowCamera"}, {"component", "CameraFollow"},
                                   {"method", "SetTarget"}, {"argument", "Truck"}});
  EXPECT_EQ(follow->target.get(), &truck->transform());
  landingFrame();
  expectNear(cam->transform().position(), point.transform().position());

  // A null argument has to reach SetTarget as an empty reference and clear the earlier target.
  vctest::callSceneBinding(world, {{"target", "FollowCamera"}, {"component", "CameraFollow"},
                                   {"method", "SetTarget"}, {"argument", nullptr}});
  EXPECT_FALSE(follow->target);
}

TEST_F(CameraFollowTest, FallsBackToTheOffsetWhenItsCameraPointIsRemovedWithoutNewWarnings) {
  SceneObject& point = make("CameraPoint", truck);
  point.transform().setLocalPosition({0, 1, 0});
  follow->target = truck->transform().ref();
  landingFrame();
  expectNear(cam->transform().position(), point.transform().position());
  // Removal is deferred, so one more frame must pass before the remembered point is gone. Then the
  // offset takes over without a new lookup, which is why no warning appears.
  world.remove(point);
  frame();  // removal lands at the end of this frame
  landingFrame();
  expectNear(cam->transform().position(), {3, 4, 5});
  EXPECT_EQ(missingWarnings(), 0u);
}

TEST_F(CameraFollowTest, StandsStillAtTimeScaleZero) {
  follow->target = truck->transform().ref();
  // One ordinary frame leaves the camera partway to its goal, so any movement during the pause
  // would show.
  frame();
  Vec3 pos = cam->transform().position();
  Quat rot = cam->transform().rotation();
  world.setTimeScale(0);
  simulate(1);
  expectNear(cam->transform().position(), pos, 0);
  EXPECT_LT(angle(cam->transform().rotation(), rot), 1e-4f);
}

TEST_F(CameraFollowTest, DoesNothingAndLogsNothingWithoutATarget) {
  Vec3 pos = cam->transform().position();
  simulate(0.5);
  expectNear(cam->transform().position(), pos, 0);
  // A target that is removed leaves the camera where it was, too.
  follow->target = truck->transform().ref();
  world.remove(*truck);
  frame();  // the truck is still there during this frame; gone at its end
  pos = cam->transform().position();
  simulate(0.5);
  expectNear(cam->transform().position(), pos, 0);
  EXPECT_EQ(missingWarnings(), 1u);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(CameraFollowTest, SceneFileFieldsLoadByTheirOwnNames) {
  // Every number differs from its default, so a field that failed to load can't pass by chance.
  wire(*follow, {{"target", "Truck"}, {"defaultOffset", {1, 2, -3}}, {"smoothSpeed", 4}, {"lookHeight", 0.5}});
  EXPECT_EQ(follow->target.get(), &truck->transform());
  expectNear(follow->defaultOffset, {1, 2, -3});
  EXPECT_FLOAT_EQ(follow->smoothSpeed, 4);
  EXPECT_FLOAT_EQ(follow->lookHeight, 0.5f);
}

}  // namespace
