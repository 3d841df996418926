// What an EMP does to an enemy, for the scene to bind to a receiver's events:
// Stun switches off the named components on the target (its driving AI, say),
// lights the stun glow on one renderer and plays a sound; Recover switches
// back on exactly the components that Stun switched off, restores the
// renderer's previous overrides and plays the recovery sound. A component that
// was already off before the stun stays off.
#pragma once

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/reflect.h"
#include "platform/renderer.h"
#include "platform/sound_source.h"

class EmpStunSwitch : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(EmpStunSwitch)
  static void describe(plat::TypeBuilder<EmpStunSwitch>& t);

  plat::Ref<plat::SceneObject> target;  // empty: this object
  std::string switchType;  // registered type name of the components to switch off
  plat::Ref<plat::Renderer> glowRenderer;  // empty: no glow
  plat::Color stunColor{0.3f, 0.7f, 2.5f, 1};  // "_EmissionColor"/"_EmissiveColor" while stunned
  plat::Ref<plat::SoundSource> audioSource;   // empty: silent
  std::string stunSound;
  std::string recoverSound;

  void Stun();
  void Recover();
  bool IsStunned() const { return stunned; }

 private:
  void play(const std::string& clip);

  bool stunned = false;
  std::vector<plat::Ref<plat::Component>> switchedOff;
  plat::MaterialPropertyBlock savedBlock;
};
