// The vehicle-selection screen on a small scene: paging, the locked and the
// unlocked choice, the saved preference and the hand-over to the match.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/preferences.h"
#include "platform/scene_file.h"
#include "platform/scene_object.h"
#include "platform/ui_widgets.h"
#include "shell/main_menu_manager.h"
#include "shell/vehicle_selection_manager.h"
#include "platform/temp_folder.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// The name does triple duty: load() uses it as the record name and derives the two shown texts
// from it, so "Alpha" appears on screen as "Alpha name" and "Alpha carries things".
struct Vehicle {
  const char* name;
  bool unlocked;
  const char* picture = "";  // under the asset folder
};

class VehicleSelection : public vctest::WorldFixture {
 protected:
  // The three members depend on their declaration order: the file path is built from the folder,
  // and the store is opened on that path. Each test gets a new folder, so no saved choice carries
  // over from another test.
  plat_test::TempFolder folder;
  std::filesystem::path prefsFile = folder / "prefs.json";
  PreferenceStore prefs{prefsFile};

  // A menu with the selection panel (hidden) and a HUD, the records given,
  // and the selection wired to the menu unless `wired` is false.
  void load(const std::vector<Vehicle>& vehicles, bool wired = true) {
    // Both start as explicit arrays because a default-constructed Json is null. With no vehicles
    // the scene then still holds empty lists, which the test without records relies on.
    Json records = Json::array(), names = Json::array();
    for (const Vehicle& v : vehicles) {
      records.push_back({{"type", "VehicleData"}, {"name", v.name}, {"vehicleName", std::string(v.name) + " name"},
                         {"description", std::string(v.name) + " carries things"}, {"unlocked", v.unlocked},
                         {"vehicleImage", v.picture}});
      // Names are listed in the order given, so a vehicle's position in the argument is the index
      // that currentIndex() and the saved preference are checked against.
      names.push_back(v.name);
    }
    Json selection = {{"type", "VehicleSelectionManager"}, {"vehicles", names},
                      {"vehicleNameText", "Menu/Selection/Name"}, {"vehicleDescriptionText", "Menu/Selection/Description"},
                      {"vehicleStatusText", "Menu/Selection/Status"}, {"vehicleImage", "Menu/Selection/Picture"},
                      {"selectButton", "Menu/Selection/Select"}, {"vehicleSelection", "Menu/Selection"}};
    // Unwired means the key is absent altogether, not present with an empty path, so there is no
    // path for the loader to resolve. The menu's own reference to the panel stays in place either
    // way.
    if (wired) selection["mainMenuManager"] = "Menu";
    // The "(unset)" text marks a label that no code has written to yet, which tells an untouched
    // screen from a refreshed one.
    Json label = Json::array({{{"type", "UiText"}, {"text", "(unset)"}}});
    // The Json::array calls matter: nlohmann turns a brace list into an object when each element
    // is a pair starting with a string, and into an array otherwise. Spelling out the arrays keeps
    // one-element lists from being read another way.
    Json scene = {
        {"records", records},
        {"objects",
         Json::array({{{"name", "Menu"},
                       {"components", Json::array({{{"type", "MainMenuManager"}, {"mainMenu", "Menu/Main"},
                                                    {"vehicleSelection", "Menu/Selection"}, {"hud", "HUD"}}})},
                       {"children", Json::array({{{"name", "Main"}},
                                                 {{"name", "Selection"},
                                                  {"active", false},
                                                  {"components", Json::array({selection})},
                                                  {"children", Json::array({
                                                                   {{"name", "Name"}, {"components", label}},
                                                                   {{"name", "Description"}, {"components", label}},
                                                                   {{"name", "Status"}, {"components", label}},
                                                                   {{"name", "Picture"},
                                                                    {"components", Json::array({{{"type", "UiImage"}}})}},
                                                                   {{"name", "Select"},
                                                                    {"components", Json::array({{{"type", "UiButton"}}})}},
                                                               })}}})}},
                      {{"name", "HUD"}, {"active", false}}})}};
    // Attached before the scene is loaded, so the store is already in place when the components
    // come to life and during the first frame.
    world.setPreferences(&prefs);
    SceneLoader::loadString(world, scene.dump(), "selection.json");
    frame();  // the menu's first frame: main menu up, time frozen
  }

