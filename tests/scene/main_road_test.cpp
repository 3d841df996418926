// The main road on the Base 01 map: stand by a vehicle, get in, drive, turn,
// and get out with the on-screen button.
#include <cmath>

#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

const char* kScript = R"(# enter, drive, turn, leave by the button
5 key E down
6 key E up
10 key W down
70 key W up
80 key D down
130 key D up
150 click UI/EnterButton
)";

}  // namespace

TEST(MainRoad, ThePlayerEntersDrivesTurnsAndLeavesBuggy01) {
  EnterVehicle::currentVehicle.reset();
  vctest::SceneRun run(defaultScenePath().string(), kScript);
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  SceneObject& other = run.object("Vehicles/Buggy02");
  SceneObject& player = run.object("Player");

  // Standing in the vehicle's range, then E.
  run.runUntil(8);
  EXPECT_TRUE(run.logs.contains("PERTO DO VEICULO: Buggy01"));
  EXPECT_TRUE(run.logs.contains("ENTROU NO VEICULO: Buggy01"));
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy.transform());
  EXPECT_FALSE(player.activeSelf());
  EXPECT_TRUE(run.object("CarCamera").activeSelf());

  // Full throttle: about 20 m/s x 0.02 s per physics step on level ground.
  run.runUntil(20);
  Vec3 a = buggy.transform().position();
  uint64_t stepsA = run.world->physicsStepCount();
  Vec3 otherA = other.transform().position();
  run.runUntil(70);
  Vec3 b = buggy.transform().position();
  double steps = static_cast<double>(run.world->physicsStepCount() - stepsA);
  EXPECT_NEAR((b - a).length() / steps, 0.4, 0.03);
  EXPECT_GT(b.z - a.z, 15);  // straight ahead, along +Z

  // D turns it right (toward +X) at 55 degrees a second: 50 frames, 0.83 s.
  run.runUntil(80);
  float yaw0 = buggy.transform().eulerAngles().y;
  run.runUntil(140);
  float turned = plat::deltaAngle(yaw0, buggy.transform().eulerAngles().y);
  EXPECT_NEAR(turned, 55 * 50 / 60.0, 3);

  // Every other vehicle is held still.
  EXPECT_LT((other.transform().position() - otherA).length(), 1e-3);

  // The enter button leaves; the player stands 3 m to the vehicle's right.
  run.runUntil(152);
  EXPECT_TRUE(run.logs.contains("BOTAO ENTRAR CLICADO!"));
  EXPECT_TRUE(run.logs.contains("SAIU DO VEICULO: Buggy01"));
  EXPECT_FALSE(EnterVehicle::currentVehicle);
  EXPECT_TRUE(player.activeSelf());
  Vec3 expected = buggy.transform().position() + buggy.transform().right() * 3.0f;
  EXPECT_LT((player.transform().position() - expected).length(), 0.05);
  EnterVehicle::currentVehicle.reset();
}
