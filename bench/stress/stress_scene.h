// The physics stress scene: N chase-and-fire enemies on dynamic boxes over a
// flat ground, firing at a kinematic target that drives a circle; a destroyed
// enemy comes back at its grid cell, so N stays constant. Written by
// vc_stress_scene and loaded by the physics stress benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace stress {

// The scene for `enemies` enemies, their yaws drawn from `seed`.
plat::Json stressScene(int enemies, uint32_t seed = 1);

// Drives its kinematic body round a horizontal circle about `centre` at
// `speed`, nose along the way it goes, by moves given in each physics step.
struct CircleDrive : plat::Component {
  PLAT_COMPONENT_BODY(CircleDrive)
  static void describe(plat::TypeBuilder<CircleDrive>& t);
  void onPhysicsStep() override;

  plat::Vec3 centre{};
  float radius = 100;  // m
  float speed = 20;    // m/s
  float angle = 0;     // rad, where on the circle it is
};

// Keeps every enemy alive: one that is gone (destroyed) is replaced in the
// next physics step by a clone of `enemy` at the cell and yaw it had when the
// scene started, chasing `target`.
struct KeepEnemies : plat::Component {
  PLAT_COMPONENT_BODY(KeepEnemies)
  static void describe(plat::TypeBuilder<KeepEnemies>& t);
  void onFirstFrame() override;
  void onPhysicsStep() override;

  plat::Ref<plat::SceneObject> enemy;  // the template
  plat::Ref<plat::Transform> target;
  int respawns = 0;                    // clones made so far

 private:
  struct Cell {
    plat::Ref<plat::SceneObject> live;
    plat::Vec3 position;
    plat::Quat rotation;
  };
  std::vector<Cell> cells_;
};

}  // namespace stress
