// Seeded pseudo-random numbers (PCG32): the same seed gives the same sequence
// on every machine, so runs replay exactly.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace plat {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t nextU32();
  // Uniform in [0, 1).
  float value();
  // Uniform in [min, max) for floats; [min, max) for integers.
  float range(float min, float max);
  int rangeInt(int min, int maxExclusive);
  // Uniform point inside the unit disc.
  Vec2 insideUnitCircle();
  Vec3 insideUnitSphere();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace plat
