// The older health component, kept as an adapter in front of TargetHealth.
//
// With a TargetHealth on this object or above it (found at the first frame)
// it is a mirror: `maxHealth` is that component's health at the first frame,
// `currentHealth` is copied from it every frame, damage is forwarded to it and
// repairs are written into it. Without one (or once the bound one is gone) it
// keeps a health of its own, clamped to 0..maxHealth, and at 0 logs a line and
// optionally removes its object. The explore-and-evade enemy reads
// `currentHealth` and `maxHealth`.
#pragma once

#include "platform/reflect.h"
#include "platform/ui_widgets.h"

class TargetHealth;

class VehicleHealth : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleHealth)
  static void describe(plat::TypeBuilder<VehicleHealth>& t);

  // HEALTH. With a bound TargetHealth, replaced at the first frame by its health.
  float maxHealth = 100;
  float currentHealth = 100;
  // LEGACY. Only without a bound TargetHealth: remove the object at 0.
  bool destroyOnDeath = false;
  // HUD OPCIONAL. Its value is set to currentHealth / maxHealth.
  plat::Ref<plat::UiSlider> healthBar;

  // Only positive amounts count; zero and negative ones change nothing.
  void TakeDamage(float amount);
  // Raises health by a positive amount, never above maxHealth.
  void Repair(float amount);
  void Heal(float amount) { Repair(amount); }
  // currentHealth / maxHealth, unclamped; 0 when maxHealth <= 0.
  float GetHealthPercent() const;

  void onFirstFrame() override;
  void onFrame() override;

  // The TargetHealth mirrored, or null when unbound.
  TargetHealth* boundHealth() const;

 private:
  void UpdateHealthBar();
  void Die();

  plat::Ref<TargetHealth> targetHealth;
};
