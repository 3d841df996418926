// Self-righting and fall recovery on the Base 01 map: overturned buggies come
// back onto their wheels, and whatever falls out of the map comes back near
// the start.
#include <string>

#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "player/game_over_manager.h"
#include "player/vehicle_self_righting.h"
#include "support/pilot.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

class RecoveryScene : public ::testing::Test {
 protected:

  static float uprightness(const SceneObject& o) { return dot(o.transform().up(), Vec3::up()); }

  // Turns a buggy over where it stands: `roll` degrees about its own forward
  // axis. The one situation here set by hand rather than played: the driving
  // model moves a buggy along its heading and keeps it level in the air, and
  // a parked one loses all motion each step, so ramps, crates and driving
  // over another vehicle tip a buggy only now and then, by chance contacts,
  // never dependably onto its roof or side.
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
  vctest::Pilot pilot(run);
  SceneObject& buggy = run.object("Vehicles/Buggy02");
  const Transform& respawn = run.object("FallRecovery/RespawnPoint").transform();
  const Transform& player = run.object("Player").transform();
  run.runUntil(10);

  // Walk over to Buggy02, clear of Buggy01's nose, and get in.
  ASSERT_TRUE(pilot.walkTo(player, run.object("PlayerCamera").transform(), {4, 0, 8}, 1.0f, 60 * 10));
  ASSERT_TRUE(pilot.walkTo(player, run.object("PlayerCamera").transform(),
                           buggy.transform().position() + buggy.transform().right() * 3.0f, 0.5f, 60 * 20));
  pilot.tap(Key::E);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());

  // Drive south, on a line clear of rocks and the other vehicles, over the
  // map's edge; let go of the keys once it drops.
  const Transform& t = buggy.transform();
  ASSERT_TRUE(pilot.driveTo(t, {-8, 0, 2}, 1.0f, 60 * 10));
  bool dropped = false;
  float rideHeight = 0;  // as driven on flat ground, pressed down by its downforce
  for (int i = 0; i < 60 * 30 && !dropped; ++i) {
    dropped = t.position().y < -2;
    if (t.position().z < -150 && rideHeight == 0) rideHeight = t.position().y;
    pilot.frame(dropped ? vctest::Pilot::Keys{} : vctest::Pilot::driveKeys(t, {-8, 0, -400}));
  }
  ASSERT_TRUE(dropped) << "the buggy never left the map";
  EXPECT_LT(t.position().z, -299);

  ASSERT_GT(rideHeight, 0.3f);

  // Below the map it comes back at the respawn point, a metre up, and drops
  // onto its wheels there, still driven.
  int back = -1;
  for (int i = 0; i < 5 * 60 && back < 0; ++i) {
    run.runUntil(run.next + 1);
    if (distance(t.position(), respawn.position() + Vec3(0, 1, 0)) < 1e-3) back = run.next;
  }
  ASSERT_GE(back, 0) << "the buggy was not brought back";
  run.runUntil(back + 9);
  EXPECT_TRUE(run.logs.contains("Veículo voltou com física ativada: Buggy02"));
  run.runUntil(back + 9 + 4 * 60);
  const Vec3 p = t.position();
  EXPECT_NEAR(p.x, respawn.position().x, 0.1);
  EXPECT_NEAR(p.z, respawn.position().z, 0.1);
  EXPECT_NEAR(p.y, rideHeight, 0.05);
  EXPECT_GT(uprightness(buggy), 0.99f);
  EXPECT_EQ(run.logs.count("Veículo voltou"), 1u);
}

TEST_F(RecoveryScene, TheWalkingPlayerWhoFallsOutOfTheMapComesBackAboveTheRespawnPoint) {
  vctest::SceneRun run;
  vctest::Pilot pilot(run);
  SceneObject& player = run.object("Player");
  const Transform& camera = run.object("PlayerCamera").transform();
  const Transform& respawn = run.object("FallRecovery/RespawnPoint").transform();
  run.runUntil(10);

  // Run south, past Buggy03 on a line where no rock stands, off the map's
  // edge 300 m away; let go of the keys once falling.
  const size_t before = run.logs.count("Player voltou para o mapa.");
  ASSERT_TRUE(pilot.walkTo(player.transform(), camera, {8, 0, -20}, 1.0f, 60 * 10));
  bool falling = false;
  for (int i = 0; i < 60 * 70 && !falling; ++i) {
    falling = player.transform().position().y < -2;
    vctest::Pilot::Keys k;
    if (!falling) {
      k = vctest::Pilot::walkKeys(camera, player.transform().position(), {8, 0, -400});
      k.insert(Key::LeftShift);
    }
    pilot.frame(k);
  }
  ASSERT_TRUE(falling) << "the player never left the map ";
  EXPECT_LT(player.transform().position().z, -299);
  EXPECT_EQ(run.logs.count("Player voltou para o mapa."), before);

  // Below the map the player is put back above the respawn point.
  for (int i = 0; i < 5 * 60 && !run.logs.contains("Player voltou para o mapa."); ++i) run.runUntil(run.next + 1);
  ASSERT_TRUE(run.logs.contains("Player voltou para o mapa."));
  EXPECT_LT(distance(player.transform().position(), respawn.position() + Vec3(0, 0.5f, 0)), 0.05);
  // It lands there and stays on the map.
  run.runUntil(run.next + 2 * 60);
  EXPECT_NEAR(player.transform().position().y, respawn.position().y, 0.1);
  EXPECT_EQ(run.logs.count("Player voltou para o mapa."), 1u);
}
