// Self-righting and fall recovery on the Base 01 map: overturned buggies come
// back onto their wheels, and whatever falls out of the map comes back near
// the start.
#include <string>

#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "player/game_over_manager.h"
#include "player/vehicle_self_righting.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class RecoveryScene : public ::testing::Test {
 protected:

  static float uprightness(const SceneObject& o) { return dot(o.transform().up(), Vec3::up()); }

  // Turns a buggy over where it stands: `roll` degrees about its own forward axis.
  static void overturn(SceneObject& buggy, float roll) {
    auto* rb = buggy.getComponent<RigidBody>();
    const Vec3 at = buggy.transform().position();
    rb->setRotation(buggy.transform().rotation() * Quat::euler(0, 0, roll));
    rb->setPosition({at.x, 1.2f, at.z});
  }
};

}  // namespace

TEST_F(RecoveryScene, AnOverturnedBuggyNobodyDrivesRightsItselfAndStaysOnItsWheels) {
  vctest::SceneRun run;
  SceneObject& buggy = run.object("Vehicles/Buggy02");
  ASSERT_NE(buggy.getComponent<VehicleSelfRighting>(), nullptr);
  run.runUntil(10);
  const float yaw = buggy.transform().eulerAngles().y;
  overturn(buggy, 180);
  run.runUntil(20);
  EXPECT_LT(uprightness(buggy), 0);
  run.runUntil(10 + 6 * 60);
  EXPECT_GT(uprightness(buggy), 0.99f);
  EXPECT_FALSE(buggy.getComponent<VehicleSelfRighting>()->isRighting());
  EXPECT_NEAR(deltaAngle(yaw, buggy.transform().eulerAngles().y), 0, 10);
  EXPECT_LT(buggy.transform().position().y, 1.0f);
}

TEST_F(RecoveryScene, TheEmergencyKeyRightsTheDrivenBuggyAndTheParkedOneAlike) {
  vctest::SceneRun run(defaultScenePath().string(), "5 key E down\n6 key E up\n40 key R down\n");
  SceneObject& driven = run.object("Vehicles/Buggy01");
  SceneObject& parked = run.object("Vehicles/Buggy02");
  run.runUntil(10);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &driven.transform());
  for (SceneObject* b : {&driven, &parked}) {
    b->getComponent<VehicleSelfRighting>()->autoRight = false;
    overturn(*b, 90);
  }
  run.runUntil(40);
  EXPECT_LT(uprightness(driven), 0.35f);
  EXPECT_LT(uprightness(parked), 0.35f);
  run.runUntil(40 + 3 * 60);
  EXPECT_GT(uprightness(driven), 0.95f);
  EXPECT_GT(uprightness(parked), 0.95f);
}

TEST_F(RecoveryScene, ABuggyThatFallsOutOfTheMapComesBackAtTheRespawnPointAndLandsOnItsWheels) {
  vctest::SceneRun run;
  SceneObject& buggy = run.object("Vehicles/Buggy02");
  const Transform& respawn = run.object("FallRecovery/RespawnPoint").transform();
  run.runUntil(10);
  buggy.getComponent<RigidBody>()->setPosition({-18, -30, 12});
  run.runUntil(11);
  EXPECT_LT(distance(buggy.transform().position(), respawn.position() + Vec3(0, 1, 0)), 1e-3);
  run.runUntil(20);
  EXPECT_TRUE(run.logs.contains("Veículo voltou com física ativada: Buggy02"));
  run.runUntil(20 + 4 * 60);
  const Vec3 p = buggy.transform().position();
  EXPECT_NEAR(p.x, respawn.position().x, 0.1);
  EXPECT_NEAR(p.z, respawn.position().z, 0.1);
  EXPECT_NEAR(p.y, 0.63, 0.1);
  EXPECT_GT(uprightness(buggy), 0.99f);
  EXPECT_EQ(run.logs.count("Veículo voltou"), 1u);
}

TEST_F(RecoveryScene, TheWalkingPlayerWhoFallsOutOfTheMapComesBackAboveTheRespawnPoint) {
  vctest::SceneRun run;
  SceneObject& player = run.object("Player");
  const Transform& respawn = run.object("FallRecovery/RespawnPoint").transform();
  run.runUntil(10);
  player.transform().setPosition({200, -25, 200});
  run.runUntil(11);
  EXPECT_TRUE(run.logs.contains("Player voltou para o mapa."));
  EXPECT_LT(distance(player.transform().position(), respawn.position() + Vec3(0, 0.5f, 0)), 0.05);
  // It lands there and stays on the map.
  run.runUntil(11 + 2 * 60);
  EXPECT_NEAR(player.transform().position().y, respawn.position().y, 0.1);
  EXPECT_EQ(run.logs.count("Player voltou para o mapa."), 1u);
}
