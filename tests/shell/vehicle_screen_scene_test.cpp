// Base 01's vehicle-selection screen driven by clicks, as a player pages
// through it and leaves it again.
#include <string>

#include "platform/ui_widgets.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

const std::string kScreen = "MenuCanvas/VehicleSelection";

std::string shownName(vctest::SceneRun& run) {
  return run.object(kScreen + "/Name").getComponent<UiText>()->text;
}

}  // namespace

TEST(VehicleScreenScene, VeiculosOpensOnTheFirstVehicleAndVoltarLeavesItForTheMenu) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "5 click MenuCanvas/MainMenu/Veiculos\n"
                       "10 click MenuCanvas/VehicleSelection/Proximo\n"
                       "15 click MenuCanvas/VehicleSelection/Voltar\n"
                       "20 click MenuCanvas/MainMenu/Veiculos\n",
                       false);
  // Hidden behind the main menu at start.
  run.runUntil(3);
  EXPECT_FALSE(run.object(kScreen).activeInHierarchy());
  // VEICULOS: the screen instead of the menu, on the first vehicle, time frozen.
  run.runUntil(8);
  EXPECT_TRUE(run.object(kScreen).activeInHierarchy());
  EXPECT_FALSE(run.object("MenuCanvas/MainMenu").activeInHierarchy());
  EXPECT_EQ(shownName(run), "BUGGY 01");
  EXPECT_EQ(run.object(kScreen + "/Picture").getComponent<UiImage>()->sprite, "vehicles/buggy01.png");
  EXPECT_EQ(run.world->timeScale(), 0);
  // >: the next vehicle.
  run.runUntil(13);
  EXPECT_EQ(shownName(run), "BUGGY 02");
  EXPECT_EQ(run.object(kScreen + "/Picture").getComponent<UiImage>()->sprite, "vehicles/buggy02.png");
  // VOLTAR: the main menu again, nothing saved, time still frozen.
  run.runUntil(18);
  EXPECT_FALSE(run.object(kScreen).activeInHierarchy());
  EXPECT_TRUE(run.object("MenuCanvas/MainMenu").activeInHierarchy());
  EXPECT_EQ(run.world->timeScale(), 0);
  // Opened again: the first vehicle, not the one left on screen.
  run.runUntil(23);
  EXPECT_EQ(shownName(run), "BUGGY 01");
  EXPECT_EQ(run.logs.count("Selected vehicle"), 0u);
}
