// The damage a projectile deals: at its first contact it hurts the first
// health component up the hit object's parents, whoever fired it, and the
// projectile goes at the end of that frame.
#pragma once

#include "platform/reflect.h"

class BulletDamage : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(BulletDamage)
  static void describe(plat::TypeBuilder<BulletDamage>& t);

  float damage = 10;  // passed to TargetHealth::TakeDamage

  void onContactBegin(const plat::Contact& contact) override;

  bool hasHit() const { return spent; }

 private:
  // A projectile hits once. It touching a second collider before its removal
  // takes effect (two colliders of one vehicle in the same step) must not
  // deal the damage again.
  bool spent = false;
};
