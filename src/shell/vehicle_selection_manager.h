// The vehicle-selection screen: pages through the vehicle records, shows the
// name, description, picture and availability of the one on screen, and for
// an unlocked vehicle saves its index as the preference "SelectedVehicle"
// and starts the match through the MainMenuManager. The screen opens on the
// first record every time its panel is shown. The saved index is the game's
// only lasting state; nothing reads it back.
#pragma once

#include <vector>

#include "platform/records.h"
#include "platform/reflect.h"
#include "platform/ui_widgets.h"
#include "shell/vehicle_data.h"

class MainMenuManager;

class VehicleSelectionManager : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleSelectionManager)
  static void describe(plat::TypeBuilder<VehicleSelectionManager>& t);

  // Back to the first record, shown.
  void onEnable() override;

  void NextVehicle();      // the next record, after the last the first
  void PreviousVehicle();  // the previous record, before the first the last
  void SelectVehicle();    // saves an unlocked record's index and starts the match

  int currentIndex() const { return currentVehicleIndex; }

 private:
  void UpdateVehicleUI();

  // Vehicle Data
  std::vector<plat::RecordRef<VehicleData>> vehicles;
  // UI
  plat::Ref<plat::UiText> vehicleNameText;
  plat::Ref<plat::UiText> vehicleDescriptionText;
  plat::Ref<plat::UiText> vehicleStatusText;
  plat::Ref<plat::UiImage> vehicleImage;
  plat::Ref<plat::UiButton> selectButton;
  // Screens
  plat::Ref<plat::SceneObject> vehicleSelection;
  // Game Manager
  plat::Ref<MainMenuManager> mainMenuManager;
  // Always within the list while it holds records.
  int currentVehicleIndex = 0;
};
