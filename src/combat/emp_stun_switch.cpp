/*
 * A reversible switch: Stun records what it changes, and Recover undoes it from that record.
 * switchedOff holds the components to enable again and savedBlock the renderer's overrides, both
 * meaningful only between the two calls, with `stunned` guarding against a repeated Stun or a
 * Recover without one.
 */
#include "combat/emp_stun_switch.h"

#include "platform/world.h"

void EmpStunSwitch::describe(plat::TypeBuilder<EmpStunSwitch>& t) {
  t.field("target", &EmpStunSwitch::target);
  t.field("switchType", &EmpStunSwitch::switchType);
  t.field("glowRenderer", &EmpStunSwitch::glowRenderer);
  t.field("stunColor", &EmpStunSwitch::stunColor);
  t.field("audioSource", &EmpStunSwitch::audioSource);
  t.field("stunSound", &EmpStunSwitch::stunSound);
  t.field("recoverSound", &EmpStunSwitch::recoverSound);
  t.method("Stun", &EmpStunSwitch::Stun);
  t.method("Recover", &EmpStunSwitch::Recover);
}

void EmpStunSwitch::Stun() {
  // A second stun before the recovery would forget what the first one saved.
  if (stunned) return;
  stunned = true;
  plat::SceneObject& o = target ? *target : object();
  switchedOff.clear();
  for (auto& c : o.components()) {
    // Skips this component even when switchType names its own type.
    if (c.get() == this || c->componentType().name != switchType || !c->enabled()) continue;
    c->setEnabled(false);
    switchedOff.push_back(c->ref());
  }
  if (plat::Renderer* r = glowRenderer.get()) {
    r->getPropertyBlock(savedBlock);
    // Works on a copy, so savedBlock keeps the overrides without the glow.
    plat::MaterialPropertyBlock glow = savedBlock;
    glow.setColor("_EmissionColor", stunColor);
    glow.setColor("_EmissiveColor", stunColor);
    r->setPropertyBlock(glow);
  }
  play(stunSound);
}

void EmpStunSwitch::Recover() {
  if (!stunned) return;
  stunned = false;
  // A component removed during the stun leaves an empty reference, which is skipped.
  for (auto& c : switchedOff)
    if (c) c->setEnabled(true);
  switchedOff.clear();
  if (plat::Renderer* r = glowRenderer.get()) r->setPropertyBlock(savedBlock);
  play(recoverSound);
}

void EmpStunSwitch::play(const std::string& clip) {
  if (clip.empty()) return;
  if (plat::SoundSource* s = audioSource.get()) s->playOneShot(clip);
}

PLAT_COMPONENT(EmpStunSwitch)
