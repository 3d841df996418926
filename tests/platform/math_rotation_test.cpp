/*
 * Checks the rotation side of platform/math.h in a world where x is right, y is up and z is
 * forward. Most checks carry vectors through a quaternion and compare where they land, because q
 * and -q are the same rotation and differ in every component. The first tests pin the turn senses
 * of euler, angleAxis and the product; the later ones use those same functions to build their
 * expected values. When several tests fail together, start with the earliest. The tests share no
 * state, only kTol and the helpers in math_expect.h.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/math_expect.h"

namespace plat {
namespace {

using namespace math_test;

// --- turn senses of the left-handed world --------------------------------------

TEST(QuatRotation, PositiveTurnsFollowTheLeftHandedConventions) {
  struct Case {
    const char* name;
    Quat q;
    Vec3 in, out;
  };
  // The yaw, pitch and roll rows each fix the sign of one axis, and the angleAxis rows repeat them
  // so that the two ways of building a turn cannot disagree. The 45 degree row guards the
  // half-angle step: x and z must both be sin 45 = cos 45 = 0.7071, while using the whole angle as
  // the half angle would turn forward all the way to right.
  const std::vector<Case> cases = {
      {"yaw +90 turns forward to right", Quat::euler(0, 90, 0), Vec3::forward(), Vec3::right()},
      {"yaw +90 turns right to back", Quat::euler(0, 90, 0), Vec3::right(), Vec3::back()},
      {"yaw -90 turns forward to left", Quat::euler(0, -90, 0), Vec3::forward(), Vec3::left()},
      {"yaw 180 turns forward to back", Quat::euler(0, 180, 0), Vec3::forward(), Vec3::back()},
      {"pitch +90 puts the nose down", Quat::euler(90, 0, 0), Vec3::forward(), Vec3::down()},
      {"pitch -90 puts the nose up", Quat::euler(-90, 0, 0), Vec3::forward(), Vec3::up()},
      {"roll +90 lifts right to up", Quat::euler(0, 0, 90), Vec3::right(), Vec3::up()},
      {"roll +90 carries up to left", Quat::euler(0, 0, 90), Vec3::up(), Vec3::left()},
      {"angleAxis about up", Quat::angleAxis(90, Vec3::up()), Vec3::forward(), Vec3::right()},
      {"angleAxis about right", Quat::angleAxis(90, Vec3::right()), Vec3::forward(), Vec3::down()},
      {"angleAxis about forward", Quat::angleAxis(90, Vec3::forward()), Vec3::right(), Vec3::up()},
      {"angleAxis ignores axis length", Quat::angleAxis(90, {0, 5, 0}), Vec3::forward(),
       Vec3::right()},
      {"yaw 45 halves the turn",
       Quat::euler(0, 45, 0),
       Vec3::forward(),
       {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) expectVecNear(c.q * c.in, c.out, kTol, c.name);
}

TEST(QuatRotation, EulerAppliesRollThenPitchThenYaw) {
  // Pitch 90 then yaw 90 leaves the right wing pointing back; the other order
  // would have pointed it up.
  expectVecNear(Quat::euler(90, 90, 0) * Vec3::right(), Vec3::back(), kTol);
  // Roll 90 lifts up to left, then yaw 90 carries left to forward.
  expectVecNear(Quat::euler(0, 90, 90) * Vec3::up(), Vec3::forward(), kTol);

  // These mix single turns, general ones, a yaw beyond 180 and a pitch of exactly 90. At that
  // pitch the angles are no longer unique, but building the rotation from them is still well
  // defined.
  const std::vector<Vec3> angles = {
      {30, 0, 0}, {0, 0, 30}, {20, 40, 60}, {-70, 200, 15}, {90, 10, 80}};
  for (Vec3 e : angles) {
    // Reads from right to left: roll about forward, then pitch about right, then yaw about up. The
    // axes are the fixed world axes, so swapping any two factors gives a different rotation for
    // the mixed rows.
    const Quat composed = Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) *
                          Quat::angleAxis(e.z, Vec3::forward());
    expectSameRotation(Quat::euler(e), composed, kTol, "euler " + str(e));
  }
}

TEST(QuatRotation, ProductAppliesTheRightOperandFirst) {
  const Quat yaw = Quat::angleAxis(90, Vec3::up());
  const Quat pitch = Quat::angleAxis(90, Vec3::right());
  // Pitch first: forward goes down, and yaw leaves down alone.
  expectVecNear((yaw * pitch) * Vec3::forward(), Vec3::down(), kTol);
  // Yaw first: forward goes right, and pitch leaves right alone.
  expectVecNear((pitch * yaw) * Vec3::forward(), Vec3::right(), kTol);

  // General angles and a vector off every axis, so a swapped operand or a wrong sign cannot cancel
  // out as it might with quarter turns. The vector is about 2.35 long, so an unwanted change of
  // scale would show as well.
  const Quat a = Quat::euler(10, 20, 30), b = Quat::euler(-40, 75, 5);
  const Vec3 v{0.3f, -1.2f, 2.0f};
  expectVecNear((a * b) * v, a * (b * v), kTol);
}

TEST(QuatRotation, InverseUndoesTheRotation) {
  // The last two entries are the same turn: {0, 0.6, 0, 0.8} has length 1 because 0.36 + 0.64 = 1,
  // and doubling it gives length 2.
  const std::vector<Quat> rotations = {Quat::euler(10, 20, 30), Quat::euler(90, 0, 0),
                                       Quat::euler(-45, 270, 180), Quat{0, 0.6f, 0, 0.8f},
                                       Quat{0, 1.2f, 0, 1.6f}};  // not unit length
  const Vec3 v{1.5f, -2.0f, 0.25f};
  for (const Quat& q : rotations) {
    // Vectors are rotated with the unit copy, so the round trip can be compared with v directly.
    // The raw q, which may have length 2, is used only in the product with its own inverse.
    const Quat u = q.normalised();
    expectVecNear(u.inverse() * (u * v), v, kTol);
    expectSameRotation(q * q.inverse(), Quat::identity(), kTol);
  }
  // A zero quaternion has no direction, and dividing by its length would give NaN. The contract
  // here is only that the result is finite, not which rotation comes back.
  EXPECT_TRUE(isFinite(Quat{0, 0, 0, 0}.inverse()));
  EXPECT_TRUE(isFinite(Quat{0, 0, 0, 0}.normalised()));
}

// --- Euler angles read back ------------------------------------------------------

TEST(QuatEulerAngles, ReadBackTheAnglesTheyWereMadeFrom) {
  // Pitch within -90..90 (stored as 270..360 for negative) is the canonical
  // form, so these come back exactly as given.
  const std::vector<Vec3> cases = {
      {0, 0, 0},
      {10, 20, 30},
      {45, 180, 270},
      {300, 10, 350},
      {89, 45, 45},
      {271, 200, 100},
      {0, 359.5f, 0},
      {0, 0, 180},
      {30, 0, 0},
      {0, 270, 0},
      {330, 90, 0},
      {5, 355, 5},
      {0.01f, 0.02f, 359.99f},
  };
  for (Vec3 e : cases) {
    // The angles are compared through angleGap because they live on a circle: 359.9999 read back
    // for 0 is a difference of 0.0001, not 360. The tolerance is in degrees.
    const Vec3 back = Quat::euler(e).eulerAngles();
    EXPECT_NEAR(angleGap(back.x, e.x), 0, 1e-3) << "pitch of " << str(e) << " got " << str(back);
    EXPECT_NEAR(angleGap(back.y, e.y), 0, 1e-3) << "yaw of " << str(e) << " got " << str(back);
    EXPECT_NEAR(angleGap(back.z, e.z), 0, 1e-3) << "roll of " << str(e) << " got " << str(back);
  }
}

TEST(QuatEulerAngles, StraightUpOrDownPutsTheWholeTurnInYaw) {
  struct Case {
    Vec3 in, out;
  };
  // With the nose straight down, yaw and roll turn about the same vertical line in opposite
  // senses, so only yaw minus roll survives: 30 - 20 = 10. Straight up they add: 30 + 20 = 50. The
  // readback puts all of it in yaw with roll 0, and a pitch of -90 comes back as 270.
  const std::vector<Case> cases = {
      {{90, 30, 0}, {90, 30, 0}},    {{90, 30, 20}, {90, 10, 0}},  // nose down: roll undoes yaw
      {{270, 30, 20}, {270, 50, 0}},                               // nose up: roll adds to yaw
      {{-90, 0, 45}, {270, 45, 0}},  {{90, 0, 0}, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::euler(c.in);
    const Vec3 e = q.eulerAngles();
    EXPECT_NEAR(angleGap(e.x, c.out.x), 0, 1e-3) << str(c.in) << " got " << str(e);
    EXPECT_NEAR(angleGap(e.y, c.out.y), 0, 1e-3) << str(c.in) << " got " << str(e);
    EXPECT_NEAR(angleGap(e.z, c.out.z), 0, 1e-3) << str(c.in) << " got " << str(e);
    // The angles read back can differ from those put in, so the rotation itself is compared too:
    // {90, 10, 0} must turn things exactly as {90, 30, 20} does.
    expectSameRotation(Quat::euler(e), q, kTol, "gimbal " + str(c.in));
  }
}

TEST(QuatEulerAngles, AnyRotationRebuildsFromItsAnglesWhichLieIn0To360) {
  // A sweep including non-canonical pitches (beyond +-90), near-gimbal pitches
  // and negative or large inputs; the angles may differ but the rotation must not.
  const std::vector<float> pitches = {-400, -135,   -90.05f, -89.9f, -10, 0,  0.001f,
                                      60,   89.99f, 90.02f,  120,    180, 250};
  // Used for both yaw and roll, so the sweep covers 13 * 9 * 9 = 1053 rotations. A pitch of 120 is
  // one that must come back in another form: as 60, with yaw and roll each moved by 180.
  const std::vector<float> others = {-725, -180, -33, 0, 17, 90, 179.9f, 270, 359.999f};
  for (float x : pitches) {
    for (float y : others) {
      for (float z : others) {
        const Quat q = Quat::euler(x, y, z);
        const Vec3 e = q.eulerAngles();
        const std::string what = "euler(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                                 std::to_string(z) + ") read " + str(e);
        // The upper bound is strict. Adding 360 to a tiny negative angle such as -1e-6 rounds to
        // exactly 360 in float, so a simple wrap would break the range here.
        for (float a : {e.x, e.y, e.z}) {
          EXPECT_GE(a, 0.0f) << what;
          EXPECT_LT(a, 360.0f) << what;
        }
        // Canonical pitch runs from -90 to 90, which in the 0 to 360 form means 0 to 90 or 270 to
        // just under 360.
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << what;
        expectSameRotation(Quat::euler(e), q, 2e-4f, what);
      }
    }
  }
}

// --- building rotations from directions ------------------------------------------

TEST(QuatLookRotation, MatchesTheEquivalentEulerTurns) {
  struct Case {
    Vec3 forward, up;
    Quat expected;
  };
  // Only the part of up perpendicular to forward counts. For forward = right, the up {1, 1, 0}
  // loses its x and leaves plain up, so there is no roll. The up {0, 1, 1} is already
  // perpendicular and is kept whole, which takes a 45 degree roll. Likewise {0, -1, 1} looks down
  // by 45 degrees, a positive pitch.
  const std::vector<Case> cases = {
      {Vec3::forward(), Vec3::up(), Quat::identity()},
      {Vec3::right(), Vec3::up(), Quat::euler(0, 90, 0)},
      {Vec3::left(), Vec3::up(), Quat::euler(0, 270, 0)},
      {Vec3::back(), Vec3::up(), Quat::euler(0, 180, 0)},
      {{1, 0, 1}, Vec3::up(), Quat::euler(0, 45, 0)},
      {{0, -1, 1}, Vec3::up(), Quat::euler(45, 0, 0)},
      {{0, 1, 1}, Vec3::up(), Quat::euler(-45, 0, 0)},
      {Vec3::forward() * 5, Vec3::right(), Quat::euler(0, 0, -90)},
      {Vec3::forward(), {0, 3, 0}, Quat::identity()},
      {Vec3::forward(), {0, 1, -1}, Quat::identity()},     // up only partly usable
      {Vec3::right(), {1, 1, 0}, Quat::euler(0, 90, 0)},   // up leaning along forward
      {Vec3::right(), {0, 1, 1}, Quat::euler(0, 90, 45)},  // up leaning back: a roll
  };
  for (const Case& c : cases)
    expectSameRotation(Quat::lookRotation(c.forward, c.up), c.expected, kTol,
                       "look " + str(c.forward) + " up " + str(c.up));
}

TEST(QuatLookRotation, ForwardIsExactAndUpIsKeptAsCloseAsPossible) {
  // No forward here is parallel to one of the ups, which the strict check on up below depends on.
  // The closest pair is {0.01, -3, 0.2} with straight up, about 3.8 degrees away from opposite.
  const std::vector<Vec3> forwards = {
      {0.3f, 0.2f, 0.9f}, {-1, 0.5f, -2}, {0.01f, -3, 0.2f}, {4, 4, -4}};
  const std::vector<Vec3> ups = {Vec3::up(), {0.2f, 1, 0.1f}, {1, 0, 0}, {0, 0, -2}};
  for (Vec3 f : forwards) {
    for (Vec3 up : ups) {
      const Quat q = Quat::lookRotation(f, up);
      const std::string what = "look " + str(f) + " up " + str(up);
      EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f) << what;
      expectVecNear(q * Vec3::forward(), f.normalised(), kTol, what);
      // The new up lies in the plane of forward and the wanted up, on its side,
      // so the new right is perpendicular to the wanted up.
      EXPECT_NEAR(dot(q * Vec3::right(), up.normalised()), 0.0f, kTol) << what;
      // The check on right would also pass for a frame rolled by 180 degrees, since a negated
      // right is still perpendicular. Requiring a positive dot product rules out the upside-down
      // result.
      EXPECT_GT(dot(q * Vec3::up(), up), 0.0f) << what;
    }
  }
}

TEST(QuatLookRotation, DegenerateInputsStillGiveAValidRotation) {
  EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
  EXPECT_EQ(Quat::lookRotation({0, 0, 1e-6f}, Vec3::up()), Quat::identity());

  // Forward along up (or no up at all): the roll is free, but forward must still be honoured.
  const std::vector<std::pair<Vec3, Vec3>> cases = {
      {Vec3::up(), Vec3::up()},        {Vec3::down(), Vec3::up()},     {{0, 5, 0}, {0, 2, 0}},
      {Vec3::forward(), Vec3::zero()}, {Vec3::right(), Vec3::right()}, {{0, 1, 1e-7f}, Vec3::up()},
      {Vec3::back(), Vec3::forward()},
  };
  for (const auto& [f, up] : cases) {
    const Quat q = Quat::lookRotation(f, up);
    const std::string what = "look " + str(f) + " up " + str(up);
    // ASSERT leaves the whole test at the first NaN or infinity, so the checks below do not add
    // noise. The roll is not checked, since several answers are valid for these inputs.
    ASSERT_TRUE(isFinite(q)) << what;
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f) << what;
    expectVecNear(q * Vec3::forward(), f.normalised(), kTol, what);
  }
}

TEST(QuatFromToRotation, CarriesOneDirectionOntoTheOtherByTheShortestTurn) {
  struct Case {
    Vec3 from, to;
  };
  // Besides plain and scaled directions, the table holds exact opposites, whose cross product is
  // zero and gives no axis: any perpendicular axis will do, but one must be chosen. {1e-4, -1, 0}
  // is almost opposite to up, so its cross product is tiny but not zero.
  const std::vector<Case> cases = {
      {Vec3::forward(), Vec3::right()}, {Vec3::forward(), Vec3::forward() * 3},
      {Vec3::up(), {1, 1, 0}},          {{0.2f, -0.5f, 0.9f}, {-3, 1, 0.4f}},
      {Vec3::forward(), Vec3::back()},  {Vec3::right(), Vec3::left()},
      {{1, 1, 1}, {-1, -1, -1}},        {Vec3::up(), {1e-4f, -1, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::fromToRotation(c.from, c.to);
    const Vec3 a = c.from.normalised(), b = c.to.normalised();
    const std::string what = str(c.from) + " -> " + str(c.to);
    ASSERT_TRUE(isFinite(q)) << what;
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f) << what;
    expectVecNear(q * a, b, kTol, what);
    // Landing on b is not enough, because an extra twist about b would land there too. The size of
    // the turn is therefore recovered from w = cos(half turn) and compared in radians: forward to
    // right has w = 0.7071, giving 2 * acos(0.7071) = 1.5708. fabs treats q and -q alike, and min
    // keeps rounding from pushing acos out of its domain.
    const double turn = 2 * std::acos(std::min(1.0, static_cast<double>(std::fabs(q.w))));
    const double wanted = std::acos(std::clamp(static_cast<double>(dot(a, b)), -1.0, 1.0));
    // acos is steep near 1: a w one float step below 1 already reads as a turn of about 7e-4, so
    // the tolerance cannot be much tighter.
    EXPECT_NEAR(turn, wanted, 1e-3) << what;
  }
  // A vector too short to have a direction, on either side, yields no turn at all.
  EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
  EXPECT_EQ(Quat::fromToRotation(Vec3::up(), {0, 1e-6f, 0}), Quat::identity());
}

// --- rotation interpolation ------------------------------------------------------------

TEST(QuatSlerp, FollowsTheShortestArcAtConstantRate) {
  const Quat id = Quat::identity();
  struct Case {
    const char* name;
    Quat a, b;
    float t;
    Quat expected;
  };
  const Quat yaw90 = Quat::euler(0, 90, 0);
  // The same rotation with every sign flipped. Its dot product with the identity is negative, so
  // an interpolation that does not flip one end would go the long way round.
  const Quat yaw90Negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  const std::vector<Case> cases = {
      {"midpoint", id, yaw90, 0.5f, Quat::euler(0, 45, 0)},
      {"quarter", id, yaw90, 0.25f, Quat::euler(0, 22.5f, 0)},
      {"negated end is the same turn", id, yaw90Negated, 0.5f, Quat::euler(0, 45, 0)},
      {"270 is reached the short way", id, Quat::euler(0, 270, 0), 0.5f, Quat::euler(0, -45, 0)},
      {"start", Quat::euler(10, 20, 30), Quat::euler(-50, 100, 0), 0.0f, Quat::euler(10, 20, 30)},
      {"end", Quat::euler(10, 20, 30), Quat::euler(-50, 100, 0), 1.0f, Quat::euler(-50, 100, 0)},
      {"clamped above", id, yaw90, 2.0f, yaw90},
      {"clamped below", id, yaw90, -1.0f, id},
      {"same rotation", yaw90, yaw90, 0.5f, yaw90},
      {"from a turned start", Quat::euler(0, 0, 90), Quat::euler(0, 90, 0) * Quat::euler(0, 0, 90),
       0.5f, Quat::euler(0, 45, 0) * Quat::euler(0, 0, 90)},
  };
  for (const Case& c : cases) {
    const Quat q = slerp(c.a, c.b, c.t);
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f) << c.name;
    expectSameRotation(q, c.expected, kTol, c.name);
  }
  // Without the clamp the turn carries on at the same rate: t = 2 doubles 90 to 180, and t = -0.5
  // goes 45 degrees the other way.
  expectSameRotation(slerpUnclamped(id, yaw90, 2.0f), Quat::euler(0, 180, 0), kTol, "extrapolated");
  expectSameRotation(slerpUnclamped(id, yaw90, -0.5f), Quat::euler(0, -45, 0), kTol, "backwards");
}

TEST(QuatLerp, IsNormalisedClampedAndTakesTheShortWay) {
  const Quat id = Quat::identity();
  const Quat yaw90 = Quat::euler(0, 90, 0);
  const Quat yaw90Negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  // Half way between two rotations the chord and the arc agree.
  expectSameRotation(lerp(id, yaw90, 0.5f), Quat::euler(0, 45, 0), kTol, "midpoint");
  expectSameRotation(lerp(id, yaw90Negated, 0.5f), Quat::euler(0, 45, 0), kTol, "negated end");
  expectSameRotation(lerp(id, yaw90, 3.0f), yaw90, kTol, "clamped");
  expectSameRotation(lerp(id, yaw90, -3.0f), id, kTol, "clamped");
  for (float t : {0.1f, 0.3f, 0.77f}) {
    // Only the length is checked for these uneven values of t, since a normalised lerp does not
    // turn at a constant rate. The chord between two unit quaternions runs inside the unit sphere:
    // half way from the identity to yaw 90 it is only cos 22.5 = 0.924 long before normalising.
    const Quat q = lerp(Quat::euler(10, 0, 5), Quat::euler(-60, 200, 40), t);
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f);
  }
}

TEST(QuatAngle, IsTheSizeOfTheTurnBetweenRotations) {
  const Quat yaw90 = Quat::euler(0, 90, 0);
  struct Case {
    Quat a, b;
    float deg;
  };
  // The 0.01 degree row rules out a plain acos of the dot product: the cosine of half that angle
  // is about 4e-9 below 1, less than a float can show, so it would read as 0. In the last row the
  // pitch is shared and applied first, so only the yaw difference of 60 remains.
  const std::vector<Case> cases = {
      {Quat::identity(), yaw90, 90},
      {Quat::identity(), Quat::euler(0, 270, 0), 90},
      {Quat::identity(), Quat::euler(0, 180, 0), 180},
      {yaw90, Quat{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}, 0},
      {Quat::euler(30, 0, 0), Quat::euler(30, 0, 0), 0},
      {Quat::euler(0, 0, 10), Quat::euler(0, 0, 10.01f), 0.01f},  // small turns stay precise
      {Quat::euler(0, 40, 0) * Quat::euler(20, 0, 0),
       Quat::euler(0, 100, 0) * Quat::euler(20, 0, 0), 60},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(angle(c.a, c.b), c.deg, 2e-3f);
    EXPECT_NEAR(angle(c.b, c.a), c.deg, 2e-3f);
  }
  // The dot product of unit quaternions is the cosine of half the turn, hence 45 for a turn of 90.
  EXPECT_NEAR(dot(Quat::identity(), yaw90), std::cos(45 * kDegToRad), 1e-6f);
}

TEST(QuatRotateTowards, TurnsByAtMostTheStepAndNeverOvershoots) {
  const Quat from = Quat::identity();
  const Quat to = Quat::euler(0, 90, 0);
  struct Case {
    float maxDegrees;
    Quat expected;
  };
  // A step as large as the gap or larger lands on the target, and a negative step stays put rather
  // than turning away.
  const std::vector<Case> cases = {
      {30, Quat::euler(0, 30, 0)}, {89, Quat::euler(0, 89, 0)}, {90, to}, {200, to}, {-10, from}};
  for (const Case& c : cases)
    expectSameRotation(rotateTowards(from, to, c.maxDegrees), c.expected, kTol,
                       "step " + std::to_string(c.maxDegrees));
  EXPECT_EQ(rotateTowards(Quat::euler(10, 20, 30), to, 0.0f), Quat::euler(10, 20, 30));

  // Stepping along closes the gap by exactly the step until it lands on the target.
  Quat q = Quat::euler(-40, 10, 170);
  const Quat target = Quat::euler(20, 250, -30);
  float remaining = angle(q, target);
  int steps = 0;
  // Ends only when angle gives exactly 0, so the last step must land on the target and not merely
  // near it. The gap is at most 180, so steps of 7 need no more than 26 rounds; the cap of 100
  // stops a stalled rotation from looping for ever.
  while (remaining > 0.0f && steps < 100) {
    q = rotateTowards(q, target, 7.0f);
    const float now = angle(q, target);
    // The final step closes only what is left: with 3 degrees to go the gap shrinks by min(7, 3) =
    // 3.
    EXPECT_NEAR(remaining - now, std::min(7.0f, remaining), 2e-3f);
    remaining = now;
    ++steps;
  }
  EXPECT_LT(steps, 100);
  expectSameRotation(q, target, kTol, "arrived");
}

}  // namespace
}  // namespace plat
