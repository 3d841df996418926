// The main menu and the pause menu as Base 01 wires them, driven the way a
// player drives them: clicks on the buttons and the Escape key.
#include <string>

#include "enemies/victory_manager.h"
#include "platform/camera.h"
#include "player/enter_vehicle.h"
#include "shell/pause_menu_controller.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

// Reads the state of a running Base 01 scene for the tests below. The helpers are static and take
// the SceneRun as an argument because each test builds its own run from its own input script.
// expectMainMenu and expectMatch describe the two ends the menus move between: menu camera and
// frozen time on one side, HUD and running time on the other.
class MenuScene : public ::testing::Test {
 protected:
  static bool on(vctest::SceneRun& run, const char* path) { return run.object(path).activeInHierarchy(); }
  // Gives the main camera's name, or "none" when there is none, so a missing camera shows up as a
  // readable name mismatch instead of a null access.
  static std::string mainCamera(vctest::SceneRun& run) {
    Camera* c = Camera::main(*run.world);
    return c ? c->object().name() : "none";
  }
  // Does not look at the pause and confirm panels, so a test that comes back from them has to
  // check those separately.
  static void expectMainMenu(vctest::SceneRun& run, const char* when) {
    EXPECT_TRUE(on(run, "MenuCanvas/MainMenu")) << when;
    EXPECT_TRUE(on(run, "MenuCamera")) << when;
    EXPECT_EQ(mainCamera(run), "MenuCamera") << when;
    for (const char* hidden : {"MenuCanvas/VehicleSelection", "MenuCanvas/Options", "UI/HUD", "UI/Speedometer", "UI/MiniMap"})
      EXPECT_FALSE(on(run, hidden)) << when << ": " << hidden;
    EXPECT_EQ(run.world->timeScale(), 0) << when;
  }
  // Unlike expectMainMenu, this also demands that the pause and confirm panels are gone, so it
  // holds only for a match that is not paused.
  static void expectMatch(vctest::SceneRun& run, const char* when) {
    for (const char* hidden : {"MenuCanvas/MainMenu", "MenuCanvas/VehicleSelection", "MenuCanvas/Options", "MenuCanvas/PausePanel",
                               "MenuCanvas/ConfirmPanel", "MenuCamera"})
      EXPECT_FALSE(on(run, hidden)) << when << ": " << hidden;
    for (const char* shown : {"UI/HUD", "UI/Speedometer", "UI/MiniMap"})
      EXPECT_TRUE(on(run, shown)) << when << ": " << shown;
    // Names no particular camera, so the check holds both on foot and at the wheel.
    EXPECT_NE(mainCamera(run), "MenuCamera") << when;
    EXPECT_EQ(run.world->timeScale(), 1) << when;
  }
};

// The leading number is the frame an input belongs to. runUntil(n) returns before the input of
// frame n shows: at runUntil(10) the first Escape has had no effect yet, at runUntil(12) it has.
// Each key goes up again before its next press, so the later press counts as a new one.
const char* kMenuRoundTrip = R"(# the menu, a pause over it, the match, and back through the confirmation
10 key Escape down
11 key Escape up
15 key Escape down
16 key Escape up
20 click MenuCanvas/MainMenu/Jogar
25 key E down
26 key E up
30 key Escape down
31 key Escape up
35 click MenuCanvas/PausePanel/Menu
40 click MenuCanvas/ConfirmPanel/Nao
45 click MenuCanvas/PausePanel/Menu
50 click MenuCanvas/ConfirmPanel/Sim
60 click MenuCanvas/MainMenu/Jogar
65 key Escape down
66 key Escape up
70 click MenuCanvas/PausePanel/Continuar
)";

}  // namespace

