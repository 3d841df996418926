// Whole numbers on the HUD: ceilings for health, half-to-even for speed.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shell/hud_numbers.h"

// The edges matter most: 0.0001 already reads 1, -0.5 rounds up to zero and must print without a
// minus sign, values beyond the int range stop at its limits, and NaN reads 0.
TEST(HudNumbers, CeilingsAreTheSmallestWholeNumberNotBelowTheValue) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{37.2f, "38"}, {40, "40"}, {0, "0"}, {-0.0f, "0"}, {-0.5f, "0"}, {-1.5f, "-1"},
               {0.0001f, "1"}, {99.99f, "100"}, {1e12f, "2147483647"}, {-1e12f, "-2147483648"},
               {std::numeric_limits<float>::quiet_NaN(), "0"}};
  for (const Case& c : cases) EXPECT_EQ(hud::ceilingText(c.value), c.text) << c.value;
}

// 12.5 goes down to 12 but 13.5 up to 14; rounding halves away from zero would give 13 for the
// first.
TEST(HudNumbers, HalvesRoundToTheEvenNeighbour) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{12.4f, "12"}, {12.5f, "12"}, {13.5f, "14"}, {99.6f, "100"}, {0.5f, "0"}, {1.5f, "2"},
               {2.5f, "2"},   {0.49f, "0"},  {239.5f, "240"}, {-2.5f, "-2"}, {-3.5f, "-4"},
               {std::numeric_limits<float>::infinity(), "2147483647"}};
  for (const Case& c : cases) EXPECT_EQ(hud::nearestEvenText(c.value), c.text) << c.value;
}
