#include "enemies/base01_trigger.h"

#include "enemies/base01_wave_manager.h"
#include "platform/log.h"
#include "platform/physics_colliders.h"
#include "player/enter_vehicle.h"

void Base01Trigger::describe(plat::TypeBuilder<Base01Trigger>& t) {
  t.field("waveManager", &Base01Trigger::waveManager);
}

void Base01Trigger::onTriggerEntry(plat::Collider& other) {
  if (activated) return;
  // The collider may sit on a part of the vehicle (cabin, wheels): its
  // possession component is on the vehicle's main object above it.
  auto* vehicle = other.object().getComponentInParent<EnterVehicle>(true);
  if (!vehicle) return;
  // Only the vehicle the player drives; on foot there is none.
  if (!EnterVehicle::currentVehicle || EnterVehicle::currentVehicle.get() != &vehicle->transform()) return;

  activated = true;
  plat::log::info("===== JOGADOR ENTROU NA BASE 01 =====");
  if (waveManager)
    waveManager->StartBaseAttack();
  else
    plat::log::error("Base01WaveManager nao configurado!");
}

PLAT_COMPONENT(Base01Trigger)
