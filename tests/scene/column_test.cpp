// The enemy column on the Base 01 map as a player meets it: it holds the
// approach to the gate, out of reach of Buggy01's parking place, so the
// player has time to get going; driven at, it closes in and fires. Each enemy
// carries a driving model (the mark the side guns and turrets look for) that
// holds nothing back, since nobody drives it.
#include <string>
#include <vector>

#include "combat/target_health.h"
#include "player/enter_vehicle.h"
#include "player/simple_car_controller.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class Column : public ::testing::Test {
 protected:
  static std::vector<SceneObject*> enemies(vctest::SceneRun& run) {
    std::vector<SceneObject*> out;
    Transform& column = run.object("Enemies").transform();
    for (size_t i = 0; i < column.childCount(); ++i) out.push_back(&column.child(i).object());
    return out;
  }
  // Runs until Buggy01 has been hit, at most up to `endFrame`: the index of
  // the frame after the hit, or -1.
  static int firstHit(vctest::SceneRun& run, int endFrame) {
    while (run.next < endFrame) {
      run.runUntil(run.next + 1);
      if (run.logs.contains("BALA ACERTOU: Buggy01")) return run.next;
    }
    return -1;
  }
};

}  // namespace

TEST_F(Column, APlayerSittingInBuggy01IsLeftAloneForSeconds) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n");
  run.runUntil(8);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &run.object("Vehicles/Buggy01").transform());
  // Ten seconds in the seat without a shot landing: the column stays out of
  // its 100 m detection range around the parking place.
  EXPECT_EQ(firstHit(run, 8 + 600), -1);
  EXPECT_EQ(run.object("Vehicles/Buggy01").getComponent<TargetHealth>()->health, 100);
}

TEST_F(Column, DrivingUpTheRoadMeetsItAfterAFewSecondsAndItClosesInOnTheBuggy) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n10 key W down\n");
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  run.runUntil(10);
  std::vector<SceneObject*> column = enemies(run);
  ASSERT_EQ(column.size(), 5u);
  std::vector<Vec3> start;
  for (SceneObject* e : column) {
    SCOPED_TRACE(e->name());
    start.push_back(e->transform().position());
    EXPECT_GT(distance(start.back(), buggy.transform().position()), 100) << "beyond detection range of the parking place";
    auto* car = e->getComponent<SimpleCarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->enabled());
    EXPECT_FALSE(car->canDrive);
  }

  // The first shots land after two seconds of driving at the earliest (the
  // buggy covers 20 m a second), and within six.
  const int hit = firstHit(run, 10 + 360);
  ASSERT_GE(hit, 0) << "no enemy fired in six seconds up the road";
  EXPECT_GE(hit, 10 + 120);

  // By then every enemy of the column has driven toward the buggy and turned
  // to face it, as a chasing enemy does, though its driving model zeroes its
  // velocity at every step.
  for (size_t i = 0; i < column.size(); ++i) {
    SCOPED_TRACE(column[i]->name());
    const Transform& e = column[i]->transform();
    Vec3 toBuggy = buggy.transform().position() - start[i];
    toBuggy = Vec3(toBuggy.x, 0, toBuggy.z).normalised();
    EXPECT_GT(dot(e.position() - start[i], toBuggy), 5);
    EXPECT_GT(dot(Vec3(e.forward().x, 0, e.forward().z).normalised(), toBuggy), 0.9f);
  }
}
