/*
 * Turns a projectile's first contact into at most one TakeDamage call, then asks the world to
 * remove the projectile, whether or not a health component was found.
 */
#include "combat/bullet_damage.h"

#include "combat/target_health.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/physics_types.h"
#include "platform/world.h"

void BulletDamage::describe(plat::TypeBuilder<BulletDamage>& t) { t.field("damage", &BulletDamage::damage); }

void BulletDamage::onContactBegin(const plat::Contact& contact) {
  if (spent) return;
  // Set before TakeDamage, so a contact arriving during that call is already ignored.
  spent = true;
  if (auto* health = contact.otherObject().getComponentInParent<TargetHealth>()) {
    // TakeDamage logs first, so its lines come before the hit line.
    health->TakeDamage(damage);
    plat::log::info("BALA ACERTOU: " + health->name() + " | DANO: " + plat::numForm(damage));
  }
  world().remove(object());
}

PLAT_COMPONENT(BulletDamage)
