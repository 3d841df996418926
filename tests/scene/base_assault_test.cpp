// The assault on Base 01 in the shipped scene: Buggy01 waits at the road's
// end, the player gets in and drives through the gate, and the waves come.
// The enemy column on the road is taken out first so that every kill in
// these stories is one of the assault's own.
#include <algorithm>
#include <string>
#include <vector>

#include "combat/target_health.h"
#include "enemies/base01_trigger.h"
#include "enemies/base01_wave_manager.h"
#include "enemies/victory_manager.h"
#include "platform/numbers.h"
#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// Gets in at frame 5 and drives north for 1 s (20 m at full throttle), up to
// the gate; the gun is held from frame 80 on.
const char* kDriveIn = "5 key E down\n6 key E up\n10 key W down\n70 key W up\n80 mouse 0 down\n";

constexpr float kGateZ = 115.75f;  // the inner face of the south wall

class BaseAssaultScene : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSeparator_ = decimalSeparator();
    setDecimalSeparator('.');
  }
  void TearDown() override {
    setDecimalSeparator(savedSeparator_);
  }

  // Loads the scene with Buggy01 and the player 20 m short of the gate,
  // before their first frame, so that this is also where the buggy respawns.
  std::unique_ptr<vctest::SceneRun> start(const std::string& script) {
    auto run = std::make_unique<vctest::SceneRun>(defaultScenePath().string(), script);
    run->world->removeImmediately(run->object("Enemies"));
    run->object("Vehicles/Buggy01").transform().setPositionAndRotation({0, 0.63f, 95}, Quat::identity());
    run->object("Player").transform().setPosition({3.2f, 0.05f, 94.5f});
    // The health components take their spawn pose at the first frame, which
    // runs before the first physics step: the bodies must be there already.
    run->world->system<PhysicsWorld>()->syncTransforms();
    manager = run->object("Base01Assault/WaveManager").getComponent<Base01WaveManager>();
    trigger = run->object("Base01Assault/Base01Trigger").getComponent<Base01Trigger>();
    return run;
  }

  // The live clones of one template, in creation order.
  static std::vector<SceneObject*> clonesOf(const World& w, const std::string& name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : w.roots())
      if (o->name() == name + "(Clone)" && !o->isRemovalPending()) out.push_back(o);
    return out;
  }
  // Runs frame by frame until a log line contains `text`; the index of the
  // next frame then, or -1 when it did not come within `maxFrames`.
  static int runUntilLine(vctest::SceneRun& run, const std::string& text, int maxFrames) {
    const size_t seen = run.logs.count(text);
    for (const int end = run.next + maxFrames; run.next < end;) {
      run.runUntil(run.next + 1);
      if (run.logs.count(text) > seen) return run.next;
    }
    return -1;
  }
  static void expectAt(const SceneObject& o, SceneObject& point) {
    EXPECT_LT((o.transform().position() - point.transform().position()).length(), 0.5f)
        << o.name() << " far from " << point.name();
  }

  Base01WaveManager* manager = nullptr;
  Base01Trigger* trigger = nullptr;

 private:
  char savedSeparator_ = '.';
};

}  // namespace