  // These accessors look the objects up by path on each call and dereference the result directly,
  // so they may be used only after load().
  MainMenuManager& menu() { return *world.findObject("Menu")->getComponent<MainMenuManager>(); }
  VehicleSelectionManager& screen() {
    return *world.findObject("Menu/Selection")->getComponent<VehicleSelectionManager>();
  }
  std::string text(const char* label) { return world.findObject(std::string("Menu/Selection/") + label)->getComponent<UiText>()->text; }
  bool selectable() { return world.findObject("Menu/Selection/Select")->getComponent<UiButton>()->interactable; }
  // Scribbles over the labels so that a refresh shows.
  void scribble() {
    for (const char* l : {"Name", "Description", "Status"})
      world.findObject(std::string("Menu/Selection/") + l)->getComponent<UiText>()->text = "stale";
  }
  bool savedFileExists() { return std::filesystem::exists(prefsFile); }
};

}  // namespace

TEST_F(VehicleSelection, OpeningShowsTheFirstRecordWithItsStatusAndPicture) {
  load({{"Alpha", true, "images/vehicles/buggy01.png"}, {"Beta", false}});
  menu().AbrirVeiculos();
  EXPECT_TRUE(world.findObject("Menu/Selection")->activeInHierarchy());
  EXPECT_EQ(text("Name"), "Alpha name");
  EXPECT_EQ(text("Description"), "Alpha carries things");
  EXPECT_EQ(text("Status"), "AVAILABLE");
  EXPECT_TRUE(selectable());
  // Held by reference across the paging below, so the last check reads the same image component
  // after it has been refreshed.
  const UiImage& picture = *world.findObject("Menu/Selection/Picture")->getComponent<UiImage>();
  // The record says "images/vehicles/buggy01.png" while the sprite is expected without the leading
  // "images/".
  EXPECT_EQ(picture.sprite, "vehicles/buggy01.png");
  EXPECT_TRUE(picture.preserveAspect);
  EXPECT_EQ(world.timeScale(), 0);
  // A record without a picture leaves the image without one.
  screen().NextVehicle();
  EXPECT_EQ(picture.sprite, "");
}

// With a single record the index is 0 before and after paging, so it can't show whether anything
// happened. Overwriting the labels first makes the refresh visible.
TEST_F(VehicleSelection, WithOneRecordPagingStaysOnItAndRefreshes) {
  load({{"Solo", true}});
  menu().AbrirVeiculos();
  // Each way: the same record, shown again.
  scribble();
  screen().NextVehicle();
  EXPECT_EQ(screen().currentIndex(), 0);
  EXPECT_EQ(text("Name"), "Solo name");
  scribble();
  screen().PreviousVehicle();
  EXPECT_EQ(screen().currentIndex(), 0);
  EXPECT_EQ(text("Status"), "AVAILABLE");
}

// The last record is locked on purpose: paging has to stop on locked records as well as on open
// ones.
TEST_F(VehicleSelection, WithThreeRecordsPagingWrapsBothWays) {
  load({{"A", true}, {"B", true}, {"C", false}});
  menu().AbrirVeiculos();
  // Backwards from the first: the last.
  screen().PreviousVehicle();
  EXPECT_EQ(screen().currentIndex(), 2);
  EXPECT_EQ(text("Name"), "C name");
  // Forwards from the last: the first, then on in order.
  const char* expected[] = {"A name", "B name", "C name", "A name"};
  // Paging starts from index 2 here, so the four steps visit 0, 1, 2 and 0 again, crossing the end
  // of the list twice.
  for (const char* name : expected) {
    screen().NextVehicle();
    EXPECT_EQ(text("Name"), name);
  }
}

TEST_F(VehicleSelection, ALockedRecordCannotBeTakenAndSavesNothing) {
  load({{"Open", true}, {"Shut", false}});
  menu().AbrirVeiculos();
  screen().NextVehicle();
  EXPECT_EQ(text("Status"), "LOCKED");
  EXPECT_FALSE(selectable());
  // Reached some other way than the greyed-out button.
  logs.clear();
  screen().SelectVehicle();
  // Comparing the whole list, after the clear above, also proves that no "Selected vehicle" line
  // was logged.
  EXPECT_EQ(logs.entries(), (std::vector<CaptureSink::Entry>{{LogLevel::info, "Vehicle locked: Shut name"}}));
  // Two separate checks: the file shows that nothing reached the disk, the key that nothing was
  // left pending in the store's memory.
  EXPECT_FALSE(savedFileExists());
  EXPECT_FALSE(prefs.hasKey("SelectedVehicle"));
  EXPECT_TRUE(world.findObject("Menu/Selection")->activeInHierarchy());
  EXPECT_EQ(world.timeScale(), 0);
}

