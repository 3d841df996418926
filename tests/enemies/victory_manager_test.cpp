// The victory tracker: counting kills, declaring victory once, freezing time.
#include "combat/combat_fixture.h"

using namespace plat;

namespace {

// Drives the tracker by both routes a kill can arrive, direct EnemyDestroyed() calls and damage
// dealt to a TargetHealth, and checks the effects of a win: log lines, the panel's active state
// and the world's time scale. Reports from elsewhere go through the static
// VictoryManager::instance, so which tracker came last, and whether it still exists, decides who
// counts the kill.
class Victory : public vctest::CombatFixture {};

}  // namespace

TEST_F(Victory, TheFourthKillOfFourWinsShowsThePanelAndFreezesTimeAndLaterKillsAreIgnored) {
  VictoryManager& v = makeTracker(4);
  SceneObject& panel = *v.victoryPanel;
  for (int i = 0; i < 3; ++i) {
    v.EnemyDestroyed();
    EXPECT_EQ(world.timeScale(), 1) << "after kill " << i + 1;
    EXPECT_FALSE(panel.activeSelf());
  }
  v.EnemyDestroyed();
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"INIMIGOS DESTRUIDOS: 1/4", "INIMIGOS DESTRUIDOS: 2/4",
                                                    "INIMIGOS DESTRUIDOS: 3/4", "INIMIGOS DESTRUIDOS: 4/4",
                                                    "===== VOCE VENCEU! ====="}));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(world.timeScale(), 0);

  logs.clear();
  world.setTimeScale(1);  // a resume from the pause menu; the tracker does not react
  // A fifth kill after the win. The scale was put back to 1 first, so a second freeze would show,
  // as would a "5/4" line.
  v.EnemyDestroyed();
  EXPECT_TRUE(logs.entries().empty());
  EXPECT_EQ(v.destroyedCount(), 4);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(Victory, ATotalOfZeroOrLessWinsAtTheFirstKill) {
  // The first kill makes the count 1, already past 0 and -3, so a win that needed the count to
  // equal the total would never come here.
  for (int total : {0, -3}) {
    logs.clear();
    VictoryManager& v = makeTracker(total);
    // The first pass leaves time at 0; without this reset the second pass could not tell a new
    // freeze from the old one.
    world.setTimeScale(1);
    v.EnemyDestroyed();
    EXPECT_EQ(logs.lines().front(), "INIMIGOS DESTRUIDOS: 1/" + std::to_string(total));
    EXPECT_TRUE(v.hasWon());
    EXPECT_EQ(world.timeScale(), 0);
  }
}

TEST_F(Victory, WithoutAPanelVictoryIsAnErrorLineAndTheGameFreezesAllTheSame) {
  VictoryManager& v = makeTracker(1, false);
  v.EnemyDestroyed();
  EXPECT_EQ(logs.count(LogLevel::error, "VICTORY PANEL NAO ESTA CONECTADO!"), 1u);
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(Victory, TheTrackerCreatedLastTakesTheReportsAndBothHideTheirPanelsAtCreation) {
  SceneObject& panelA = make("PanelA");
  SceneObject& panelB = make("PanelB");
  // Built off-line like a scene file, so the fields are set before creation.
  auto build = [&](const char* name, SceneObject& panel) -> VictoryManager& {
    SceneObject& o = world.createDetachedObject(name, nullptr, false);
    auto& v = o.addComponent<VictoryManager>();
    v.victoryPanel = panel.ref();
    // Going live is when the tracker hides its panel and takes over instance, so victoryPanel has
    // to be set before this call.
    world.makeLive(o);
    return v;
  };
  VictoryManager& a = build("VictoryA", panelA);
  VictoryManager& b = build("VictoryB", panelB);
  EXPECT_FALSE(panelA.activeSelf());
  EXPECT_FALSE(panelB.activeSelf());
  EXPECT_EQ(VictoryManager::instance.get(), &b);
  VictoryManager::instance->EnemyDestroyed();
  EXPECT_EQ(a.destroyedCount(), 0);
  EXPECT_EQ(b.destroyedCount(), 1);
}

TEST_F(Victory, EnemiesKilledThroughTheirHealthAreCountedAndTheConfiguredCountFreezesTime) {
  VictoryManager& v = makeTracker(2);
  TargetHealth& a = makeEnemy("EnemyA", {0, 0, 10});
  TargetHealth& b = makeEnemy("EnemyB", {0, 0, 20});
  TargetHealth& ally = makePlayerVehicle("Buggy", {5, 0, 0});
  frame();
  a.TakeDamage(500);
  ally.TakeDamage(500);  // a player vehicle's destruction is no kill
  frame();
  EXPECT_EQ(v.destroyedCount(), 1);
  EXPECT_EQ(world.timeScale(), 1);
  b.TakeDamage(500);
  // No frame runs between the hit and this check: the kill is reported and time frozen within
  // TakeDamage itself.
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(v.victoryPanel->activeSelf());
  // Frozen: no game time passes, frames still run.
  const double clock = world.time();
  simulate(1.0);
  EXPECT_EQ(world.time(), clock);
}

TEST_F(Victory, ARemovedTrackerReceivesNothingAndTheEnemyIsStillRemoved) {
  VictoryManager& v = makeTracker(1);
  TargetHealth& e = makeEnemy("Enemy", {0, 0, 10});
  // A Ref reads as empty once its object is gone, so it can be tested after the removal, when e
  // must no longer be used.
  Ref<SceneObject> enemy = e.object().ref();
  frame();
  world.remove(v.object());
  frame();
  EXPECT_FALSE(VictoryManager::instance);
  e.TakeDamage(200);
  frame();
  EXPECT_FALSE(enemy);
  // The enemy's own line proves the death ran; the missing count line below then shows that no
  // tracker took the report.
  EXPECT_TRUE(logs.contains("INIMIGO DESTRUIDO: Enemy"));
  EXPECT_FALSE(logs.contains("INIMIGOS DESTRUIDOS"));
  EXPECT_EQ(world.timeScale(), 1);
}
