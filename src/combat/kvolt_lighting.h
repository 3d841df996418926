// The electric vehicle's lights, placed at creation on sockets found by name:
// a white-blue spot light on every "SOCKET_FAROL_*" (headlight) and a dim red
// point light on every "SOCKET_LANTERNA_*" (lamp). SetHeadlights switches the
// headlights and the glow of the "FAROL_*" lens renderers together; the red
// lamps stay on for good.
#pragma once

#include <vector>

#include "platform/light.h"
#include "platform/material.h"
#include "platform/reflect.h"
#include "platform/renderer.h"

namespace VandelCombat {

class KVoltLighting final : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(KVoltLighting)
  static void describe(plat::TypeBuilder<KVoltLighting>& t);

  static constexpr plat::Color kHeadlightColor{0.65f, 0.8f, 1, 1};
  static constexpr plat::Color kLampColor{1, 0, 0, 1};
  static constexpr float kHeadlightSpotAngle = 60;  // degrees, full cone
  static constexpr float kLampIntensity = 0.4f;
  static constexpr float kLampRange = 1.5f;  // metres
  static constexpr float kLensGlow = 7;      // lens emission = headlight colour × this

  bool headlightsOn = true;       // applied at creation; then the last state set
  float headlightIntensity = 3;   // read once, at creation
  float headlightRange = 12;      // metres; read once, at creation

  void SetHeadlights(bool enabled);

  void onCreate() override;

  // The headlights created at creation, in order (tests and tools).
  const std::vector<plat::Ref<plat::Light>>& headlightLights() const { return headlights; }

 private:
  std::vector<plat::Ref<plat::Light>> headlights;
  std::vector<plat::Ref<plat::Renderer>> lenses;
  plat::MaterialPropertyBlock block;
};

}  // namespace VandelCombat
