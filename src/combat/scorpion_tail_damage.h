// The striking part of a scorpion tail: a trigger volume that, while its
// damage window is open, hurts the first health component whose collider
// enters it, once, and then closes the window. Only an entry during the open
// window counts: a collider already inside when it opens is not hit. Whose
// health it is goes unchecked, so the tail's own vehicle can be stung too.
#pragma once

#include "platform/reflect.h"

class ScorpionTailDamage : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(ScorpionTailDamage)
  static void describe(plat::TypeBuilder<ScorpionTailDamage>& t);

  float damage = 30;  // dealt per hit

  // The damage window; the strike opens and closes it, animation events may too.
  void EnableDamage();
  void DisableDamage();

  void onTriggerEntry(plat::Collider& other) override;

  bool isDamageEnabled() const { return canDamage; }

 private:
  bool canDamage = false;  // open while true
};
