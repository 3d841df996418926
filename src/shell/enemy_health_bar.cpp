#include "shell/enemy_health_bar.h"

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/scene_object.h"

// Nothing is set in the scene file: the bar finds what it shows.
void EnemyHealthBar::describe(plat::TypeBuilder<EnemyHealthBar>&) {}

void EnemyHealthBar::onFirstFrame() {
  // Both lookups run before either is tested, so at most one error is written.
  TargetHealth* health = object().getComponentInParent<TargetHealth>();
  plat::UiSlider* bar = object().getComponentInChildren<plat::UiSlider>();
  targetHealth = plat::refOf(health);
  slider = plat::refOf(bar);
  if (!requireComponent(health, "EnemyHealthBar: TargetHealth nao encontrado.")) return;
  if (!requireComponent(bar, "EnemyHealthBar: Slider nao encontrado.")) return;
  maxHealth = health->health;
  bar->setMinValue(0);
  bar->setMaxValue(maxHealth);
  bar->setValue(health->health);
}

void EnemyHealthBar::onFrame() {
  TargetHealth* health = targetHealth.get();
  plat::UiSlider* bar = slider.get();
  if (!health || !bar) return;
  bar->setValue(health->health < 0 ? 0.0f : health->health);
}

PLAT_COMPONENT(EnemyHealthBar)
