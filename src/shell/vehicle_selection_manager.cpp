/*
 * Keeps one index into the list of records and redraws the screen from it: opening and paging set
 * the index, then call UpdateVehicleUI. Confirming reads the same index, refuses an empty slot or
 * a locked record, and otherwise saves the choice before handing over to the menu manager.
 */
#include "shell/vehicle_selection_manager.h"

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "shell/main_menu_manager.h"

void VehicleSelectionManager::describe(plat::TypeBuilder<VehicleSelectionManager>& t) {
  t.field("vehicles", &VehicleSelectionManager::vehicles)
      .field("vehicleNameText", &VehicleSelectionManager::vehicleNameText)
      .field("vehicleDescriptionText", &VehicleSelectionManager::vehicleDescriptionText)
      .field("vehicleStatusText", &VehicleSelectionManager::vehicleStatusText)
      .field("vehicleImage", &VehicleSelectionManager::vehicleImage)
      .field("selectButton", &VehicleSelectionManager::selectButton)
      .field("vehicleSelection", &VehicleSelectionManager::vehicleSelection)
      .field("mainMenuManager", &VehicleSelectionManager::mainMenuManager)
      .method("NextVehicle", &VehicleSelectionManager::NextVehicle)
      .method("PreviousVehicle", &VehicleSelectionManager::PreviousVehicle)
      .method("SelectVehicle", &VehicleSelectionManager::SelectVehicle);
}

void VehicleSelectionManager::onEnable() {
  currentVehicleIndex = 0;
  UpdateVehicleUI();
}

void VehicleSelectionManager::UpdateVehicleUI() {
  // Must come before the lookup below: index 0 is out of range in an empty list.
  if (vehicles.empty()) {
    plat::log::warning("No vehicles configured.");
    return;
  }
  // The labels, the picture, the button and every slot of the list are the
  // scene's to wire; one left empty is skipped rather than crashing the menu.
  const VehicleData* record = vehicles[currentVehicleIndex].get();
  // An empty slot still counts as a page: the index rests on it while the labels, picture and
  // button keep what the record before it showed.
  if (!record) return;
  if (plat::UiText* t = vehicleNameText.get()) t->text = record->vehicleName;
  if (plat::UiText* t = vehicleDescriptionText.get()) t->text = record->description;
  if (plat::UiText* t = vehicleStatusText.get()) t->text = record->unlocked ? "AVAILABLE" : "LOCKED";
  if (plat::UiImage* image = vehicleImage.get()) {
    image->sprite = record->vehicleImage.imageName();
    image->preserveAspect = true;
  }
  // Written for locked and unlocked records alike, so paging on from a locked one enables the
  // button again.
  if (plat::UiButton* b = selectButton.get()) b->interactable = record->unlocked;
}

void VehicleSelectionManager::NextVehicle() {
  if (vehicles.empty()) return;
  const int count = static_cast<int>(vehicles.size());
  // With three records the index runs 0, 1, 2, 0.
  currentVehicleIndex = currentVehicleIndex + 1 < count ? currentVehicleIndex + 1 : 0;
  UpdateVehicleUI();
}

void VehicleSelectionManager::PreviousVehicle() {
  if (vehicles.empty()) return;
  const int count = static_cast<int>(vehicles.size());
  // With three records, going back from 0 gives 2.
  currentVehicleIndex = currentVehicleIndex - 1 < 0 ? count - 1 : currentVehicleIndex - 1;
  UpdateVehicleUI();
}

void VehicleSelectionManager::SelectVehicle() {
  if (vehicles.empty()) return;
  const VehicleData* record = vehicles[currentVehicleIndex].get();
  if (!record) return;
  // Repeats the button's condition, because this method is also registered by name and can run
  // without that button being interactable.
  if (!record->unlocked) {
    plat::log::info("Vehicle locked: " + record->vehicleName);
    return;
  }
  // Saving is optional: without a preference store the match still starts.
  if (plat::PreferenceStore* prefs = world().preferences()) {
    // Stores the position in the list, not the name, so reordering the records changes which one a
    // saved number means.
    prefs->setInt("SelectedVehicle", currentVehicleIndex);
    prefs->save();
  }
  plat::log::info("Selected vehicle: " + record->vehicleName);
  if (MainMenuManager* menu = mainMenuManager.get()) {
    menu->IniciarPartida();
  } else {
    plat::log::error("MainMenuManager não conectado no VehicleSelectionManager!");
  }
}

PLAT_COMPONENT(VehicleSelectionManager)
