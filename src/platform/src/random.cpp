/*
 * Produces repeatable pseudo-random numbers: the float, integer and point helpers all draw from
 * nextU32, so equal seeds followed by equal calls give equal results. The two shape samplers
 * redraw until a point fits, so they use a varying number of draws and shift whatever is drawn
 * after them.
 */
#include "platform/random.h"

#include <cmath>

namespace plat {

void Random::reseed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to run through its full period. The seed's top
  // bit, lost in this shift, still counts through the XOR below.
  inc_ = (seed << 1u) | 1u;
  nextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  nextU32();
}

uint32_t Random::nextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

// 24 random bits: every value is exactly representable as a float.
float Random::value() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::rangeInt(int min, int maxExclusive) {
  // An empty or reversed range gives min without using up a draw.
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(maxExclusive - min);
  // For rangeInt(3, 7) the span is 4, so a draw of 10 gives 3 + 10 % 4 = 5, and 7 itself never
  // comes out.
  return min + static_cast<int>(nextU32() % span);
}

Vec2 Random::insideUnitCircle() {
  // Rejection sampling keeps the distribution uniform over the disc.
  for (;;) {
    Vec2 p(range(-1, 1), range(-1, 1));
    if (p.sqrLength() <= 1) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(range(-1, 1), range(-1, 1), range(-1, 1));
    if (p.sqrLength() <= 1) return p;
  }
}

}  // namespace plat
