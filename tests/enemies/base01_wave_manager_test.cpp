// The Base 01 wave manager: three waves on game time, counting only its own
// raptors, the alert and the boss, the conquered line, and what happens when
// the scene leaves something out.
#include <string>
#include <string_view>
#include <vector>

#include "combat/combat_fixture.h"
#include "enemies/base01_wave_manager.h"
#include "platform/renderer.h"

using namespace plat;

namespace {

class AssaultWaves : public vctest::CombatFixture {
 protected:
  SceneObject* raptorTemplate = nullptr;
  SceneObject* bossTemplate = nullptr;
  std::vector<SceneObject*> points;
  SceneObject* bossPoint = nullptr;
  Base01WaveManager* manager = nullptr;

  void SetUp() override {
    CombatFixture::SetUp();
    build();
  }

  // Templates, spawn points and a manager wired to them. Called again by the
  // tables of cases, the previous case's manager is taken out first.
  void build() {
    if (manager) world.removeImmediately(manager->object());
    points.clear();
    raptorTemplate = &enemyTemplate("K-Raptor", 100);
    bossTemplate = &enemyTemplate("K-02", 500);
    for (int i = 0; i < 3; ++i) {
      SceneObject& p = make("RaptorSpawn" + std::to_string(i));
      p.transform().setPositionAndRotation({-20.0f + 20.0f * i, 0, 170}, Quat::euler(0, 160.0f + 20.0f * i, 0));
      points.push_back(&p);
    }
    bossPoint = &make("BossSpawn");
    bossPoint->transform().setPositionAndRotation({0, 0, 200}, Quat::euler(0, 180, 0));

    SceneObject& o = make("WaveManager");
    manager = &o.addComponent<Base01WaveManager>();
    manager->kRaptorPrefab = raptorTemplate->ref();
    manager->k02BossPrefab = bossTemplate->ref();
    for (SceneObject* p : points) manager->raptorSpawnPoints.push_back(p->transform().ref());
    manager->bossSpawnPoint = bossPoint->transform().ref();
  }

  // An enemy template as the scene builds one: health on the root, enemy flag set.
  SceneObject& enemyTemplate(const std::string& name, float health) {
    SceneObject& t = world.createDetachedObject(name, nullptr, true);
    auto& h = t.addComponent<TargetHealth>();
    h.health = health;
    h.isEnemy = true;
    world.createDetachedObject("Model", &t, false).addComponent<MeshRenderer>();
    return t;
  }

  std::vector<SceneObject*> live() const {
    std::vector<SceneObject*> out;
    for (auto& e : manager->liveEnemies())
      if (e) out.push_back(e.get());
    return out;
  }
  // Destroys the enemy through its health, as a hit does; the object goes at
  // the end of the next frame.
  static void kill(SceneObject& enemy) { enemy.getComponent<TargetHealth>()->TakeDamage(100000); }
  // Kills `n` of the live clones (all when n < 0) and runs the frame of the
  // removal and the frame of the check that sees it.
  void killAndCheck(int n = -1) {
    std::vector<SceneObject*> targets = live();
    for (int i = 0; i < static_cast<int>(targets.size()) && (n < 0 || i < n); ++i) kill(*targets[i]);
    frame();
    frame();
  }

  // Runs frames until a log line contains `text`; the frames run, or -1 when
  // it did not come within `maxFrames`.
  int framesUntil(std::string_view text, int maxFrames = 60 * 30) {
    size_t seen = logs.count(text);
    for (int i = 1; i <= maxFrames; ++i) {
      frame();
      if (logs.count(text) > seen) return i;
    }
    return -1;
  }

  // The lines of the assault itself, in order.
  std::vector<std::string> assaultLines() const {
    static const char* const kPrefixes[] = {"BASE 01", "K-RAPTOR", "K-Raptor ", "Nenhum", "ALERTA",
                                            "K-02 ",   "===== BASE", "SpawnPoint"};
    std::vector<std::string> out;
    for (auto& l : logs.lines())
      for (const char* p : kPrefixes)
        if (l.rfind(p, 0) == 0) {
          out.push_back(l);
          break;
        }
    return out;
  }