TEST_F(BaseAssaultScene, DrivingThroughTheGateBringsTheWavesAndTheBossAndShootingThemDownConquersTheBase) {
  auto run = start(kDriveIn);
  SceneObject& buggy = run->object("Vehicles/Buggy01");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(trigger, nullptr);

  // Up to the gate nothing happens; the entry comes as the buggy passes it.
  int entered = -1;
  float zAtEntry = 0;
  run->runUntil(100, [&](int f) {
    if (entered < 0 && run->logs.contains("===== JOGADOR ENTROU NA BASE 01 =====")) {
      entered = f;
      zAtEntry = buggy.transform().position().z;
    }
  });
  ASSERT_TRUE(run->logs.contains("ENTROU NO VEICULO: Buggy01"));
  ASSERT_GE(entered, 0);
  // The first of the buggy's colliders inside is its possession range, which
  // reaches 4 m ahead of its centre; it moves 0.4 m a physics step.
  EXPECT_NEAR(zAtEntry + 4, kGateZ, 0.5);
  EXPECT_TRUE(trigger->isActivated());

  // Wave 1: three K-Raptors, one at each of the first three spawn points.
  EXPECT_EQ(run->logs.count("BASE 01 - INICIANDO ONDA 1"), 1u);
  EXPECT_EQ(manager->currentWave, 1);
  EXPECT_EQ(manager->raptorTotal(), 10);
  ASSERT_EQ(manager->liveEnemies().size(), 3u);

  // The buggy's gun, held down, shoots them. Wave 2 comes 3 s after the last.
  int cleared = runUntilLine(*run, "K-RAPTOR DESTRUIDOS: 3 / 10", 60 * 90);
  ASSERT_GE(cleared, 0) << "wave 1 not shot down in 90 s";
  EXPECT_EQ(run->logs.count("INIMIGO DESTRUIDO: K-Raptor(Clone)"), 3u);
  ASSERT_TRUE(VictoryManager::instance);
  const std::string total = "/" + std::to_string(VictoryManager::instance->totalEnemies);
  EXPECT_TRUE(run->logs.contains("INIMIGOS DESTRUIDOS: 3" + total));
  int wave2 = runUntilLine(*run, "BASE 01 - INICIANDO ONDA 2", 600);
  ASSERT_GE(wave2, 0);
  EXPECT_NEAR(wave2 - cleared, 180, 2);
  EXPECT_EQ(clonesOf(*run->world, "K-Raptor").size(), 3u);
  EXPECT_EQ(manager->currentWave, 2);

  // The gun fights on: wave 3 on all four spawn points, the alert, and 5 s
  // later the boss. The victory total lies beyond what the assault alone
  // brings, so time never stops on the way.
  ASSERT_GE(runUntilLine(*run, "BASE 01 - INICIANDO ONDA 3", 60 * 120), 0);
  std::vector<SceneObject*> wave3 = clonesOf(*run->world, "K-Raptor");
  ASSERT_EQ(wave3.size(), 4u);
  for (int i = 0; i < 4; ++i)
    expectAt(*wave3[i], run->object("Base01Assault/Spawns/RaptorSpawn0" + std::to_string(i + 1)));
  int alert = runUntilLine(*run, "ALERTA: K-02 DETECTADO!", 60 * 120);
  ASSERT_GE(alert, 0);
  EXPECT_TRUE(run->logs.contains("K-RAPTOR DESTRUIDOS: 10 / 10"));
  int boss = runUntilLine(*run, "K-02 ENTROU NA ZONA DE COMBATE!", 400);
  EXPECT_NEAR(boss - alert, 300, 2);
  std::vector<SceneObject*> bosses = clonesOf(*run->world, "K-02");
  ASSERT_EQ(bosses.size(), 1u);
  expectAt(*bosses[0], run->object("Base01Assault/Spawns/BossSpawn"));
  // Bigger and tougher than a raptor.
  EXPECT_EQ(bosses[0]->getComponent<TargetHealth>()->health, 400);
  Vec3 size = bosses[0]->getComponent<BoxCollider>()->size();
  EXPECT_GT(size.x * size.z, 2.2f * 4.4f * 2);

  // Shot down, the boss ends the assault; it was not counted as a raptor.
  ASSERT_GE(runUntilLine(*run, "===== BASE 01 CONQUISTADA =====", 60 * 180), 0);
  EXPECT_TRUE(run->logs.contains("INIMIGO DESTRUIDO: K-02(Clone)"));
  EXPECT_EQ(manager->destroyedRaptors, 10);
  EXPECT_TRUE(manager->baseCompleted);
  const int bossIn = run->logs.indexOf("K-02 ENTROU NA ZONA DE COMBATE!");
  ASSERT_GE(bossIn, 0);
  EXPECT_TRUE(run->logs.linesWith("K-RAPTOR", bossIn).empty());
  // Every kill was counted; with the road's column and the old scouts
  // still about, the match is not won yet.
  EXPECT_EQ(run->logs.count("INIMIGOS DESTRUIDOS: "), 11u);
  EXPECT_TRUE(run->logs.contains("INIMIGOS DESTRUIDOS: 11" + total));
  EXPECT_FALSE(run->logs.contains("===== VOCE VENCEU! ====="));
  EXPECT_EQ(run->world->timeScale(), 1);
  EXPECT_FALSE(run->object("CombatUI/VictoryPanel").activeSelf());
}
