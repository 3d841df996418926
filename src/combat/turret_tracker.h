// Aims a vehicle's turret. Every `searchInterval` seconds it picks the
// nearest other vehicle (any live driving model, enemy or the player's own)
// within `detectionRange` of the turret pivot, and every frame it turns the
// pivot about its own local Z axis, without limits, so the turret's aim line
// swings toward it; without a target the pivot swings back to its rest
// rotation. It only aims: any gun that fires along the turret is the scene's.
// Only a driving model on this tracker's own object is left out, so the
// tracker belongs on the vehicle's root.
#pragma once

#include "platform/math.h"
#include "platform/reflect.h"

class TurretTracker : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(TurretTracker)
  static void describe(plat::TypeBuilder<TurretTracker>& t);

  // TORRE. Turns; its local rotation at the first frame is the rest, and the
  // search measures from it.
  plat::Ref<plat::Transform> turretPivot;
  // DIRECAO REAL DA ARMA. The aim line runs from the fire point to the aim
  // point; both should turn with the pivot.
  plat::Ref<plat::Transform> firePoint;
  plat::Ref<plat::Transform> aimPoint;
  // ALVO ENCONTRADO. Run-time state: the tracked driving model's transform,
  // or empty; the first frame's search replaces a scene-file value.
  plat::Ref<plat::Transform> currentTarget;
  // DETECCAO
  float detectionRange = 40;     // m: a new target must be nearer; a tracked one may be this far
  float searchInterval = 0.25f;  // seconds between searches
  // ROTACAO (degrees per second at the most)
  float rotationSpeed = 90;
  float returnSpeed = 70;

  void onFirstFrame() override;
  void onFrame() override;

 private:
  void FindNearestVehicle();
  void TrackTarget();
  void ReturnToOriginalPosition();

  plat::Quat originalLocalRotation;  // the pivot's local rotation at the first frame
  double nextSearchTime = 0;         // game clock at which the next search is due
};