TEST_F(MenuScene, TheGameOpensFrozenOnTheMenuAndEscapeJogarAndTheConfirmedReturnMoveBetweenScreens) {
  // The last argument, false, leaves the run on the main menu; with the default the scene run
  // starts the match itself, as the victory test below relies on.
  vctest::SceneRun run(defaultScenePath().string(), kMenuRoundTrip, false);
  auto* pause = run.object("Menus").getComponent<PauseMenuController>();
  ASSERT_NE(pause, nullptr);
  Transform& player = run.object("Player").transform();

  run.runUntil(2);
  // Clock and player position are taken once the scene has started, then compared at frame 10.
  // Eight frames at time scale 0 must leave both exactly equal.
  const double clock = run.world->time();
  const Vec3 standing = player.position();
  run.runUntil(10);
  expectMainMenu(run, "at start");
  EXPECT_EQ(run.world->time(), clock) << "the world stands frozen behind the menu";
  EXPECT_EQ(player.position(), standing);

  run.runUntil(12);
  EXPECT_TRUE(on(run, "MenuCanvas/PausePanel")) << "Escape over the main menu";
  EXPECT_TRUE(on(run, "MenuCanvas/MainMenu"));
  EXPECT_EQ(run.world->timeScale(), 0);

  // The second Escape resumes: it closes the pause panel, shows the HUD and sets the scale to 1,
  // but the main menu is not the pause menu's to hide, so it stays up.
  run.runUntil(17);
  EXPECT_FALSE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_TRUE(on(run, "MenuCanvas/MainMenu")) << "the world runs behind the menu";
  EXPECT_TRUE(on(run, "UI/HUD"));
  EXPECT_EQ(run.world->timeScale(), 1);

  run.runUntil(21);
  expectMatch(run, "after JOGAR");

  // By now E at frame 25 has put the player in the buggy and Escape at 30 has paused. The vehicle
  // check is an ASSERT because the rest of the test follows this buggy through the menus.
  run.runUntil(32);
  ASSERT_EQ(EnterVehicle::currentVehicle.get(), &run.object("Vehicles/Buggy01").transform());
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_FALSE(on(run, "UI/HUD"));
  EXPECT_EQ(run.world->timeScale(), 0);

  run.runUntil(36);
  EXPECT_FALSE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_TRUE(on(run, "MenuCanvas/ConfirmPanel"));
  run.runUntil(41);
  EXPECT_TRUE(on(run, "MenuCanvas/PausePanel")) << "NAO goes back to the pause panel";
  EXPECT_FALSE(on(run, "MenuCanvas/ConfirmPanel"));
  EXPECT_EQ(run.world->timeScale(), 0);

  // Sim at frame 50 clears the paused flag although time stays frozen: the main menu now holds the
  // scale at 0, not the pause.
  run.runUntil(51);
  expectMainMenu(run, "after the confirmed return");
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_FALSE(on(run, "MenuCanvas/ConfirmPanel"));
  Transform& buggy = run.object("Vehicles/Buggy01").transform();
  const Vec3 parked = buggy.position();
  // Stops just short of the click at frame 60, so the buggy is compared over the whole stay in the
  // menu.
  run.runUntil(60);
  EXPECT_EQ(buggy.position(), parked);

  run.runUntil(61);
  expectMatch(run, "after the second JOGAR");
  EXPECT_EQ(EnterVehicle::currentVehicle.get(), &buggy) << "the match goes on, still driving";
  EXPECT_EQ(buggy.position(), parked);

  // One Escape must be enough here. Had the return to the menu left the paused flag set, this
  // press would resume instead of pausing.
  run.runUntil(67);
  EXPECT_TRUE(pause->paused()) << "the next Escape pauses";
  run.runUntil(71);
  expectMatch(run, "after CONTINUAR");
  EXPECT_FALSE(pause->paused());
}

TEST_F(MenuScene, OptionsOpenAndComeBackAndSairQuits) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "3 click MenuCanvas/MainMenu/Opcoes\n6 click MenuCanvas/Options/Voltar\n"
                       "9 click MenuCanvas/MainMenu/Sair\n",
                       false);
  // Each stop comes one frame after a click: 3 opens the options, 6 leads back, 9 quits.
  run.runUntil(4);
  EXPECT_TRUE(on(run, "MenuCanvas/Options"));
  EXPECT_FALSE(on(run, "MenuCanvas/MainMenu"));
  EXPECT_EQ(mainCamera(run), "MenuCamera");
  EXPECT_EQ(run.world->timeScale(), 0);
  run.runUntil(7);
  expectMainMenu(run, "back from the options");
  EXPECT_FALSE(run.world->quitRequested());
  run.runUntil(10);
  EXPECT_TRUE(run.world->quitRequested());
  EXPECT_FALSE(run.logs.contains("UI click")) << "every click found its button";
}

TEST_F(MenuScene, EscapeOverTheVictoryPanelPausesAndASecondRunsTheWorldBehindIt) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "10 key Escape down\n11 key Escape up\n15 key Escape down\n16 key Escape up\n");
  run.runUntil(5);
  expectMatch(run, "the match started by the scene run");
  // Reports every enemy as destroyed between two frames, without any combat. The checks right
  // after it run no frame, so the last call itself must show the panel and freeze time.
  for (int i = 0; i < VictoryManager::instance->totalEnemies; ++i) VictoryManager::instance->EnemyDestroyed();
  ASSERT_TRUE(on(run, "CombatUI/VictoryPanel"));
  ASSERT_EQ(run.world->timeScale(), 0);
  run.runUntil(12);
  EXPECT_TRUE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_TRUE(on(run, "CombatUI/VictoryPanel"));
  EXPECT_EQ(run.world->timeScale(), 0);
  // Resuming sets the scale to 1 without asking who froze it, so the world runs on while the
  // victory panel is still shown.
  run.runUntil(17);
  EXPECT_FALSE(on(run, "MenuCanvas/PausePanel"));
  EXPECT_TRUE(on(run, "CombatUI/VictoryPanel"));
  EXPECT_TRUE(on(run, "UI/HUD"));
  EXPECT_EQ(run.world->timeScale(), 1);
}