// The second record is taken because its index, 1, differs from both the starting index 0 and the
// fallback -1, so neither can pass for a saved choice.
TEST_F(VehicleSelection, TakingTheSecondRecordSavesItsIndexAndStartsTheMatch) {
  load({{"First", true}, {"Second", true}});
  menu().AbrirVeiculos();
  screen().NextVehicle();
  logs.clear();
  screen().SelectVehicle();
  EXPECT_EQ(logs.entries(), (std::vector<CaptureSink::Entry>{{LogLevel::info, "Selected vehicle: Second name"}}));
  // On disk at once, where the next run's store finds it.
  EXPECT_EQ(PreferenceStore(prefsFile).getInt("SelectedVehicle", -1), 1);
  // The match runs: menus down, in-game display up, time running.
  EXPECT_FALSE(world.findObject("Menu/Selection")->activeInHierarchy());
  EXPECT_TRUE(world.findObject("HUD")->activeInHierarchy());
  EXPECT_EQ(world.timeScale(), 1);
}

// Paging ends on index 2 before the panel is closed, so index 0 afterwards can only come from a
// reset on reopening.
TEST_F(VehicleSelection, ReopeningAfterPagingShowsTheFirstRecordAgain) {
  load({{"One", true}, {"Two", false}, {"Three", true}});
  menu().AbrirVeiculos();
  screen().NextVehicle();
  screen().NextVehicle();
  EXPECT_EQ(text("Name"), "Three name");
  menu().VoltarAoMenu();
  menu().AbrirVeiculos();
  EXPECT_EQ(screen().currentIndex(), 0);
  EXPECT_EQ(text("Name"), "One name");
  EXPECT_TRUE(selectable());
}

TEST_F(VehicleSelection, WithoutRecordsOpeningWarnsAndPagingAndSelectingDoNothing) {
  load({});
  menu().AbrirVeiculos();
  // The warning comes from opening the screen, exactly once. Paging and selecting afterwards must
  // stay silent, hence the clear before them.
  EXPECT_EQ(logs.count(LogLevel::warning, "No vehicles configured."), 1u);
  EXPECT_EQ(text("Name"), "(unset)");
  logs.clear();
  screen().NextVehicle();
  screen().PreviousVehicle();
  screen().SelectVehicle();
  EXPECT_TRUE(logs.entries().empty());
  EXPECT_FALSE(savedFileExists());
  EXPECT_EQ(world.timeScale(), 0);
}

// The panel still opens because the menu holds its own reference to it; only the way back from the
// selection to the menu is missing.
TEST_F(VehicleSelection, WithoutTheMenuWiredTheChoiceIsSavedAndTheErrorLogged) {
  load({{"Only", true}}, false);
  menu().AbrirVeiculos();
  logs.clear();
  screen().SelectVehicle();
  // The order counts: the choice is logged before the missing menu is reported. The match then
  // can't start, so the panel stays up and time stays frozen.
  EXPECT_EQ(logs.entries(),
            (std::vector<CaptureSink::Entry>{{LogLevel::info, "Selected vehicle: Only name"},
                                             {LogLevel::error, "MainMenuManager não conectado no VehicleSelectionManager!"}}));
  // The fallback of -1 tells a saved index 0 from a key that was never written.
  EXPECT_EQ(PreferenceStore(prefsFile).getInt("SelectedVehicle", -1), 0);
  EXPECT_TRUE(world.findObject("Menu/Selection")->activeInHierarchy());
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(VehicleSelection, ARecordKeepsTheDefaultsOfItsConstructor) {
  load({{"Plain", false}});
  // The lookup returns the base record type, so the cast yields null both for an unknown name and
  // for a record of another type. The assertion ends the test before the pointer is used.
  const auto* r = dynamic_cast<const VehicleData*>(RecordStore::of(world)->find("Plain"));
  ASSERT_NE(r, nullptr);
  // load() writes none of the numeric fields, so these values can come only from the record type
  // itself. The picture differs: load() writes it explicitly as an empty string.
  EXPECT_EQ(r->attack, 0);
  EXPECT_FLOAT_EQ(r->maxSpeedKmh, 120);
  EXPECT_FLOAT_EQ(r->acceleration, 20);
  EXPECT_FLOAT_EQ(r->brakeForce, 10);
  EXPECT_FLOAT_EQ(r->turnSpeed, 80);
  EXPECT_FLOAT_EQ(r->maxHealth, 100);
  EXPECT_FLOAT_EQ(r->primaryDamage, 20);
  EXPECT_FLOAT_EQ(r->secondaryDamage, 50);
  EXPECT_FLOAT_EQ(r->fireRate, 0.2f);
  EXPECT_FLOAT_EQ(r->reloadTime, 2);
  EXPECT_TRUE(r->vehicleImage.empty());
  EXPECT_TRUE(r->engineSound.empty());
  EXPECT_FALSE(r->vehiclePrefab);
}
