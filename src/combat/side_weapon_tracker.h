// The aim of one side gun. Every `searchInterval` seconds it picks the
// nearest other vehicle (any live driving model, enemy or the player's own
// other buggies) on its flank within `detectionRange` of the vehicle, and
// every frame it turns the gun's pivot about the pivot's own local Z axis so
// the gun's aim line swings toward that vehicle, within the Euler-Z limits;
// without a target the pivot swings back to its rest rotation. It never
// fires: SideWeaponFire on the same object reads `currentTarget`. It works
// whoever drives, and reads no firing switch.
#pragma once

#include "platform/math.h"
#include "platform/reflect.h"

class SideWeaponTracker : public plat::Component {
 public:
  PLAT_COMPONENT_BODY(SideWeaponTracker)
  static void describe(plat::TypeBuilder<SideWeaponTracker>& t);

  // VEICULO. The own vehicle: the search measures from it, its right
  // direction tells the flanks apart, and the driving model on this very
  // object is never a target.
  plat::Ref<plat::Transform> vehicleRoot;
  // ARMA. The pivot turns; the aim line runs from the fire point to the aim
  // point, both of which should turn with the pivot.
  plat::Ref<plat::Transform> weaponPivot;
  plat::Ref<plat::Transform> firePoint;
  plat::Ref<plat::Transform> aimPoint;
  // LADO DA ARMA. True covers the left flank, false the right; the right
  // gun turns its pivot by the negated step.
  bool leftSide = true;
  // DETECCAO
  float detectionRange = 25;   // m: a new target must be nearer; a tracked one may be this far
  float searchInterval = 0.25f;  // seconds between searches
  // ROTACAO (degrees per second at the most)
  float rotationSpeed = 90;
  float returnSpeed = 70;
  // LIMITES DO PIVO - EIXO Z: the pivot's local Euler Z while tracking, degrees.
  float minLocalZ = -180;
  float maxLocalZ = -60;
  // ALVO ATUAL. Run-time state: the tracked driving model's transform, or empty.
  plat::Ref<plat::Transform> currentTarget;

  void onFirstFrame() override;
  void onFrame() override;

 private:
  void FindSideTarget();
  void TrackTarget();
  void ReturnToOriginal();
  static float NormalizeAngle(float angle);

  plat::Quat originalRotation;  // the pivot's local rotation at the first frame
  double nextSearchTime = 0;    // game clock at which the next search is due
};
