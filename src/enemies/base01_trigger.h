// The trigger volume at Base 01: the first time a collider of the vehicle the
// player drives enters it, it starts the wave manager. It fires once per run;
// the walking player, other vehicles, enemies and shots are ignored.
#pragma once

#include "platform/reflect.h"

class Base01WaveManager;

class Base01Trigger : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(Base01Trigger)
  static void describe(plat::TypeBuilder<Base01Trigger>& t);

  // BASE 01: the manager to start.
  plat::Ref<Base01WaveManager> waveManager;

  void onTriggerEntry(plat::Collider& other) override;

  bool isActivated() const { return activated; }

 private:
  bool activated = false;  // set when the trigger fires; never cleared
};
