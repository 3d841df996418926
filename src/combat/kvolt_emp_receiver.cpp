/*
 * Each accepted hit can only push one deadline later, and onFrame polls that deadline. Both events
 * fire only when isDisabled changes, so repeated hits or a second Recover call stay silent.
 */
#include "combat/kvolt_emp_receiver.h"

#include <algorithm>

#include "platform/world.h"

namespace VandelCombat {

void KVoltEmpReceiver::describe(plat::TypeBuilder<KVoltEmpReceiver>& t) {
  t.field("onDisabledByEMP", &KVoltEmpReceiver::onDisabledByEMP);
  t.field("onRecoveredFromEMP", &KVoltEmpReceiver::onRecoveredFromEMP);
}

void KVoltEmpReceiver::ApplyEMP(float seconds) {
  if (seconds <= 0 || !isActiveAndEnabled()) return;
  // A 3 s hit at time 10 followed by a 1 s hit at time 11 still ends at 13, not 12.
  recoverAt = std::max(recoverAt, world().time() + static_cast<double>(seconds));
  if (isDisabled) return;
  isDisabled = true;
  onDisabledByEMP.invoke();
}

void KVoltEmpReceiver::onFrame() {
  if (isDisabled && world().time() >= recoverAt) Recover();
}

void KVoltEmpReceiver::onDisable() { Recover(); }

void KVoltEmpReceiver::Recover() {
  if (!isDisabled) return;
  isDisabled = false;
  onRecoveredFromEMP.invoke();
}

}  // namespace VandelCombat

PLAT_COMPONENT(VandelCombat::KVoltEmpReceiver)
