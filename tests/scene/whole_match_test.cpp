// A whole match on the Base 01 map, replayed from a recorded session: JOGAR,
// into Buggy01, the column at the gate, the two old scouts in the south-west,
// then up to Base 01 for its three waves and the boss K-02. Victory comes
// with the last enemy of the map, never before the base falls, and the
// victory panel leads on to the main menu and out.
#include <string>

#include "enemies/base01_wave_manager.h"
#include "enemies/victory_manager.h"
#include "platform/ui.h"
#include "player/enter_vehicle.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// The session, phase by phase; the gun is held all along except while turning
// past the player's parked vehicles. Buggy01 respawns at its parking place
// after each time it goes down (at frames 3303, 3717, 4121, 4724, 5153 and
// 5630 of this session), and each time the player drives it back up to the
// gate.
const char* kSession = R"(# get in; 0.5 s up the road, then hold fire at the column as it comes
5 key E down
6 key E up
10 key W down
40 key W up
10 mouse 0 down
# the column is gone: turn south-west past KVolt01 and the crate, drive at the scouts
1240 mouse 0 up
1240 key A down
1366 key A up
1368 key W down
1450 mouse 0 down
# OldScout02 is down: swing onto OldScout01 and stop
1950 key A down
1999 key A up
2010 key W up
# both scouts are down: turn north-east, drive to the road and up it through the gate
2080 key A down
2249 key A up
2250 key W down
2995 key A down
3044 key A up
3150 key W up
# the waves: after each respawn, back up the road to the gate
3305 key W down
3680 key W up
3719 key W down
4094 key W up
4123 key W down
4498 key W up
4726 key W down
5101 key W up
5155 key W down
5530 key W up
5632 key W down
6007 key W up
# won: back to the main menu, on again, and out
6100 click CombatUI/VictoryPanel/Menu
6110 click MenuCanvas/MainMenu/Jogar
6120 click CombatUI/VictoryPanel/Sair
)";

class WholeMatch : public ::testing::Test {};

}  // namespace

TEST_F(WholeMatch, TheColumnTheScoutsTheWavesAndTheBossFallAndOnlyThenTheMatchIsWon) {
  vctest::SceneRun run(defaultScenePath().string(), kSession);
  ASSERT_TRUE(VictoryManager::instance);
  const int total = VictoryManager::instance->totalEnemies;
  const std::string of = "/" + std::to_string(total);
  auto* waves = run.object("Base01Assault/WaveManager").getComponent<Base01WaveManager>();
  ASSERT_NE(waves, nullptr);
  const CaptureSink& logs = run.logs;

  // The column at the gate: five kills, and the match goes on.
  run.runUntil(1240);
  EXPECT_EQ(run.object("Enemies").transform().childCount(), 0u);
  EXPECT_TRUE(logs.contains("INIMIGOS DESTRUIDOS: 5" + of));
  EXPECT_EQ(run.world->timeScale(), 1);

  // The two scouts: seven kills, still no victory.
  run.runUntil(2080);
  EXPECT_EQ(run.object("OldGuard").transform().find("OldScout01"), nullptr);
  EXPECT_EQ(run.object("OldGuard").transform().find("OldScout02"), nullptr);
  EXPECT_TRUE(logs.contains("INIMIGOS DESTRUIDOS: 7" + of));
  EXPECT_FALSE(logs.contains("===== VOCE VENCEU! ====="));

  // Through the gate: the assault starts, and its waves and the boss fall.
  // Nothing but victory stops time in this session.
  run.runUntil(6100, [&](int) {
    if (run.world->timeScale() == 0) {
      EXPECT_TRUE(waves->bossActive) << "victory before the boss came";
    }
  });
  EXPECT_EQ(logs.count("===== JOGADOR ENTROU NA BASE 01 ====="), 1u);
  for (const char* line : {"BASE 01 - INICIANDO ONDA 1", "BASE 01 - INICIANDO ONDA 2", "BASE 01 - INICIANDO ONDA 3",
                           "ALERTA: K-02 DETECTADO!", "K-02 ENTROU NA ZONA DE COMBATE!", "K-RAPTOR DESTRUIDOS: 10 / 10"})
    EXPECT_TRUE(logs.contains(line)) << line;

  // The base is conquered and the match won, with the boss as the last of
  // the map's enemies: the tracker's total is every enemy the match held.
  const int conquered = logs.indexOf("===== BASE 01 CONQUISTADA =====");
  const int won = logs.indexOf("===== VOCE VENCEU! =====");
  const int bossDown = logs.indexOf("INIMIGO DESTRUIDO: K-02(Clone)");
  ASSERT_GE(conquered, 0);
  ASSERT_GE(won, 0);
  ASSERT_GE(bossDown, 0);
  EXPECT_GT(won, bossDown);
  EXPECT_EQ(logs.indexOf("INIMIGOS DESTRUIDOS: " + std::to_string(total) + of), won - 1);
  EXPECT_EQ(logs.count("INIMIGO DESTRUIDO: "), static_cast<size_t>(total));
  EXPECT_TRUE(waves->baseCompleted);
  EXPECT_EQ(run.world->timeScale(), 0);
  EXPECT_TRUE(run.object("CombatUI/VictoryPanel").activeInHierarchy());
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &run.object("Vehicles/Buggy01").transform());

  // MENU PRINCIPAL on the victory panel: the main menu over it, time frozen.
  run.runUntil(6102);
  EXPECT_TRUE(run.object("MenuCanvas/MainMenu").activeInHierarchy());
  EXPECT_FALSE(run.object("UI").activeInHierarchy());
  EXPECT_EQ(run.world->timeScale(), 0);
  UiSystem* ui = run.world->system<UiSystem>();
  ASSERT_NE(ui, nullptr);
  SceneObject* top = ui->pressTargetAt(UiSystem::screenCenterOf(*run.object("CombatUI/VictoryPanel/Sair").getComponent<UiRect>()));
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->transform().isChildOf(run.object("MenuCanvas").transform())) << "the menu lies on top: " << top->name();

  // JOGAR goes on with the won match behind the panel; SAIR quits.
  run.runUntil(6112);
  EXPECT_EQ(run.world->timeScale(), 1);
  EXPECT_TRUE(run.object("CombatUI/VictoryPanel").activeInHierarchy());
  EXPECT_FALSE(run.world->quitRequested());
  run.runUntil(6122);
  EXPECT_TRUE(run.world->quitRequested());
  EXPECT_FALSE(logs.contains("UI click")) << "every click found its button";
}
