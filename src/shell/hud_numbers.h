// Whole numbers as the HUD writes them on screen (plain decimal, no
// separators). Values beyond the int range read as its ends; NaN reads 0, so
// a broken value never turns into an undefined conversion.
#pragma once

#include <string>

namespace hud {

// The smallest whole number not below `value`: 37.2 -> "38", 40 -> "40", -0.5 -> "0".
std::string ceilingText(float value);

// The nearest whole number, a value halfway between two going to the even
// one: 12.4 -> "12", 12.5 -> "12", 13.5 -> "14", 99.6 -> "100".
std::string nearestEvenText(float value);

// The same rounding as a number.
double roundHalfToEven(double value);

}  // namespace hud
