// The main road on the Base 01 map: stand by a vehicle, get in, drive, turn,
// and get out with the on-screen button.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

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

  // Every other vehicle is held still (it only settles on its springs).
  Vec3 drift = other.transform().position() - otherA;
  EXPECT_LT(std::hypot(drift.x, drift.z), 0.01);
  EXPECT_LT(std::fabs(drift.y), 0.01);

  // The enter button leaves; the player stands 3 m to the vehicle's right.
  run.runUntil(152);
  EXPECT_TRUE(run.logs.contains("BOTAO ENTRAR CLICADO!"));
  EXPECT_TRUE(run.logs.contains("SAIU DO VEICULO: Buggy01"));
  EXPECT_FALSE(EnterVehicle::currentVehicle);
  EXPECT_TRUE(player.activeSelf());
  Vec3 expected = buggy.transform().position() + buggy.transform().right() * 3.0f;
  EXPECT_LT((player.transform().position() - expected).length(), 0.05);
}

// The same road through the executable: the log file and the state dump show it.
TEST(MainRoad, TheExecutableReplaysItIntoTheLogAndTheStateDump) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vc-road-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    // The executable opens on the main menu: the player clicks JOGAR first.
    std::ofstream(dir / "road.txt") << "0 click " << vctest::SceneRun::kPlayButton << "\n" << kScript;
  }
  std::string cmd = std::string(VC_GAME_EXE) + " --headless --input " + (dir / "road.txt").string() +
                    " --frames 151 --log " + (dir / "log.txt").string() + " --dump-state " +
                    (dir / "state.json").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream log, state;
  log << std::ifstream(dir / "log.txt").rdbuf();
  state << std::ifstream(dir / "state.json").rdbuf();
  EXPECT_NE(log.str().find("info\tENTROU NO VEICULO: Buggy01\n"), std::string::npos);
  EXPECT_NE(log.str().find("info\tSAIU DO VEICULO: Buggy01\n"), std::string::npos);

  Json s = Json::parse(state.str());
  auto find = [&](const std::string& path) {
    for (auto& o : s["objects"])
      if (o["path"] == path) return o;
    ADD_FAILURE() << "no " << path << " in the dump";
    return Json();
  };
  Json buggy = find("Vehicles/Buggy01"), player = find("Player");
  auto vec = [](const Json& a) { return Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()); };
  Vec3 right = Quat::euler(vec(buggy["euler"])) * Vec3::right();
  Vec3 expected = vec(buggy["position"]) + right * 3.0f;
  EXPECT_LT((vec(player["position"]) - expected).length(), 0.05) << player["position"] << " vs vehicle "
                                                                  << buggy["position"];
  EXPECT_EQ(player["active"], true);
  fs::remove_all(dir);
}
