// The health panel of the vehicle the player drives: a slider, a "VIDA h / max"
// text and the vehicle's name. It follows EnterVehicle::currentVehicle every
// frame and reads the TargetHealth on that same object; on foot the panel is
// off. The maximum shown is the vehicle's health at the moment it became the
// current vehicle, taken again at every change of vehicle.
#pragma once

#include "platform/reflect.h"
#include "platform/ui_widgets.h"

class TargetHealth;

class VehicleHUD : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleHUD)
  static void describe(plat::TypeBuilder<VehicleHUD>& t);

  void onFrame() override;

 private:
  // Takes the health component and the maximum of a newly current vehicle;
  // false when the vehicle has no health component (the panel then stays off).
  bool TakeVehicle(plat::Transform& vehicle);

  // HUD
  plat::Ref<plat::SceneObject> healthPanel;
  plat::Ref<plat::UiSlider> healthSlider;
  plat::Ref<plat::UiText> healthText;
  plat::Ref<plat::UiText> vehicleNameText;

  // The cached vehicle and its health component (a reference: the panel
  // follows the live value).
  plat::Ref<TargetHealth> currentHealth;
  plat::Ref<plat::Transform> currentVehicle;
  float maxHealth = 0;
};