  static void expectAt(const SceneObject& o, const SceneObject& point) {
    EXPECT_LT((o.transform().position() - point.transform().position()).length(), 1e-4f)
        << o.name() << " not at " << point.name();
    EXPECT_NEAR(deltaAngle(o.transform().eulerAngles().y, point.transform().eulerAngles().y), 0, 0.01)
        << o.name() << " not turned as " << point.name();
  }
};

constexpr int kPauseFrames = 180;  // 3 s at 60 frames a second
constexpr int kBossFrames = 300;   // 5 s

}  // namespace

TEST_F(AssaultWaves, ThreeWavesThenTheAlertAndTheBossAndTheBaseFallsWithTheBoss) {
  VictoryManager& tracker = makeTracker(100);
  frame();
  EXPECT_EQ(manager->raptorTotal(), 10);

  manager->StartBaseAttack();
  // Wave 1 comes at once, one raptor per spawn point.
  EXPECT_EQ(manager->currentWave, 1);
  EXPECT_TRUE(manager->isChecking());
  ASSERT_EQ(live().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(live()[i]->name(), "K-Raptor(Clone)");
    expectAt(*live()[i], *points[i]);
  }
  // One at a time: a count line for each.
  for (int i = 0; i < 3; ++i) killAndCheck(1);
  EXPECT_FALSE(manager->isChecking()) << "the pause before wave 2 turns the check off";
  int frames = framesUntil("BASE 01 - INICIANDO ONDA 2");
  EXPECT_GE(frames, kPauseFrames - 1);
  EXPECT_LE(frames, kPauseFrames + 1);
  EXPECT_TRUE(manager->isChecking());
  EXPECT_EQ(manager->currentWave, 2);
  ASSERT_EQ(live().size(), 3u);
  expectAt(*live()[0], *points[0]);

  // All three in one frame: one line, raised by three.
  killAndCheck();
  frames = framesUntil("BASE 01 - INICIANDO ONDA 3");
  EXPECT_GE(frames, kPauseFrames - 1);
  EXPECT_LE(frames, kPauseFrames + 1);
  // Four raptors on three points: the fourth starts over at the first.
  ASSERT_EQ(live().size(), 4u);
  for (int i = 0; i < 4; ++i) expectAt(*live()[i], *points[i % 3]);

  // Two together, then the other two one by one; the last check raises the alert.
  killAndCheck(2);
  killAndCheck(1);
  killAndCheck(1);
  EXPECT_TRUE(logs.contains("ALERTA: K-02 DETECTADO!"));
  EXPECT_FALSE(manager->isChecking());
  EXPECT_FALSE(manager->bossActive);
  frames = framesUntil("K-02 ENTROU NA ZONA DE COMBATE!");
  EXPECT_GE(frames, kBossFrames - 1);
  EXPECT_LE(frames, kBossFrames + 1);
  EXPECT_TRUE(manager->bossActive);
  EXPECT_TRUE(manager->isChecking());
  ASSERT_EQ(live().size(), 1u);
  EXPECT_EQ(live()[0]->name(), "K-02(Clone)");
  expectAt(*live()[0], *bossPoint);
  EXPECT_EQ(live()[0]->getComponent<TargetHealth>()->health, 500);

  // The boss's removal is not a raptor: no count line, only the conquered line.
  killAndCheck();
  EXPECT_TRUE(manager->baseCompleted);
  EXPECT_FALSE(manager->isChecking());
  EXPECT_EQ(manager->destroyedRaptors, 10);
  EXPECT_EQ(assaultLines(),
            (std::vector<std::string>{"BASE 01 - INICIANDO ONDA 1", "K-RAPTOR DESTRUIDOS: 1 / 10",
                                      "K-RAPTOR DESTRUIDOS: 2 / 10", "K-RAPTOR DESTRUIDOS: 3 / 10",
                                      "BASE 01 - INICIANDO ONDA 2", "K-RAPTOR DESTRUIDOS: 6 / 10",
                                      "BASE 01 - INICIANDO ONDA 3", "K-RAPTOR DESTRUIDOS: 8 / 10",
                                      "K-RAPTOR DESTRUIDOS: 9 / 10", "K-RAPTOR DESTRUIDOS: 10 / 10",
                                      "ALERTA: K-02 DETECTADO!", "K-02 ENTROU NA ZONA DE COMBATE!",
                                      "===== BASE 01 CONQUISTADA ====="}));
  // The victory tracker heard of every kill from the health components, the
  // boss included, and of nothing else.
  EXPECT_EQ(tracker.destroyedCount(), 11);

  // The assault is over for good: time passes, a new start does nothing.
  logs.clear();
  manager->StartBaseAttack();
  simulate(20);
  EXPECT_TRUE(assaultLines().empty());
  EXPECT_TRUE(live().empty());
}

