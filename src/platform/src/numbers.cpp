#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace plat {

namespace {

// Empty until first use or until set; then the separator numForm uses.
std::optional<char> chosenSeparator;

// Non-finite values read the same in both forms.
std::optional<std::string> nonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

// Enough for the widest float in fixed form with two decimals (39 integer digits).
constexpr std::size_t kBufferSize = 128;

std::string twoDecimals(float value) {
  if (auto special = nonFinite(value)) return *special;
  char buffer[kBufferSize];
  // The float widens to double exactly, so this rounds the stored value itself.
  const auto result = std::to_chars(buffer, buffer + kBufferSize, static_cast<double>(value),
                                    std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  if (text == "-0.00") text.erase(0, 1);
  return text;
}

}  // namespace

std::string vecForm(Vec3 v) {
  std::string text = "(";
  text += twoDecimals(v.x);
  text += ", ";
  text += twoDecimals(v.y);
  text += ", ";
  text += twoDecimals(v.z);
  text += ')';
  return text;
}

std::string numForm(float value) {
  if (auto special = nonFinite(value)) return *special;
  if (value == 0.0f) return "0";  // also -0
  char buffer[kBufferSize];
  // General form with precision 7 is printf's %.7g in the "C" locale: fixed for
  // exponents -4..6 after rounding, exponent form otherwise, trailing zeros
  // dropped, at least two exponent digits.
  const auto result = std::to_chars(buffer, buffer + kBufferSize, static_cast<double>(value),
                                    std::chars_format::general, 7);
  std::string text(buffer, result.ptr);
  const char separator = decimalSeparator();
  for (char& c : text) {
    if (c == 'e') c = 'E';
    else if (c == '.') c = separator;
  }
  return text;
}

std::string intForm(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

char environmentDecimalSeparator() {
  try {
    // A locale object of its own: std::locale("") reads LC_ALL / LC_NUMERIC /
    // LANG without installing anything globally, which parsing code relies on.
    const std::locale user("");
    const char point = std::use_facet<std::numpunct<char>>(user).decimal_point();
    if (point > ' ' && point < 0x7f) return point;
  } catch (const std::runtime_error&) {
    // The named locale is not installed on this machine.
  }
  return '.';
}

char decimalSeparator() {
  if (!chosenSeparator) chosenSeparator = environmentDecimalSeparator();
  return *chosenSeparator;
}

void setDecimalSeparator(char separator) { chosenSeparator = separator; }

}  // namespace plat
