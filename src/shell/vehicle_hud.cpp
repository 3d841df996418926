#include "shell/vehicle_hud.h"

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "player/enter_vehicle.h"
#include "shell/hud_numbers.h"

void VehicleHUD::describe(plat::TypeBuilder<VehicleHUD>& t) {
  t.field("healthPanel", &VehicleHUD::healthPanel)
      .field("healthSlider", &VehicleHUD::healthSlider)
      .field("healthText", &VehicleHUD::healthText)
      .field("vehicleNameText", &VehicleHUD::vehicleNameText);
}

void VehicleHUD::onFrame() {
  plat::Transform* v = EnterVehicle::currentVehicle.get();
  if (!v) {
    // On foot: off every frame, whatever else switched the panel on.
    currentVehicle.reset();
    currentHealth.reset();
    if (healthPanel) healthPanel->setActive(false);
    return;
  }
  if (currentVehicle.get() != v && !TakeVehicle(*v)) return;

  TargetHealth* health = currentHealth.get();
  if (!health) return;  // no health component, or it went away: keep the last state
  float h = health->health;
  if (h < 0) h = 0;
  if (healthSlider) healthSlider->setValue(h);
  if (healthText) healthText->text = "VIDA " + hud::ceilingText(h) + " / " + hud::ceilingText(maxHealth);
}

bool VehicleHUD::TakeVehicle(plat::Transform& vehicle) {
  currentVehicle = vehicle.ref();
  plat::SceneObject& o = vehicle.object();
  // Only the vehicle's own object: its parents and children are not searched.
  TargetHealth* health = o.getComponent<TargetHealth>();
  currentHealth = plat::refOf(health);
  if (!health) {
    plat::log::warning("TargetHealth nao encontrado em: " + o.name());
    if (healthPanel) healthPanel->setActive(false);
    return false;
  }
  maxHealth = health->health;
  if (healthPanel) healthPanel->setActive(true);
  if (healthSlider) {
    healthSlider->setMinValue(0);
    healthSlider->setMaxValue(maxHealth);
    healthSlider->setValue(health->health);  // raw: not yet held at 0
  }
  if (vehicleNameText) vehicleNameText->text = o.name();
  return true;
}

PLAT_COMPONENT(VehicleHUD)
