/*
 * Converts between JSON nodes and the C++ values held in scene fields. The readers for booleans,
 * strings, numbers and list sizes check the node's type first and throw FieldError on a mismatch,
 * so the caller gets a value of the right kind or an exception. The writers replace whatever the
 * node held. A list is written by calling writeList and then appendItem once per element, filling
 * the node that each call returns.
 */
#include "platform/scene_value.h"

#include <limits>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/reflect.h"

namespace plat::value {

bool isNull(const Json& j) { return j.is_null(); }

bool readBool(const Json& j, const std::string& error) {
  if (!j.is_boolean()) throw FieldError(error);
  return j.get<bool>();
}

std::string readString(const Json& j, const std::string& error) {
  if (!j.is_string()) throw FieldError(error);
  return j.get<std::string>();
}

std::string readOptionalString(const Json& j, const std::string& error) {
  // Null gives an empty string, which the caller cannot tell from a written "". Other non-strings
  // still throw.
  if (j.is_null()) return {};
  return readString(j, error);
}

template <class T>
T readNumber(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  if constexpr (std::is_integral_v<T>) {
    // The check is on how the number is stored, so 3.0 is refused although its value is whole.
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Out of the field's range, get<T>() would wrap the value silently.
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<unsigned long long>())
                                             : std::in_range<T>(j.get<long long>());
    if (!fits)
      throw FieldError("expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                       std::to_string(std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, float>) {
    return floatOf(j);
  }
  return j.get<T>();  // the scene reader refuses numbers beyond a double
}

size_t readListSize(const Json& j) {
  if (!j.is_array()) throw FieldError("expected a list");
  return j.size();
}

// The index is not range-checked: i must be below what readListSize returned for the same list.
const Json& listItem(const Json& j, size_t i) { return j[i]; }

void writeNull(Json& out) { out = nullptr; }
void writeBool(Json& out, bool v) { out = v; }
void writeString(Json& out, std::string_view v) { out = std::string(v); }

template <class T>
void writeNumber(Json& out, T v) {
  out = v;
}

void writeList(Json& out) { out = Json::array(); }

Json& appendItem(Json& list) {
  // The new null is a placeholder for the caller to overwrite. Its reference holds only until the
  // next append, which may move the items.
  list.push_back(nullptr);
  return list.back();
}

// The template bodies live in this file, so a number type that is not instantiated here fails at
// link time.
#define PLAT_VALUE_NUMBER(T)                 \
  template T readNumber<T>(const Json& j);   \
  template void writeNumber<T>(Json & out, T v);
PLAT_VALUE_NUMBER(signed char)
PLAT_VALUE_NUMBER(unsigned char)
PLAT_VALUE_NUMBER(short)
PLAT_VALUE_NUMBER(unsigned short)
PLAT_VALUE_NUMBER(int)
PLAT_VALUE_NUMBER(unsigned)
PLAT_VALUE_NUMBER(long)
PLAT_VALUE_NUMBER(unsigned long)
PLAT_VALUE_NUMBER(long long)
PLAT_VALUE_NUMBER(unsigned long long)
PLAT_VALUE_NUMBER(float)
PLAT_VALUE_NUMBER(double)
PLAT_VALUE_NUMBER(long double)
#undef PLAT_VALUE_NUMBER

}  // namespace plat::value