TEST_F(AssaultWaves, ThePausesBetweenWavesRunOnGameTime) {
  struct Case {
    double scale;
    int pauseFrames;  // real frames from the clearing check to the next wave
  };
  for (Case c : {Case{1, 180}, Case{0.5, 360}, Case{2, 90}}) {
    SCOPED_TRACE(c.scale);
    build();
    world.setTimeScale(c.scale);
    manager->wave1Amount = 1;
    frame();
    manager->StartBaseAttack();
    killAndCheck();
    int frames = framesUntil("BASE 01 - INICIANDO ONDA 2");
    EXPECT_GE(frames, c.pauseFrames - 1);
    EXPECT_LE(frames, c.pauseFrames + 1);
    logs.clear();
  }
}

TEST_F(AssaultWaves, AtTimeScaleZeroTheWaitsStandStillWhileKillsAreStillCounted) {
  makeTracker(4);  // victory at the first kill of wave 2 freezes the game
  frame();
  manager->StartBaseAttack();
  killAndCheck();
  ASSERT_GE(framesUntil("BASE 01 - INICIANDO ONDA 2"), 0);

  killAndCheck(1);  // the fourth kill: victory, time scale 0
  ASSERT_EQ(world.timeScale(), 0);
  // The check goes on: the rest of wave 2 is still counted and clears it...
  killAndCheck();
  EXPECT_TRUE(logs.contains("K-RAPTOR DESTRUIDOS: 6 / 10"));
  EXPECT_FALSE(manager->isChecking());
  // ...but the pause before wave 3 does not end while time stands still.
  simulate(20);
  EXPECT_FALSE(logs.contains("BASE 01 - INICIANDO ONDA 3"));
  EXPECT_EQ(manager->currentWave, 2);

  // Time runs again (a resume): the whole pause is still ahead.
  world.setTimeScale(1);
  int frames = framesUntil("BASE 01 - INICIANDO ONDA 3");
  EXPECT_GE(frames, kPauseFrames - 1);
  EXPECT_LE(frames, kPauseFrames + 1);

  // The same for the boss's wait, stopped half-way.
  killAndCheck();
  ASSERT_TRUE(logs.contains("ALERTA: K-02 DETECTADO!"));
  simulate(2.5);
  world.setTimeScale(0);
  simulate(20);
  EXPECT_FALSE(manager->bossActive);
  world.setTimeScale(1);
  frames = framesUntil("K-02 ENTROU NA ZONA DE COMBATE!");
  EXPECT_GE(frames, kBossFrames / 2 - 1);
  EXPECT_LE(frames, kBossFrames / 2 + 1);
}

