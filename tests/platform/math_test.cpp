/*
 * Checks the vector, scalar, smoothing and colour functions of platform/math.h, mostly with tables
 * of inputs and expected results. Functions meant to be called frame after frame are also run in
 * loops that check every step, since a small overshoot or a stall shows only there. A rule that
 * recurs is that a vector too short to normalise counts as having no direction, and the functions
 * then return a harmless fixed result. smoothDamp keeps its velocity in a variable owned by the
 * caller, which must be passed back unchanged on the next call.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/math_expect.h"

namespace plat {
namespace {

using namespace math_test;

// --- normalisation ----------------------------------------------------------

TEST(VectorNormalise, GivesUnitLengthAboveTheThresholdAndZeroAtOrBelowIt) {
  struct Case {
    Vec3 in, out;
  };
  // The threshold applies to the length, not to single components: three components of 5e-6 give a
  // length of 8.7e-6, which is still too short. A length equal to kNormaliseEpsilon also gives
  // zero, so the comparison must stay strict.
  const std::vector<Case> cases = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -7}, {0, 0, -1}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
      {{0, 1.5e-5f, 0}, {0, 1, 0}},
      {{kNormaliseEpsilon, 0, 0}, {0, 0, 0}},
      {{0, 0, 9e-6f}, {0, 0, 0}},
      {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 n = c.in.normalised();
    expectVecNear(n, c.out, 1e-6f, "normalising " + str(c.in));
    // There is nothing in between: the result is either exactly zero or of unit length, so callers
    // can test for zero to detect a missing direction.
    EXPECT_TRUE(n == Vec3::zero() || std::fabs(n.length() - 1.0f) < 1e-6f);
  }
}

TEST(VectorNormalise, TwoDimensionalVectorsFollowTheSameThreshold) {
  EXPECT_EQ(Vec2(3, 4).normalised(), Vec2(0.6f, 0.8f));
  EXPECT_EQ(Vec2(kNormaliseEpsilon, 0).normalised(), Vec2(0, 0));
  EXPECT_EQ(Vec2(0, 8e-6f).normalised(), Vec2(0, 0));
  const Vec2 justAbove = Vec2(0, -2e-5f).normalised();
  EXPECT_NEAR(justAbove.y, -1.0f, 1e-6f);
}

// --- angles between directions ---------------------------------------------------

TEST(VectorAngle, IsUnsignedDegreesAndZeroForZeroVectors) {
  struct Case {
    Vec3 from, to;
    float deg;
  };
  // The row at 1e-3 rules out a plain acos of the cosine: that cosine is only 5e-7 below 1, about
  // eight float steps, far too coarse for the tolerance. The expected value is 0.001 radians *
  // 57.2958. In the last row the second vector is too short to have a direction, so the answer is
  // 0 and not 90.
  const std::vector<Case> cases = {
      {Vec3::forward(), Vec3::right(), 90},
      {Vec3::right(), Vec3::forward(), 90},
      {Vec3::forward(), Vec3::back(), 180},
      {Vec3::forward(), Vec3::forward() * 3, 0},
      {Vec3::forward(), {1, 0, 1}, 45},
      {{1, 1, 0}, {-1, 0, 0}, 135},
      {{0.1f, 0.2f, 0.3f}, {0.7f, 1.4f, 2.1f}, 0},  // cosine rounds above 1
      {{0.1f, 0.2f, 0.3f}, {-0.7f, -1.4f, -2.1f}, 180},
      {Vec3::forward(), {0, 1e-3f, 1}, 0.0572958f},  // small angles keep their precision
      {Vec3::zero(), Vec3::forward(), 0},
      {Vec3::forward(), {1e-6f, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const float a = angle(c.from, c.to);
    // The parallel and opposite rows can round the cosine just past 1 or -1, where acos returns
    // NaN.
    ASSERT_TRUE(std::isfinite(a)) << str(c.from) << " " << str(c.to);
    EXPECT_NEAR(a, c.deg, 1e-4f) << str(c.from) << " " << str(c.to);
  }
}

TEST(VectorSignedAngle, IsPositiveForTheLeftHandedTurnAboutTheAxis) {
  struct Case {
    Vec3 from, to, axis;
    float deg;
  };
  // The axis supplies only the sign; its length is ignored and reversing it negates the result. In
  // the last row {1, 5, 1} is off the plane of the turn, and the answer is the full angle between
  // the vectors, about 78.9 degrees, not the 45 degrees between their projections.
  const std::vector<Case> cases = {
      {Vec3::forward(), Vec3::right(), Vec3::up(), 90},
      {Vec3::right(), Vec3::forward(), Vec3::up(), -90},
      {Vec3::forward(), Vec3::right(), Vec3::down(), -90},
      {Vec3::forward(), Vec3::down(), Vec3::right(), 90},
      {Vec3::right(), Vec3::up(), Vec3::forward(), 90},
      {Vec3::forward(), {-1, 0, 1}, Vec3::up() * 4, -45},
      {Vec3::forward(), {1, 5, 1}, Vec3::up(), angle(Vec3::forward(), {1, 5, 1})},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.deg, 1e-4f)
        << str(c.from) << " -> " << str(c.to) << " about " << str(c.axis);
    // Turning by the signed angle about the axis must land on `to` when both
    // directions lie in the plane of the turn.
    if (std::fabs(dot(c.from, c.axis)) < 1e-6f && std::fabs(dot(c.to, c.axis)) < 1e-6f) {
      const Quat turn = Quat::angleAxis(signedAngle(c.from, c.to, c.axis), c.axis);
      expectVecNear(turn * c.from.normalised(), c.to.normalised(), kTol);
    }
  }
  // Opposite directions have a zero cross product, so nothing decides the sign and only the size
  // is checked.
  EXPECT_NEAR(std::fabs(signedAngle(Vec3::forward(), Vec3::back(), Vec3::up())), 180.0f, 1e-4f);
  EXPECT_EQ(signedAngle(Vec3::zero(), Vec3::right(), Vec3::up()), 0.0f);
}

// --- vector helpers ----------------------------------------------------------------

TEST(VectorProjectOnPlane, RemovesTheNormalComponentAndIgnoresAZeroNormal) {
  struct Case {
    Vec3 v, normal, out;
  };
  // The normal need not have unit length. For {2, 0, 0} on {1, 1, 0} the dot product is 2 and the
  // squared length of the normal is 2, so one whole normal is subtracted, leaving {1, -1, 0}. A
  // normal too short to have a direction leaves v as it was.
  const std::vector<Case> cases = {
      {{1, 2, 3}, Vec3::up(), {1, 0, 3}},    {{1, 2, 3}, {0, 5, 0}, {1, 0, 3}},
      {{1, 2, 3}, Vec3::down(), {1, 0, 3}},  {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
      {{2, 0, 0}, {1, 1, 0}, {1, -1, 0}},    {{1, 2, 3}, Vec3::zero(), {1, 2, 3}},
      {{1, 2, 3}, {0, 1e-6f, 0}, {1, 2, 3}},
  };
  for (const Case& c : cases)
    expectVecNear(projectOnPlane(c.v, c.normal), c.out, kTol, str(c.v) + " on " + str(c.normal));
}

TEST(VectorMoveTowards, StepsByAtMostTheLimitAndLandsExactlyOnTheTarget) {
  struct Case {
    Vec3 current, target;
    float maxDelta;
    Vec3 out;
  };
  // {3, 4, 0} is 5 away, so a step of 5 just arrives, 10 stops there and 2.5 goes half way. Equal
  // points have no direction to move in and must not lead to a division by zero.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}}, {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{1, 1, 1}, {1, 1, 1}, 2, {1, 1, 1}},  {{1, 2, 3}, {7, 8, 9}, 0, {1, 2, 3}},
  };
  for (const Case& c : cases)
    expectVecNear(moveTowards(c.current, c.target, c.maxDelta), c.out, 1e-5f,
                  str(c.current) + " -> " + str(c.target));

  // Stepping along never passes the target and ends on it exactly.
  Vec3 p{-4, 2, 9};
  const Vec3 target{1.5f, -0.5f, 0.25f};
  float lastDistance = distance(p, target);
  // The start is about 10.6 away, so steps of 0.7 arrive on the 16th. The cap only stops a version
  // that never reaches the target from looping for ever, and the check after the loop then fails.
  for (int i = 0; i < 100 && !(p == target); ++i) {
    p = moveTowards(p, target, 0.7f);
    const float d = distance(p, target);
    EXPECT_LT(d, lastDistance);
    lastDistance = d;
  }
  EXPECT_EQ(p, target);
}

TEST(VectorLerp, ClampsTheParameterUnlessUnclamped) {
  const Vec3 a{0, 10, -2}, b{4, 20, 2};
  expectVecNear(lerp(a, b, 0.25f), {1, 12.5f, -1}, 1e-5f);
  expectVecNear(lerp(a, b, 1.5f), b, 1e-5f);
  expectVecNear(lerp(a, b, -1.0f), a, 1e-5f);
  expectVecNear(lerpUnclamped(a, b, 1.5f), {6, 25, 4}, 1e-5f);
  expectVecNear(lerpUnclamped(a, b, -1.0f), {-4, 0, -6}, 1e-5f);
}

// --- smoothing ----------------------------------------------------------------------

TEST(SmoothDamp, SettlesOnTheTargetWithoutEverPassingIt) {
  struct Case {
    float smoothTime, dt;
  };
  const std::vector<Case> cases = {{0.3f, 1 / 60.0f},
                                   {0.1f, 1 / 30.0f},
                                   {1.0f, 0.25f},
                                   {0.05f, 0.5f},  // frame far longer than the smoothing
                                   {0.0f, 1 / 60.0f}};
  for (const Case& c : cases) {
    Vec3 pos{10, -5, 2}, vel{};
    const Vec3 target{1, 1, 1};
    const Vec3 toTarget = target - pos;
    float lastDistance = distance(pos, target);
    // Enough frames to cover four smoothing times, plus one: a time of 1 at 0.25 per frame gives
    // 16 + 1 = 17. The small floor keeps the count sensible for a smoothing time of 0, which still
    // gets two frames.
    const int steps = static_cast<int>(std::ceil(4 * std::max(c.smoothTime, 0.0001f) / c.dt)) + 1;
    for (int i = 0; i < steps; ++i) {
      pos = smoothDamp(pos, target, vel, c.smoothTime, c.dt);
      // The dot product is positive while the target lies ahead as it did at the start, zero on
      // arrival, and negative once it has been passed.
      EXPECT_GE(dot(target - pos, toTarget), 0.0f)
          << "passed the target, smoothTime " << c.smoothTime;
      EXPECT_LE(distance(pos, target), lastDistance + 1e-5f);
      lastDistance = distance(pos, target);
    }
    // A critically damped spring is within 1% of the way after four smoothing times.
    EXPECT_LT(distance(pos, target), 0.01f * toTarget.length()) << "smoothTime " << c.smoothTime;
  }
}

TEST(SmoothDamp, DoesNotArriveInstantly) {
  Vec3 vel{};
  // Starting from rest, a single frame lasting 1/60 of the smoothing time must move a little, but
  // less than a tenth of the way, and leave a forward velocity for the next call.
  const Vec3 p = smoothDamp({0, 0, 0}, {10, 0, 0}, vel, 1.0f, 1 / 60.0f);
  EXPECT_GT(p.x, 0.0f);
  EXPECT_LT(p.x, 1.0f);
  EXPECT_GT(vel.x, 0.0f);
}

TEST(SmoothDamp, SpeedStaysWithinMaxSpeed) {
  Vec3 pos{}, vel{};
  const Vec3 target{100, 0, 0};
  const float dt = 1 / 60.0f, maxSpeed = 5.0f;
  float fastest = 0;
  for (int i = 0; i < 600; ++i) {
    const Vec3 before = pos;
    pos = smoothDamp(pos, target, vel, 0.5f, dt, maxSpeed);
    // Speed is measured from the distance really covered, not from vel, so a limit applied only to
    // the stored velocity would not pass.
    fastest = std::max(fastest, distance(pos, before) / dt);
  }
  EXPECT_LE(fastest, maxSpeed * 1.01f);
  EXPECT_GT(fastest, maxSpeed * 0.9f);  // and it does get up to speed
  // 600 frames of 1/60 s make 10 s, and 5 * 10 = 50; the margin allows for the time spent getting
  // up to speed. The target at 100 is far enough away that slowing down does not come into it.
  EXPECT_NEAR(pos.x, 50.0f, 3.0f);      // about maxSpeed * 10 s
}

TEST(SmoothDamp, ArrivingWithExcessSpeedStopsOnTheTarget) {
  // At 100 per second a frame of 0.1 s could cover 10, while the target is only 1 away. The
  // velocity must be cleared as well as the position held, or the next frame would carry it past
  // the target.
  float vel = 100.0f;
  const float out = smoothDampScalar(9.0f, 10.0f, vel, 0.5f, 0.1f);
  EXPECT_EQ(out, 10.0f);
  EXPECT_EQ(vel, 0.0f);

  // The same in vector form and in the negative direction, so the overshoot test cannot depend on
  // the sign of the movement.
  Vec3 v{0, 0, -100};
  const Vec3 p = smoothDamp({0, 0, 1}, {0, 0, 0}, v, 0.5f, 0.1f);
  EXPECT_EQ(p, Vec3::zero());
  EXPECT_EQ(v, Vec3::zero());
}

TEST(SmoothDamp, ZeroFrameTimeChangesNothing) {
  float vel = 3.0f;
  // A velocity worked out as distance over frame time would be 0 / 0 here, so a zero frame must
  // leave both the position and the stored velocity alone.
  EXPECT_EQ(smoothDampScalar(2.0f, 8.0f, vel, 0.3f, 0.0f), 2.0f);
  EXPECT_EQ(vel, 3.0f);
  Vec3 v{1, 2, 3};
  EXPECT_EQ(smoothDamp({4, 5, 6}, {0, 0, 0}, v, 0.3f, 0.0f), Vec3(4, 5, 6));
  EXPECT_EQ(v, Vec3(1, 2, 3));
}

// --- scalar helpers ------------------------------------------------------------------

TEST(ScalarHelpers, ClampAndLerpAndMoveTowards) {
  EXPECT_EQ(clamp01(-0.5f), 0.0f);
  EXPECT_EQ(clamp01(0.25f), 0.25f);
  EXPECT_EQ(clamp01(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(lerpScalar(2, 6, 0.25f), 3.0f);
  EXPECT_FLOAT_EQ(lerpScalar(2, 6, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(lerpScalar(2, 6, -2.0f), 2.0f);

  struct Case {
    float current, target, maxDelta, out;
  };
  // The step is a size and the direction comes from the target: 0 towards -10 by 3 gives -3, while
  // 9 towards 10 by 3 stops at 10.
  const std::vector<Case> cases = {{0, 10, 3, 3}, {0, -10, 3, -3},       {9, 10, 3, 10},
                                   {5, 5, 1, 5},  {-2, -1, 0.5f, -1.5f}, {4, 8, 0, 4}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(moveTowardsScalar(c.current, c.target, c.maxDelta), c.out)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(ScalarHelpers, RepeatWrapsIntoTheHalfOpenRange) {
  struct Case {
    float t, length, out;
  };
  // Negative input wraps upwards, -10 to 350, where fmod would keep it negative. For -1e-7 adding
  // the length rounds to exactly 360 in float, which is outside the range, so the result must come
  // back as 0.
  const std::vector<Case> cases = {{370, 360, 10}, {-10, 360, 350}, {720, 360, 0},
                                   {360, 360, 0},  {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},
                                   {0, 5, 0},      {-1e-7f, 360, 0}};
  for (const Case& c : cases) {
    const float r = repeat(c.t, c.length);
    EXPECT_GE(r, 0.0f) << c.t;
    EXPECT_LT(r, c.length) << c.t;
    EXPECT_NEAR(r, c.out, 1e-4f) << c.t << " in " << c.length;
  }
}

TEST(ScalarHelpers, DeltaAngleIsTheShortestSignedDifference) {
  struct Case {
    float current, target, out;
  };
  // Whole turns drop out and the rest is folded to the nearer side: 190 becomes 190 - 360 = -170,
  // and 170 to -170 is 20 across the seam. Exactly half a turn keeps the positive sign.
  const std::vector<Case> cases = {
      {10, 30, 20},   {350, 10, 20}, {10, 350, -20}, {0, 180, 180},      {720, 10, 10},
      {0, 190, -170}, {-10, 10, 20}, {0, -90, -90},  {45, 45 + 3600, 0}, {170, -170, 20}};
  for (const Case& c : cases)
    EXPECT_NEAR(deltaAngle(c.current, c.target), c.out, 1e-3f) << c.current << " -> " << c.target;
}

TEST(ScalarHelpers, LerpAngleGoesTheShortWayAndClamps) {
  struct Case {
    float a, b, t, out;
  };
  const std::vector<Case> cases = {{350, 10, 0.5f, 0},  {10, 350, 0.5f, 0},   {0, 270, 0.5f, 315},
                                   {0, 90, 0.5f, 45},   {0, 90, 2.0f, 90},    {0, 90, -1.0f, 0},
                                   {720, 30, 1.0f, 30}, {100, 100, 0.7f, 100}};
  // From 0 to 270 the short way is -90, so half of it is -45, the same direction as 315. angleGap
  // accepts either form.
  for (const Case& c : cases)
    EXPECT_NEAR(angleGap(lerpAngle(c.a, c.b, c.t), c.out), 0.0, 1e-3)
        << c.a << " -> " << c.b << " at " << c.t;
  // Close to the start, not the other way round the circle.
  EXPECT_NEAR(lerpAngle(350, 10, 0.25f), 355.0f, 1e-3f);
}

// --- colour --------------------------------------------------------------------------

TEST(ColorLerp, BlendsEachChannelWithAClampedParameter) {
  // Red and alpha rise, blue falls and green covers only half the range, so at 0.5 green must be
  // 0.5 + 0.5 * 0.5 = 0.75 while the others meet at 0.5.
  const Color a{0, 0.5f, 1, 0}, b{1, 1, 0, 1};
  struct Case {
    float t;
    Color out;
  };
  const std::vector<Case> cases = {
      {0, a}, {1, b}, {0.5f, {0.5f, 0.75f, 0.5f, 0.5f}}, {-2, a}, {5, b}};
  for (const Case& c : cases) {
    const Color got = lerp(a, b, c.t);
    EXPECT_NEAR(got.r, c.out.r, 1e-6f) << c.t;
    EXPECT_NEAR(got.g, c.out.g, 1e-6f) << c.t;
    EXPECT_NEAR(got.b, c.out.b, 1e-6f) << c.t;
    EXPECT_NEAR(got.a, c.out.a, 1e-6f) << c.t;
  }
}

}  // namespace
}  // namespace plat
