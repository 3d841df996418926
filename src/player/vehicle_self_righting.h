// Puts an overturned vehicle back on its wheels. When the vehicle has lain
// far over (on its side or roof), nearly at rest, for `waitTime` seconds, or
// while the emergency key is held, it starts righting: every physics step it
// turns the body toward level at its current heading and lifts it a little,
// until it is nearly level again. It works on every vehicle that carries it,
// whoever drives; the key, read by each instance, rights all of them at once.
#pragma once

#include "platform/input.h"
#include "platform/key_field.h"
#include "platform/physics_body.h"
#include "platform/reflect.h"

class VehicleSelfRighting : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(VehicleSelfRighting)
  static void describe(plat::TypeBuilder<VehicleSelfRighting>& t);

  // Uprightness is dot(vehicle up, world up): 1 upright, 0 on its side, -1 on
  // its roof. Below kTilted (about 69.5 degrees over) the vehicle counts as
  // overturned; above kRighted (within about 18.2 degrees) righting ends.
  static constexpr float kTilted = 0.35f;
  static constexpr float kRighted = 0.95f;
  static constexpr float kLift = 2;  // m/s², mass ignored, while righting

  // AUTO DESVIRAR
  bool autoRight = true;
  float waitTime = 1.2f;         // s the vehicle must lie tipped over before righting starts
  float maxSpeedToRight = 4;     // m/s: above this speed the automatic righting waits
  float rightingSpeed = 120;     // degrees/s at which the vehicle turns back upright
  // BOTAO DE EMERGENCIA: held, it starts righting.
  plat::Key manualRightKey = plat::Key::R;

  void onFirstFrame() override;
  void onPhysicsStep() override;

  bool isRighting() const { return righting; }
  float tiltedTime() const { return tiltedTimer; }

 private:
  plat::Ref<plat::RigidBody> rb;
  float tiltedTimer = 0;  // seconds spent tilted and slow
  bool righting = false;
};
