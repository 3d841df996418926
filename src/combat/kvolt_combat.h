// The electric vehicle's attacks: a charge that ends either in a straight
// beam from the muzzle socket (Fire) or in an EMP pulse around the emitter
// socket (PulseEMP). Neither deals damage: the only effect on other objects
// is KVoltEmpReceiver::ApplyEMP on the receivers reached. The trim parts glow
// brighter while charging, a thin line shows the beam for 0.12 s and a growing
// ring the pulse for 0.6 s. Sockets and trim parts are found by object name
// at creation ("SOCKET_DISPARO", "SOCKET_EMP"; renderers whose object name
// holds "FAIXA", "DETALHES_CIANO" or "DETALHES_VIOLETA", any case).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/line_renderer.h"
#include "platform/material.h"
#include "platform/reflect.h"
#include "platform/renderer.h"

namespace VandelCombat {

class KVoltCombat final : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(KVoltCombat)
  static void describe(plat::TypeBuilder<KVoltCombat>& t);

  // Lowest values the scene may give; lower ones are raised at creation, and
  // the run-time reads guard again against values set later by code.
  static constexpr float kMinChargeSeconds = 0.01f;
  static constexpr double kHoldSeconds = 0.12;   // full glow after a release; beam line life
  static constexpr double kPulseSeconds = 0.6;   // growth time and life of the ring
  static constexpr int kRingSegments = 64;
  static constexpr const char* kRuntimePrefix = "KV_Runtime_";

  plat::Ref<plat::Transform> muzzle;     // beam origin, along its forward (+Z)
  plat::Ref<plat::Transform> empOrigin;  // pulse centre; empty: this object
  uint32_t targetLayers = 0xFFFFFFFFu;
  float chargeSeconds = 1.2f;
  float cooldownSeconds = 2;  // from one release to the earliest next charge
  float shotRange = 30;       // metres
  float pulseRadius = 5;      // metres
  float disableSeconds = 3;   // handed to every ApplyEMP
  std::string effectMaterial;  // material of the lines; empty: no lines drawn
  plat::Color cyan{0.01f, 0.6f, 1, 1};
  plat::Color violet{0.35f, 0.01f, 1, 1};  // violet trim and both lines
  plat::EventList onChargeStarted;
  plat::EventList onShot;
  plat::EventList onPulse;

  void Fire() { BeginAttack(false); }
  void PulseEMP() { BeginAttack(true); }
  // Trim glow: base colour × (4 + 8 × amount), amount clamped to 0..1.
  void SetCharge(float amount);
  // From an accepted call until the end of the hold after the release.
  bool IsCharging() const { return attack.has_value(); }

  void onCreate() override;
  void onDisable() override;

  // The trim renderers found at creation and their base colours (tests and tools).
  const std::vector<plat::Ref<plat::Renderer>>& glowingParts() const { return glowing; }
  const std::vector<plat::Color>& glowBaseColors() const { return glowColors; }

 private:
  void BeginAttack(bool pulse);
  plat::Routine ChargeAndAttack(bool pulse);
  void ReleasePulse();
  void ReleaseBeam();
  plat::LineRenderer* CreateLine(const std::string& name, int32_t points, float width);
  plat::Routine ShotVisual(plat::Vec3 start, plat::Vec3 end);
  plat::Routine PulseVisual(plat::Vec3 center);
  void DrawRing(plat::LineRenderer& line, plat::Vec3 center, double t) const;

  std::vector<plat::Ref<plat::Renderer>> glowing;
  std::vector<plat::Color> glowColors;
  plat::MaterialPropertyBlock block;
  std::optional<plat::RoutineId> attack;
  double readyAt = 0;
};

}  // namespace VandelCombat
