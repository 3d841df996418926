// How numbers read in developer log lines.
//
// Rounding is of the exact stored value, not of the decimal it was written as:
// 1.005f is really 1.00499999..., so it reads 1.00 with two decimals. An exact
// tie (0.125 to two decimals) goes to the even digit.
// Nothing here touches the process-wide C or C++ locale.
#pragma once

#include <string>

#include "platform/math.h"

namespace plat {

// "(x, y, z)", each component with exactly two decimals and always a point as
// the decimal separator, e.g. "(12.00, 0.50, -3.25)". A component that rounds
// to zero reads "0.00", never "-0.00".
std::string vecForm(Vec3 v);

// At most seven significant digits, no trailing zeros and no trailing
// separator, with decimalSeparator(): "90", "72.5", "33.33333", "0.1". Values
// whose decimal exponent is 7 or more, or below -4, read in exponent form
// "1.5E+07", "1E-05". -0 reads "0"; NaN and the infinities read "NaN",
// "Infinity" and "-Infinity".
std::string numForm(float value);

// Plain decimal: "-15", "110".
std::string intForm(int value);

// The separator numForm uses. Until set, it is the one of the user's number
// format (LC_ALL, LC_NUMERIC, LANG), read once on first use.
char decimalSeparator();
void setDecimalSeparator(char separator);

// The decimal separator of the user's number format as the environment gives
// it now; '.' when that locale cannot be loaded or its separator is not a
// single printable ASCII character.
char environmentDecimalSeparator();

}  // namespace plat
