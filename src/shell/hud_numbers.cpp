/*
 * Rounds in double, then turns the result into text through one helper that handles NaN and the
 * int limits for both text functions.
 */
#include "shell/hud_numbers.h"

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace hud {

namespace {

// `whole` is already a whole number (or NaN / infinite).
std::string wholeText(double whole) {
  if (std::isnan(whole)) return plat::intForm(0);
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  // Tested before the cast, which is undefined outside int's range; infinities end here too.
  if (whole <= lo) return plat::intForm(std::numeric_limits<int>::min());
  if (whole >= hi) return plat::intForm(std::numeric_limits<int>::max());
  return plat::intForm(static_cast<int>(whole));
}

}  // namespace

double roundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  const double rest = value - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  // Exactly halfway: 12.5 stays at 12, 13.5 goes to 14, and -2.5, floored to -3, goes to -2.
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::string ceilingText(float value) { return wholeText(std::ceil(static_cast<double>(value))); }

std::string nearestEvenText(float value) { return wholeText(roundHalfToEven(value)); }

}  // namespace hud