TEST_F(AssaultWaves, WavesThatSpawnNothingAreClearedAtTheNextCheckAndLeadOnToTheBoss) {
  struct Case {
    const char* what;
    int amounts[3];
    bool withTemplate, withPoints;
    const char* error;  // logged by each wave, or nullptr
  };
  const Case cases[] = {
      {"amounts of 0", {0, 0, 0}, true, true, nullptr},
      {"negative amounts", {-2, -1, -5}, true, true, nullptr},
      {"no raptor template", {3, 3, 4}, false, true, "K-Raptor Prefab nao configurado!"},
      {"no spawn points", {3, 3, 4}, true, false, "Nenhum SpawnPoint configurado!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    logs.clear();
    manager->wave1Amount = c.amounts[0];
    manager->wave2Amount = c.amounts[1];
    manager->wave3Amount = c.amounts[2];
    if (!c.withTemplate) manager->kRaptorPrefab.reset();
    if (!c.withPoints) manager->raptorSpawnPoints.clear();
    frame();
    manager->StartBaseAttack();
    EXPECT_TRUE(live().empty());
    // Cleared at the first check, the next frame: the pause starts at once.
    frame();
    EXPECT_FALSE(manager->isChecking());
    int toWave2 = framesUntil("BASE 01 - INICIANDO ONDA 2");
    int toWave3 = framesUntil("BASE 01 - INICIANDO ONDA 3");
    EXPECT_GE(toWave2, kPauseFrames - 1);
    EXPECT_LE(toWave2, kPauseFrames + 1);
    EXPECT_GE(toWave3, kPauseFrames - 1);
    EXPECT_LE(toWave3, kPauseFrames + 2);  // plus the frame of the check
    ASSERT_GE(framesUntil("K-02 ENTROU NA ZONA DE COMBATE!"), 0);

    std::vector<std::string> expected;
    for (int w = 1; w <= 3; ++w) {
      expected.push_back("BASE 01 - INICIANDO ONDA " + std::to_string(w));
      if (c.error) expected.push_back(c.error);
    }
    expected.push_back("ALERTA: K-02 DETECTADO!");
    expected.push_back("K-02 ENTROU NA ZONA DE COMBATE!");
    EXPECT_EQ(assaultLines(), expected);
    if (c.error) {
      EXPECT_EQ(logs.count(LogLevel::error, c.error), 3u);
    }
    EXPECT_EQ(manager->destroyedRaptors, 0);
  }
}

TEST_F(AssaultWaves, WithoutTheBossOrItsSpawnPointTheAssaultStallsAfterTheAlertForGood) {
  for (bool missingTemplate : {true, false}) {
    SCOPED_TRACE(missingTemplate ? "no boss template" : "no boss spawn point");
    build();
    logs.clear();
    manager->wave1Amount = manager->wave2Amount = manager->wave3Amount = 0;
    if (missingTemplate)
      manager->k02BossPrefab.reset();
    else
      manager->bossSpawnPoint.reset();
    frame();
    manager->StartBaseAttack();
    int frames = framesUntil("ALERTA: K-02 DETECTADO!");
    ASSERT_GE(frames, 0);
    frames = framesUntil("K-02 ou BossSpawnPoint nao configurado!");
    EXPECT_GE(frames, kBossFrames - 1);
    EXPECT_LE(frames, kBossFrames + 1);
    EXPECT_EQ(logs.count(LogLevel::error, "K-02 ou BossSpawnPoint nao configurado!"), 1u);

    // Nothing retries, and a new start does not bring the waves back.
    size_t lines = assaultLines().size();
    manager->StartBaseAttack();
    simulate(30);
    EXPECT_EQ(assaultLines().size(), lines);
    EXPECT_FALSE(manager->isChecking());
    EXPECT_FALSE(manager->bossActive);
    EXPECT_FALSE(manager->baseCompleted);
    EXPECT_EQ(manager->currentWave, 3);
  }
}

TEST_F(AssaultWaves, ASecondStartDoesNothingWhetherAWaveIsFoughtOrAPauseRuns) {
  frame();
  manager->StartBaseAttack();
  std::vector<SceneObject*> wave1 = live();

  manager->StartBaseAttack();  // while wave 1 is fought
  EXPECT_EQ(live(), wave1);
  killAndCheck();
  ASSERT_FALSE(manager->isChecking());
  manager->StartBaseAttack();  // in the pause before wave 2
  EXPECT_TRUE(live().empty());
  EXPECT_EQ(manager->currentWave, 1);
  simulate(1);
  manager->StartBaseAttack();
  ASSERT_GE(framesUntil("BASE 01 - INICIANDO ONDA 2"), 0);
  simulate(1);
  EXPECT_EQ(logs.count("BASE 01 - INICIANDO ONDA 1"), 1u);
  EXPECT_EQ(logs.count("BASE 01 - INICIANDO ONDA 2"), 1u);
  EXPECT_EQ(manager->currentWave, 2);
  EXPECT_EQ(live().size(), 3u);
}

TEST_F(AssaultWaves, TheCountLinesKeepTheTotalTakenAtTheFirstFrame) {
  manager->wave3Amount = 6;  // before the first frame: part of the total
  frame();
  manager->wave1Amount = 1;  // after it: spawns one, the total stays 12
  manager->wave2Amount = 50;
  manager->StartBaseAttack();
  EXPECT_EQ(live().size(), 1u);
  killAndCheck();
  EXPECT_EQ(manager->raptorTotal(), 12);
  EXPECT_TRUE(logs.contains("K-RAPTOR DESTRUIDOS: 1 / 12"));
}

TEST_F(AssaultWaves, OnlyItsOwnClonesCountAndAnEnemyWhoseRootStaysKeepsTheWaveOpen) {
  TargetHealth& bystander = makeEnemy("Enemy05", {30, 0, 128});
  // A badly built raptor: its health sits on a child, so its destruction
  // removes only that part and the clone's root stays.
  SceneObject& broken = world.createDetachedObject("K-Raptor-Broken", nullptr, true);
  world.createDetachedObject("Hull", &broken, false).addComponent<TargetHealth>();
  manager->kRaptorPrefab = broken.ref();
  manager->wave1Amount = 1;
  frame();
  manager->StartBaseAttack();
  ASSERT_EQ(live().size(), 1u);

  bystander.TakeDamage(1000);  // placed in the scene, not one of the wave's clones
  live()[0]->getComponentInChildren<TargetHealth>()->TakeDamage(1000);
  frame();
  frame();
  EXPECT_TRUE(logs.contains("INIMIGO DESTRUIDO: Enemy05"));
  EXPECT_TRUE(logs.contains("INIMIGO DESTRUIDO: Hull"));
  simulate(10);
  EXPECT_FALSE(logs.contains("K-RAPTOR DESTRUIDOS"));
  EXPECT_TRUE(manager->isChecking());
  EXPECT_EQ(manager->currentWave, 1);
  EXPECT_FALSE(logs.contains("BASE 01 - INICIANDO ONDA 2"));
}

TEST_F(AssaultWaves, ARemovedSpawnPointIsSkippedWithAnErrorInsteadOfCloningSomewhere) {
  frame();
  world.removeImmediately(*points[1]);
  manager->StartBaseAttack();
  ASSERT_EQ(live().size(), 2u);
  expectAt(*live()[0], *points[0]);
  expectAt(*live()[1], *points[2]);
  EXPECT_EQ(logs.count(LogLevel::error, "SpawnPoint 1 vazio! K-Raptor nao criado."), 1u);
  // The two that came are the whole wave.
  killAndCheck();
  EXPECT_TRUE(logs.contains("K-RAPTOR DESTRUIDOS: 2 / 10"));
  EXPECT_FALSE(manager->isChecking());
}
