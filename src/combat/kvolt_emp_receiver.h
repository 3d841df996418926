// Makes an object susceptible to the electric vehicle's beam and pulse. A hit
// starts (or lengthens) a disabled period measured on the game clock; the
// receiver itself switches nothing off: the scene wires what an EMP does to
// onDisabledByEMP and undoes it in onRecoveredFromEMP. The two events
// alternate, one pair per disabled period.
#pragma once

#include "platform/events.h"
#include "platform/reflect.h"

namespace VandelCombat {

class KVoltEmpReceiver final : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(KVoltEmpReceiver)
  static void describe(plat::TypeBuilder<KVoltEmpReceiver>& t);

  plat::EventList onDisabledByEMP;
  plat::EventList onRecoveredFromEMP;

  // True from the first hit of a disabled period until its recovery.
  bool IsDisabled() const { return isDisabled; }

  // Disables for `seconds` of game time from now; while already disabled it
  // can only push the recovery later. Ignored for 0 or fewer seconds and
  // while the receiver is switched off.
  void ApplyEMP(float seconds);

  void onFrame() override;
  // A receiver never stays disabled while switched off.
  void onDisable() override;

 private:
  void Recover();

  bool isDisabled = false;
  // Game-clock time at which the current period ends; it only ever grows.
  double recoverAt = 0;
};

}  // namespace VandelCombat
