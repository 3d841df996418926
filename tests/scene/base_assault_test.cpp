// The assault on Base 01 in the shipped scene: Buggy01 waits at the road's
// end, the player gets in and drives through the gate, and the waves come.
// The enemy column on the road is taken out first so that every kill in
// these stories is one of the assault's own.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/target_health.h"
#include "enemies/base01_trigger.h"
#include "enemies/base01_wave_manager.h"
#include "enemies/victory_manager.h"
#include "platform/numbers.h"
#include "platform/physics.h"
#include "player/enter_vehicle.h"
#include "support/pilot.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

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

  // Loads the scene without the road's column; the player gets in at frame 5.
  std::unique_ptr<vctest::SceneRun> start() {
    auto run = std::make_unique<vctest::SceneRun>(defaultScenePath().string(), "5 key E down\n6 key E up\n");
    run->world->removeImmediately(run->object("Enemies"));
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
  // Runs frame by frame, each one played by `play`, until a log line
  // contains `text`; the index of the next frame then, or -1 when it did not
  // come within `maxFrames`.
  static int runUntilLine(vctest::SceneRun& run, const std::string& text, int maxFrames,
                          const std::function<void()>& play) {
    const size_t seen = run.logs.count(text);
    for (const int end = run.next + maxFrames; run.next < end;) {
      play();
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
  auto run = start();
  vctest::Pilot pilot(*run);
  SceneObject& buggy = run->object("Vehicles/Buggy01");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(trigger, nullptr);

  // Gets in and drives up the road; nothing happens until the gate, and the
  // entry comes as the buggy passes it. It stops there and opens fire.
  run->runUntil(10);
  ASSERT_TRUE(run->logs.contains("ENTROU NO VEICULO: Buggy01"));
  int entered = -1;
  float zAtEntry = 0;
  for (int f = 0; f < 60 * 10 && entered < 0; ++f) {
    if (run->logs.contains("===== JOGADOR ENTROU NA BASE 01 =====")) {
      entered = run->next;
      zAtEntry = buggy.transform().position().z;
    } else {
      pilot.frame(vctest::Pilot::driveKeys(buggy.transform(), {0, 0, 200}));
    }
  }
  ASSERT_GE(entered, 0) << "the buggy never reached the gate";
  pilot.release();
  run->runUntil(run->next + 20);
  pilot.frame({}, InputFrame().add(InputEvent::mouseDown(0)));
  run->runUntil(run->next + 20);
  // The fight: the gun stays held; a buggy shot down comes back at its
  // parking place, and is driven back up the road to the gate.
  const float holdZ = zAtEntry - 1;
  auto fight = [&] {
    const Transform& t = buggy.transform();
    pilot.frame(t.position().z < holdZ ? vctest::Pilot::driveKeys(t, {0, 0, 200}) : vctest::Pilot::Keys{});
  };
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
  int cleared = runUntilLine(*run, "K-RAPTOR DESTRUIDOS: 3 / 10", 60 * 90, fight);
  ASSERT_GE(cleared, 0) << "wave 1 not shot down in 90 s";
  EXPECT_EQ(run->logs.count("INIMIGO DESTRUIDO: K-Raptor(Clone)"), 3u);
  ASSERT_TRUE(VictoryManager::instance);
  const std::string total = "/" + std::to_string(VictoryManager::instance->totalEnemies);
  EXPECT_TRUE(run->logs.contains("INIMIGOS DESTRUIDOS: 3" + total));
  int wave2 = runUntilLine(*run, "BASE 01 - INICIANDO ONDA 2", 600, fight);
  ASSERT_GE(wave2, 0);
  EXPECT_NEAR(wave2 - cleared, 180, 2);
  EXPECT_EQ(clonesOf(*run->world, "K-Raptor").size(), 3u);
  EXPECT_EQ(manager->currentWave, 2);

  // The gun fights on: wave 3 on all four spawn points, the alert, and 5 s
  // later the boss. The victory total lies beyond what the assault alone
  // brings, so time never stops on the way.
  ASSERT_GE(runUntilLine(*run, "BASE 01 - INICIANDO ONDA 3", 60 * 120, fight), 0);
  std::vector<SceneObject*> wave3 = clonesOf(*run->world, "K-Raptor");
  ASSERT_EQ(wave3.size(), 4u);
  for (int i = 0; i < 4; ++i)
    expectAt(*wave3[i], run->object("Base01Assault/Spawns/RaptorSpawn0" + std::to_string(i + 1)));
  int alert = runUntilLine(*run, "ALERTA: K-02 DETECTADO!", 60 * 120, fight);
  ASSERT_GE(alert, 0);
  EXPECT_TRUE(run->logs.contains("K-RAPTOR DESTRUIDOS: 10 / 10"));
  int boss = runUntilLine(*run, "K-02 ENTROU NA ZONA DE COMBATE!", 400, fight);
  EXPECT_NEAR(boss - alert, 300, 2);
  std::vector<SceneObject*> bosses = clonesOf(*run->world, "K-02");
  ASSERT_EQ(bosses.size(), 1u);
  expectAt(*bosses[0], run->object("Base01Assault/Spawns/BossSpawn"));
  // Bigger and tougher than a raptor.
  EXPECT_EQ(bosses[0]->getComponent<TargetHealth>()->health, 400);
  Vec3 size = bosses[0]->getComponent<BoxCollider>()->size();
  EXPECT_GT(size.x * size.z, 2.2f * 4.4f * 2);

  // Shot down, the boss ends the assault; it was not counted as a raptor.
  ASSERT_GE(runUntilLine(*run, "===== BASE 01 CONQUISTADA =====", 60 * 180, fight), 0);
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
