#include "combat/health_pickup.h"

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/physics_colliders.h"
#include "platform/world.h"

void HealthPickup::describe(plat::TypeBuilder<HealthPickup>& t) {
  t.field("healAmount", &HealthPickup::healAmount)
      .field("maxHealth", &HealthPickup::maxHealth)
      .field("destroyAfterUse", &HealthPickup::destroyAfterUse);
}

void HealthPickup::onTriggerEntry(plat::Collider& other) {
  if (usedUp) return;
  auto* health = other.object().getComponentInParent<TargetHealth>();
  if (!health || health->isEnemy || health->health >= maxHealth) return;
  // The destroyed state is not looked at: a vehicle awaiting its respawn can
  // be healed, and the respawn restores full health anyway.
  const float old = health->health;
  const float raised = old + healAmount;
  health->health = raised < maxHealth ? raised : maxHealth;
  plat::log::info("VIDA RECUPERADA: " + plat::numForm(old) + " -> " + plat::numForm(health->health));
  if (destroyAfterUse) {
    usedUp = true;
    world().remove(object());
  }
}

PLAT_COMPONENT(HealthPickup)
