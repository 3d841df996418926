// A health pickup: a trigger volume that raises the health of a player
// vehicle driving into it, up to the pickup's own cap, then goes away.
// Enemies are never healed. The pickup objects carry the tag "HealthPickup"
// by which enemies find them; this component does not read it.
#pragma once

#include "platform/reflect.h"

class HealthPickup : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(HealthPickup)
  static void describe(plat::TypeBuilder<HealthPickup>& t);

  float healAmount = 40;  // HEALTH: added per use
  // VIDA MAXIMA: the pickup's own cap, not the vehicle's maximum. It never
  // raises health past it and refuses a vehicle already at or above it.
  float maxHealth = 100;
  bool destroyAfterUse = true;  // SETTINGS

  void onTriggerEntry(plat::Collider& other) override;

  bool isUsedUp() const { return usedUp; }

 private:
  // Set by the use that removes the pickup: until the removal takes effect
  // at the end of the frame, further colliders (the same vehicle's other
  // colliders in the same step) must not be healed from it again.
  bool usedUp = false;
};
