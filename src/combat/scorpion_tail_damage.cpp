/*
 * EnableDamage arms a flag that the first trigger entry leading to a health component uses up, so
 * one opening deals at most one hit.
 */
#include "combat/scorpion_tail_damage.h"

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/physics_colliders.h"

void ScorpionTailDamage::describe(plat::TypeBuilder<ScorpionTailDamage>& t) {
  t.field("damage", &ScorpionTailDamage::damage)
      .method("EnableDamage", &ScorpionTailDamage::EnableDamage)
      .method("DisableDamage", &ScorpionTailDamage::DisableDamage);
}

void ScorpionTailDamage::EnableDamage() { canDamage = true; }

void ScorpionTailDamage::DisableDamage() { canDamage = false; }

void ScorpionTailDamage::onTriggerEntry(plat::Collider& other) {
  if (!canDamage) return;
  auto* health = other.object().getComponentInParent<TargetHealth>();
  // Something without health (a wall, the ground) leaves the window open.
  if (!health) return;
  health->TakeDamage(damage);
  plat::log::info("SCORPION ACERTOU: " + health->name() + " | DANO: " + plat::numForm(damage));
  // Further colliders, of this target or another, are now turned away by the check at the top
  // until EnableDamage is called again.
  DisableDamage();
}

PLAT_COMPONENT(ScorpionTailDamage)
