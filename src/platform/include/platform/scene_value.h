// The scene file's values as field traits see them.
//
// The JSON library is large to parse, so public headers only name its value
// type (declared, not defined) and read and write it through the functions
// below, which live in the platform's sources. Code that needs the whole
// library (the scene loader, tests comparing dumps) includes
// <nlohmann/json.hpp> itself.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace plat {

using Json = nlohmann::json;

// Thrown by field loaders; the scene loader adds file, object path and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace value {

// --- reading: each reader throws FieldError(`error`) on a value of another kind

bool isNull(const Json& j);
bool readBool(const Json& j, const std::string& error);
std::string readString(const Json& j, const std::string& error);
// A text that may be left out: null and "" both read as "".
std::string readOptionalString(const Json& j, const std::string& error);
// A number for a field of type T; integers must be whole and in T's range.
// Defined for the standard integer and floating-point types (not bool or char).
template <class T>
T readNumber(const Json& j);
// A list's length ("expected a list" otherwise) and its items.
size_t readListSize(const Json& j);
const Json& listItem(const Json& j, size_t i);

// --- writing: each writer replaces what `out` held

void writeNull(Json& out);
void writeBool(Json& out, bool v);
void writeString(Json& out, std::string_view v);
template <class T>
void writeNumber(Json& out, T v);
// Makes `out` an empty list; appendItem adds a null item and returns it.
void writeList(Json& out);
Json& appendItem(Json& list);

}  // namespace value
}  // namespace plat
