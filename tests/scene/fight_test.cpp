// A whole fight on the Base 01 map: get in, drive at the enemy column, keep
// firing, get destroyed and come back, and wipe the column out. The match is
// not won there: Base 01 is still to be taken.
#include <string>

#include "combat/target_health.h"
#include "enemies/victory_manager.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

struct FightCase {
  const char* name;
  const char* fire;  // the script lines that start firing
};

class Fight : public ::testing::TestWithParam<FightCase> {};

}  // namespace

TEST_P(Fight, TheColumnIsShotDownWhileTheBuggyRespawnsAndTheMatchGoesOn) {
  std::string script = std::string("5 key E down\n6 key E up\n10 key W down\n40 key W up\n") + GetParam().fire;
  vctest::SceneRun run(defaultScenePath().string(), script);
  SceneObject& buggy = run.object("Vehicles/Buggy01");
  auto* health = buggy.getComponent<TargetHealth>();
  ASSERT_NE(health, nullptr);
  Transform& column = run.object("Enemies").transform();
  const size_t enemies = column.childCount();
  ASSERT_EQ(enemies, 5u);

  // Play until the column is gone (at most two minutes of game time).
  bool respawnChecked = false;
  run.runUntil(7200, [&](int) {
    if (!respawnChecked && run.logs.contains("RESPAWN COMPLETO EM: ")) {
      // Back at the spawn pose, whole, and shown again.
      respawnChecked = true;
      EXPECT_LT((buggy.transform().position() - Vec3(0, 0.63f, 0)).length(), 0.05f);
      EXPECT_EQ(health->health, 100);
    }
    if (column.childCount() == 0) run.next = 7200;
  });
  ASSERT_EQ(column.childCount(), 0u) << "the column still stands after two minutes";

  const CaptureSink& logs = run.logs;
  EXPECT_TRUE(logs.contains("ENTROU NO VEICULO: Buggy01"));
  EXPECT_TRUE(logs.contains("BALA ACERTOU: Enemy"));
  // The enemies fire back until the buggy goes down, and it comes back.
  int destroyed = logs.indexOf("JOGADOR DESTRUIDO EM: ");
  ASSERT_GE(destroyed, 0);
  EXPECT_GT(logs.indexOf("RESPAWN COMPLETO EM: (0.00, 0.63, 0.00) | VIDA: 100", destroyed), destroyed);
  EXPECT_TRUE(respawnChecked);
  // Five kills, each counted right after it, toward a total that the road
  // alone does not reach.
  ASSERT_TRUE(VictoryManager::instance);
  const int total = VictoryManager::instance->totalEnemies;
  EXPECT_GT(total, static_cast<int>(enemies));
  int line = 0;
  for (size_t k = 1; k <= enemies; ++k) {
    const std::string count = "INIMIGOS DESTRUIDOS: " + std::to_string(k) + "/" + std::to_string(total);
    int at = logs.indexOf(count, line);
    ASSERT_GT(at, line - 1) << count;
    ASSERT_GT(at, 0) << count;
    EXPECT_NE(logs.lines()[at - 1].find("INIMIGO DESTRUIDO: Enemy0"), std::string::npos)
        << "before " << count << ": " << logs.lines()[at - 1];
    line = at;
  }
  EXPECT_EQ(logs.count("INIMIGO DESTRUIDO: "), enemies);
  // No victory on the road: time runs and the panel stays hidden.
  EXPECT_FALSE(logs.contains("===== VOCE VENCEU! ====="));
  EXPECT_EQ(run.world->timeScale(), 1.0);
  EXPECT_FALSE(run.object("CombatUI/VictoryPanel").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    WithEitherTrigger, Fight,
    ::testing::Values(FightCase{"MouseButton", "10 mouse 0 down\n"},
                      // The fire button sits at (920, 130) on a 1280x720 screen.
                      FightCase{"FireButton", "10 pointer down 920 130\n"}),
    [](const auto& info) { return std::string(info.param.name); });
