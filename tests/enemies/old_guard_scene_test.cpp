// The two older scouts on the Base 01 map: they keep to their corner, far
// beyond the buggies' aim, until shot; then they flee from the driven buggy
// and fire back over their tails.
#include <algorithm>
#include <map>
#include <string>

#include "combat/target_health.h"
#include "combat/vehicle_health.h"
#include "enemies/enemy_ai.h"
#include "enemies/victory_manager.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class OldGuardScene : public ::testing::Test {
 protected:
  static constexpr const char* kScouts[] = {"OldGuard/OldScout01", "OldGuard/OldScout02"};
};

float flatDistance(Vec3 a, Vec3 b) { return Vec3(a.x - b.x, 0, a.z - b.z).length(); }

}  // namespace

TEST_F(OldGuardScene, TheScoutsWanderInTheirCornerWellBeyondTheBuggysAimForAMinute) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n");
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  run.runUntil(10);
  for (const char* path : kScouts) {
    SCOPED_TRACE(path);
    SceneObject& scout = run.object(path);
    auto* adapter = scout.getComponent<VehicleHealth>();
    auto* ai = scout.getComponent<EnemyAI>();
    ASSERT_TRUE(adapter && ai);
    EXPECT_EQ(adapter->boundHealth(), scout.getComponent<TargetHealth>());
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(scout.transform().find("HealthBar"));
  }
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());

  std::map<std::string, Vec3> start;
  for (const char* path : kScouts) start[path] = run.object(path).transform().position();
  float nearest = 1e9f;
  run.runUntil(3600, [&](int) {
    for (const char* path : kScouts) {
      SceneObject& scout = run.object(path);
      nearest = std::min(nearest, flatDistance(scout.transform().position(), buggy.transform().position()));
      EXPECT_EQ(scout.getComponent<EnemyAI>()->state(), EnemyAI::AIState::Explore) << path;
    }
  });
  // The single gun reaches 150 m; the scouts keep a wide margin.
  EXPECT_GT(nearest, 190);
  for (const char* path : kScouts)
    EXPECT_GT(distance(run.object(path).transform().position(), start[path]), 1) << path;
  EXPECT_FALSE(run.logs.contains("EnemyAI precisa de"));
  EXPECT_FALSE(run.logs.contains("ENTROU EM MODO DE FUGA."));
}

TEST_F(OldGuardScene, AShotScoutFleesFromTheDrivenBuggyAndFiresBackOverItsTail) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n");
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  SceneObject& scout = run.object("OldGuard/OldScout01");
  run.runUntil(20);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());

  // Brought within its 25 m attack distance of the parked buggy, south of it.
  auto* body = scout.getComponent<RigidBody>();
  body->setPosition(buggy.transform().position() + Vec3(0, -0.63f, -20));
  scout.getComponent<TargetHealth>()->TakeDamage(10);
  const float before = flatDistance(scout.transform().position(), buggy.transform().position());
  run.runUntil(80);  // 1 s
  EXPECT_TRUE(run.logs.contains("OldScout01 ENTROU EM MODO DE FUGA."));
  EXPECT_EQ(scout.getComponent<EnemyAI>()->state(), EnemyAI::AIState::Evade);
  EXPECT_GT(flatDistance(scout.transform().position(), buggy.transform().position()), before + 2);
  // It runs nose first: its +X front points away from the buggy.
  const Vec3 away = scout.transform().position() - buggy.transform().position();
  EXPECT_GT(dot(Vec3(away.x, 0, away.z).normalised(), scout.transform().right()), 0.7f);
  EXPECT_TRUE(run.logs.contains("BALA ACERTOU: Buggy01"));
  EXPECT_FALSE(run.logs.contains("BALA ACERTOU: OldScout01"));
}
