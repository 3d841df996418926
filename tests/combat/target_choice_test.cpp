// The single gun's rules for picking a target and leading it, case by case.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/target_choice.h"
#include "combat/unit_direction.h"

using plat::Vec3;

namespace {

// A point `distance` metres from the origin, `degrees` off +Z toward +X.
Vec3 at(float degrees, float distance) {
  const double r = degrees * 3.14159265358979323846 / 180.0;
  return {static_cast<float>(std::sin(r) * distance), 0, static_cast<float>(std::cos(r) * distance)};
}

struct ChoiceCase {
  std::string what;
  std::vector<Vec3> centres;  // offered in this order
  int expected;               // index of the winner, -1 for none
};

int choose(const std::vector<Vec3>& centres, float range = 150, float maxAngle = 35) {
  TargetChooser chooser({0, 0, 0}, {0, 0, 1}, range, maxAngle);
  int best = -1;
  for (size_t i = 0; i < centres.size(); ++i)
    if (chooser.offer(centres[i])) best = static_cast<int>(i);
  return best;
}

}  // namespace

TEST(TargetChoice, PicksBySmallestAngleWithNearTiesGoingToTheNearerInOfferOrder) {
  const std::vector<ChoiceCase> cases = {
      {"straight ahead far beats 10 degrees near", {at(0, 100), at(10, 20)}, 0},
      {"the same met the other way round", {at(10, 20), at(0, 100)}, 1},
      {"X 10.0/100 then Y 10.6/50: the near tie goes to Y", {at(10, 100), at(10.6f, 50)}, 1},
      {"Y 10.6/50 then X 10.0/100: X has the smaller angle", {at(10.6f, 50), at(10, 100)}, 1},
      {"a near tie that is farther keeps the first", {at(10, 50), at(10.5f, 80)}, 0},
      // Y took the lead without moving the reference from 10.0, so Z at 10.9
      // is still a near tie and wins by being nearer still...
      {"the reference stays at the smaller angle", {at(10, 100), at(10.6f, 50), at(10.9f, 40)}, 2},
      // ...while at 11.2 it is no tie with 10.0, although it is with Y's 10.6.
      {"a tie with the best but not the reference loses", {at(10, 100), at(10.6f, 50), at(11.2f, 40)}, 1},
      {"the first one inside the cone is always taken", {at(34.5f, 149)}, 0},
      {"exactly at the range", {Vec3(0, 0, 150)}, 0},
      {"past the range", {Vec3(0, 0, 150.01f)}, -1},
      {"past the widest angle", {at(35.01f, 100)}, -1},
      {"behind the gun", {Vec3(0, 0, -20)}, -1},
      {"on top of the fire point", {Vec3(0, 0, 0.01f)}, -1},
      {"just clear of the fire point", {Vec3(0, 0, 0.011f)}, 0},
      {"nothing offered", {}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(choose(c.centres), c.expected) << c.what;
}

TEST(TargetChoice, AnEnemyAtExactlyTheWidestAngleAndTheFullRangeIsStillACandidate) {
  EXPECT_EQ(choose({at(35, 150)}), 0);
  EXPECT_EQ(choose({at(35.01f, 150)}), -1);
  EXPECT_EQ(choose({at(35, 150.01f)}), -1);
  // The limit is inclusive whatever its value: a centre whose angle equals
  // the limit is kept, one a hair past it is not.
  const Vec3 centre = at(20, 80);
  const float angle = aimAngle({0, 0, 1}, centre);
  EXPECT_EQ(choose({centre}, 150, angle), 0);
  EXPECT_EQ(choose({centre}, 150, std::nextafter(angle, 0.0f)), -1);
}

TEST(TargetChoice, AimAngleHandlesDegenerateAndOppositeVectors) {
  EXPECT_FLOAT_EQ(aimAngle({0, 0, 1}, {0, 0, 5}), 0);
  EXPECT_NEAR(aimAngle({0, 0, 1}, {0, 0, -5}), 180, 1e-4);
  EXPECT_NEAR(aimAngle({0, 0, 1}, {3, 0, 0}), 90, 1e-4);
  EXPECT_FLOAT_EQ(aimAngle({0, 0, 0}, {0, 0, 5}), 0);
  EXPECT_FLOAT_EQ(aimAngle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0);
}

TEST(TargetChoice, LeadMovesTheCentreByVelocityTimesFlightTime) {
  struct Case {
    std::string what;
    Vec3 centre, fire, velocity;
    float speed, strength;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {"60 m away at 20 m/s sideways, 120 m/s shots: 10 m ahead", {0, 0, 60}, {0, 0, 0}, {20, 0, 0}, 120, 1,
       {10, 0, 60}},
      {"strength 0 aims at the centre", {0, 0, 60}, {0, 0, 0}, {20, 0, 0}, 120, 0, {0, 0, 60}},
      {"half strength, half the lead", {0, 0, 60}, {0, 0, 0}, {20, 0, 0}, 120, 0.5f, {5, 0, 60}},
      {"strength above 1 overshoots", {0, 0, 60}, {0, 0, 0}, {20, 0, 0}, 120, 1.5f, {15, 0, 60}},
      {"speed 0 flies the distance in metres as seconds", {0, 0, 10}, {0, 0, 0}, {1, 0, 0}, 0, 1, {10, 0, 10}},
      {"speeds under 1 count as 1", {0, 0, 10}, {0, 0, 0}, {1, 0, 0}, 0.25f, 1, {10, 0, 10}},
      {"a still target is aimed at its centre", {4, 2, 30}, {1, 1, 1}, {0, 0, 0}, 120, 1, {4, 2, 30}},
      {"the distance is from the fire point", {0, 0, 70}, {0, 0, 10}, {0, 12, 0}, 120, 1, {0, 6, 70}},
  };
  for (const auto& c : cases) {
    const Vec3 got = leadPoint(c.centre, c.fire, c.velocity, c.speed, c.strength);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.what;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4) << c.what;
  }
}

TEST(UnitDirection, IsTheNormalisedDifferenceOrZeroForPointsTooClose) {
  struct Case {
    Vec3 from, to, expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {3, 4, 0}, {0.6f, 0.8f, 0}},
      {{1, 1, 1}, {1, 1, -9}, {0, 0, -1}},
      {{2, 2, 2}, {2, 2, 2}, {0, 0, 0}},
      {{0, 0, 0}, {0, 1e-5f, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 2e-5f, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    const Vec3 d = unitDirection(c.from, c.to);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5);
    EXPECT_NEAR(d.z, c.expected.z, 1e-5);
  }
}
