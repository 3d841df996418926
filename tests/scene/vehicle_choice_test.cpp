// The vehicle choice through the executable, as a player makes it: the main
// menu, VEICULOS, paging, SELECIONAR; the saved index outlives the run.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int runGame(const std::string& args, const fs::path& out) {
  const std::string cmd = std::string(VC_GAME_EXE) + " " + args + " >" + out.string() + " 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

const json& objectAt(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return o;
  ADD_FAILURE() << "the dump has no object " << path;
  static const json none = json::object();
  return none;
}

const json& component(const json& o, const std::string& type) {
  for (const json& c : o["components"])
    if (c["type"] == type) return c;
  ADD_FAILURE() << o.value("path", "?") << " has no " << type;
  static const json none = json::object();
  return none;
}

const char* kScreen = "MenuCanvas/VehicleSelection";

}  // namespace

TEST(VehicleChoice, TheChosenVehicleIsSavedTheMatchRunsAndTheNextRunKeepsTheChoice) {
  plat_test::TempFolder t;
  const fs::path prefs = t / "prefs.json";

  // First run: open the screen, page twice to the third vehicle, take it,
  // and drive off once the match runs.
  plat_test::writeFile(t / "choose.txt",
                       "5 click MenuCanvas/MainMenu/Veiculos\n"
                       "10 click MenuCanvas/VehicleSelection/Proximo\n"
                       "15 click MenuCanvas/VehicleSelection/Proximo\n"
                       "20 click MenuCanvas/VehicleSelection/Selecionar\n"
                       "30 key W down\n"
                       "80 key W up\n");
  ASSERT_EQ(runGame("--headless --frames 90 --input " + (t / "choose.txt").string() + " --prefs " + prefs.string() +
                        " --log " + (t / "log1.txt").string() + " --dump-state " + (t / "state1.json").string(),
                    t / "out1.txt"),
            0)
      << plat_test::readFile(t / "out1.txt");
  const std::string log = plat_test::readFile(t / "log1.txt");
  EXPECT_NE(log.find("info\tSelected vehicle: BUGGY 03\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("error\t"), std::string::npos) << log;
  EXPECT_EQ(json::parse(plat_test::readFile(prefs)), json({{"SelectedVehicle", 2}}));

  const json state = json::parse(plat_test::readFile(t / "state1.json"));
  // The match runs: time moves, the screen and the menu are down, the HUD is up.
  EXPECT_EQ(state["timeScale"], 1.0);
  EXPECT_GT(state["time"].get<double>(), 1.0);
  EXPECT_FALSE(objectAt(state, kScreen)["active"].get<bool>());
  EXPECT_FALSE(objectAt(state, "MenuCanvas/MainMenu")["active"].get<bool>());
  EXPECT_TRUE(objectAt(state, "UI/HUD")["active"].get<bool>());
  // The screen's list dumps as the records' names.
  EXPECT_EQ(component(objectAt(state, kScreen), "VehicleSelectionManager")["vehicles"],
            json({"Buggy01", "Buggy02", "Buggy03", "KVolt01", "Scorpion01"}));

  // Second run with the same preference file: back from the first record to
  // the last, which is locked; its greyed-out SELECIONAR does nothing.
  plat_test::writeFile(t / "locked.txt",
                       "5 click MenuCanvas/MainMenu/Veiculos\n"
                       "10 click MenuCanvas/VehicleSelection/Anterior\n"
                       "15 click MenuCanvas/VehicleSelection/Selecionar\n");
  ASSERT_EQ(runGame("--headless --frames 30 --input " + (t / "locked.txt").string() + " --prefs " + prefs.string() +
                        " --log " + (t / "log2.txt").string() + " --dump-state " + (t / "state2.json").string(),
                    t / "out2.txt"),
            0)
      << plat_test::readFile(t / "out2.txt");
  const json locked = json::parse(plat_test::readFile(t / "state2.json"));
  EXPECT_EQ(component(objectAt(locked, kScreen + std::string("/Name")), "UiText")["text"], "SCORPION 01");
  EXPECT_EQ(component(objectAt(locked, kScreen + std::string("/Status")), "UiText")["text"], "LOCKED");
  EXPECT_FALSE(component(objectAt(locked, kScreen + std::string("/Selecionar")), "UiButton")["interactable"].get<bool>());
  EXPECT_TRUE(objectAt(locked, kScreen)["active"].get<bool>());
  EXPECT_EQ(locked["timeScale"], 0.0);
  EXPECT_EQ(plat_test::readFile(t / "log2.txt").find("Selected vehicle"), std::string::npos);
  // The first run's choice is still on disk.
  EXPECT_EQ(json::parse(plat_test::readFile(prefs)), json({{"SelectedVehicle", 2}}));
}
