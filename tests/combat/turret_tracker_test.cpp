// Turret aiming: the nearest other vehicle within range of the pivot, turned
// toward without limits, back to rest without one; and the vehicle aim point.
#include "combat/combat_physics_fixture.h"
#include "combat/turret_tracker.h"
#include "combat/vehicle_aim_target.h"
#include "platform/physics_body.h"
#include "player/simple_car_controller.h"

using namespace plat;

namespace {

// A vehicle root facing +Z carrying its driving model and the tracker; the
// pivot 1 m up is pitched so its local Z axis points straight up, so turning
// about it sweeps the aim line (from 1 m to 5 m ahead of the pivot) round
// the horizon.
class TurretAim : public vctest::CombatPhysicsFixture {
 protected:
  SceneObject& tank = makeCar("Tank", {0, 0, 0});
  SceneObject& pivot = make("Turret", &tank);
  SceneObject& fire = make("Fire", &pivot);
  SceneObject& aim = make("Aim", &pivot);
  TurretTracker& turret = tank.addComponent<TurretTracker>();
  Quat rest = Quat::euler(-90, 0, 0);

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    pivot.transform().setLocalPosition({0, 1, 0});
    pivot.transform().setLocalRotation(rest);
    fire.transform().setLocalPosition({0, -1, 0});  // pivot's -Y is world +Z
    aim.transform().setLocalPosition({0, -5, 0});
    turret.turretPivot = pivot.transform().ref();
    turret.firePoint = fire.transform().ref();
    turret.aimPoint = aim.transform().ref();
  }

  SceneObject& makeCar(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = make(name, parent);
    o.transform().setPosition(position);
    o.addComponent<RigidBody>().setUseGravity(false);
    o.addComponent<SimpleCarController>();
    return o;
  }
  // Horizontal angle between the aim line and the line from the pivot to `target`.
  float aimError(Vec3 target) const {
    Vec3 line = aim.transform().position() - fire.transform().position();
    Vec3 to = target - pivot.transform().position();
    line.y = to.y = 0;
    return angle(line, to);
  }
  float turned() const { return angle(pivot.transform().localRotation(), rest); }
};

}  // namespace

TEST_F(TurretAim, TheNearestVehicleInRangeWinsInAnyDirection) {
  makeCar("Ahead", {0, 1, 20});
  SceneObject& behind = makeCar("Behind", {3, 1, -12});
  makeCar("Side", {-18, 1, 0});
  frame();
  EXPECT_EQ(turret.currentTarget.get(), &behind.transform());
}

TEST_F(TurretAim, ADrivingModelOnTheTurretsOwnObjectIsNeverATargetButOneElsewhereOnTheVehicleIs) {
  frame();
  EXPECT_FALSE(turret.currentTarget);
  SceneObject& trailer = makeCar("Trailer", {0, 0, -4}, &tank);
  simulate(0.3);
  EXPECT_EQ(turret.currentTarget.get(), &trailer.transform());
}

TEST_F(TurretAim, ANewTargetMustBeInsideTheRangeWhileATrackedOneIsKeptAtTheRangeItself) {
  turret.searchInterval = 1;
  SceneObject& other = makeCar("Other", {0, 1, 40});  // exactly 40 m from the pivot
  frame();
  EXPECT_FALSE(turret.currentTarget);
  other.transform().setPosition({0, 1, 30});
  for (int i = 0; i < 90 && !turret.currentTarget; ++i) frame();  // up to the next search
  ASSERT_EQ(turret.currentTarget.get(), &other.transform());
  other.transform().setPosition({0, 1, 40});
  simulate(0.9);
  EXPECT_TRUE(turret.currentTarget) << "kept at the range itself until the next search";
  simulate(0.2);
  EXPECT_FALSE(turret.currentTarget);
  other.transform().setPosition({0, 1, 30});
  simulate(1);
  ASSERT_TRUE(turret.currentTarget);
  other.transform().setPosition({0, 1, 40.5f});
  frame();
  EXPECT_FALSE(turret.currentTarget) << "beyond the range it goes in the very next frame";
}

TEST_F(TurretAim, ItTurnsWithoutLimitsOntoATargetBehindAndBackToRestWhenTheTargetGoes) {
  const Vec3 spot{-6, 1, -10};  // about 149 degrees round from the rest line
  SceneObject& other = makeCar("Other", spot);
  ASSERT_GT(aimError(spot), 140);
  frame();
  EXPECT_NEAR(turned(), 90 * kFrame, 1e-2) << "at most 90 deg/s";
  simulate(2);
  EXPECT_LT(aimError(spot), 0.5f);
  EXPECT_LT(distance(pivot.transform().position(), Vec3(0, 1, 0)), 1e-5f) << "the pivot only turns";

  const float away = turned();
  world.remove(other);
  frame();
  frame();
  EXPECT_FALSE(turret.currentTarget);
  EXPECT_NEAR(away - turned(), 70 * kFrame, 2e-2) << "returns at 70 deg/s";
  simulate(2.5);
  EXPECT_EQ(pivot.transform().localRotation(), rest);
}

TEST_F(TurretAim, ATargetOrAnAimLineAlongThePivotAxisLeavesThePivotWhereItIs) {
  struct Case {
    const char* what;
    Vec3 target;       // world
    Vec3 aimLocal;     // the aim point, in the pivot's space
  } cases[] = {
      {"target straight above the fire point", {0, 12, 1}, {0, -5, 0}},
      {"aim line along the axis", {-10, 1, 5}, {0, -1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aim.transform().setLocalPosition(c.aimLocal);
    SceneObject& other = makeCar("Other", c.target);
    simulate(0.5);
    EXPECT_TRUE(turret.currentTarget);
    EXPECT_EQ(pivot.transform().localRotation(), rest);
    world.remove(other);
    frame();
  }
}

TEST_F(TurretAim, ATurretMissingAnyReferenceOrRunningWithTimeStoppedDoesNotTurn) {
  makeCar("Other", {-10, 1, 5});
  turret.aimPoint.reset();
  simulate(0.5);
  EXPECT_FALSE(turret.currentTarget) << "no search without all three references";
  EXPECT_EQ(pivot.transform().localRotation(), rest);
  turret.aimPoint = aim.transform().ref();
  world.setTimeScale(0);
  simulate(0.5);
  EXPECT_TRUE(turret.currentTarget);
  EXPECT_EQ(pivot.transform().localRotation(), rest);
  world.setTimeScale(1);
  frame();
  EXPECT_GT(turned(), 1);
}

TEST(VehicleAimPoint, TheAimPositionIsTheAimCentresOrElseTheVehiclesOwn) {
  World world;
  SceneObject& car = world.createObject("Car");
  car.transform().setPosition({4, 0.5f, -2});
  car.transform().setRotation(Quat::euler(0, 90, 0));
  SceneObject& centre = world.createObject("Centre", &car.transform());
  centre.transform().setLocalPosition({0, 1, 0.5f});
  auto& target = car.addComponent<VehicleAimTarget>();
  EXPECT_EQ(target.GetAimPosition(), Vec3(4, 0.5f, -2));
  target.aimCenter = centre.transform().ref();
  EXPECT_LT(distance(target.GetAimPosition(), Vec3(4.5f, 1.5f, -2)), 1e-5f);
  world.removeImmediately(centre);
  EXPECT_EQ(target.GetAimPosition(), Vec3(4, 0.5f, -2)) << "a removed centre falls back to the vehicle";
  EXPECT_EQ(target.componentType().methods.count("GetAimPosition"), 1u) << "the scene may bind it";
}
