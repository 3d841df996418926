/*
 * Holds a vehicle's health in one of two modes, decided at each call by whether targetHealth still
 * refers to a component. While bound, TakeDamage and Repair act on that component and copy the
 * result back, and Die is not called from here. Unbound, the same calls work on currentHealth
 * directly and reaching 0 leads to Die. Each change of the value is followed by UpdateHealthBar,
 * so the slider does not wait for the next frame.
 */
#include "combat/vehicle_health.h"

#include <algorithm>

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/world.h"

void VehicleHealth::describe(plat::TypeBuilder<VehicleHealth>& t) {
  t.field("maxHealth", &VehicleHealth::maxHealth)
      .field("currentHealth", &VehicleHealth::currentHealth)
      .field("destroyOnDeath", &VehicleHealth::destroyOnDeath)
      .field("healthBar", &VehicleHealth::healthBar)
      .method("TakeDamage", &VehicleHealth::TakeDamage)
      .method("Repair", &VehicleHealth::Repair)
      .method("Heal", &VehicleHealth::Heal)
      // A binding discards the result; the operation is bindable all the same.
      .method("GetHealthPercent", [](VehicleHealth& h) { (void)h.GetHealthPercent(); });
}

TargetHealth* VehicleHealth::boundHealth() const { return targetHealth.get(); }

void VehicleHealth::onFirstFrame() {
  // getComponentInParent looks at this object first, then upward.
  targetHealth.reset();
  if (auto* h = object().getComponentInParent<TargetHealth>()) targetHealth = h->ref<TargetHealth>();
  if (targetHealth)
    maxHealth = currentHealth = targetHealth->health;
  else
    currentHealth = maxHealth;
  UpdateHealthBar();
}

void VehicleHealth::onFrame() {
  // Once the bound component is gone the last copied value stays, and later damage and repairs
  // continue from it.
  if (targetHealth) currentHealth = targetHealth->health;
  UpdateHealthBar();
}

void VehicleHealth::TakeDamage(float amount) {
  // A negative amount would heal through TargetHealth::TakeDamage; refuse it.
  if (amount <= 0) return;
  if (targetHealth) {
    targetHealth->TakeDamage(amount);
    // The health component may have removed the vehicle; its value still reads.
    if (targetHealth) currentHealth = targetHealth->health;
    UpdateHealthBar();
    return;
  }
  // The upper bound is floored at 0 because std::clamp is undefined when the low bound exceeds the
  // high one, as a negative maxHealth would cause. With 30 health, a hit of 50 gives -20, which is
  // stored as 0 and leads to Die.
  currentHealth = std::clamp(currentHealth - amount, 0.0f, std::max(maxHealth, 0.0f));
  UpdateHealthBar();
  if (currentHealth <= 0) Die();
}

void VehicleHealth::Repair(float amount) {
  if (amount <= 0) return;
  const float cap = std::max(maxHealth, 0.0f);
  if (targetHealth) {
    // The cap is this component's maxHealth: with 90 health, a maximum of 100 and a repair of 25,
    // the bound component ends at 100.
    targetHealth->health = std::clamp(targetHealth->health + amount, 0.0f, cap);
    currentHealth = targetHealth->health;
  } else {
    currentHealth = std::clamp(currentHealth + amount, 0.0f, cap);
  }
  UpdateHealthBar();
}

float VehicleHealth::GetHealthPercent() const { return maxHealth <= 0 ? 0 : currentHealth / maxHealth; }

void VehicleHealth::UpdateHealthBar() {
  if (!healthBar) return;
  healthBar->setValue(maxHealth <= 0 ? 0 : currentHealth / maxHealth);
}

void VehicleHealth::Die() {
  plat::log::info(name() + " VehicleHealth chegou a 0.");
  if (!targetHealth && destroyOnDeath) world().remove(object());
}

PLAT_COMPONENT(VehicleHealth)
