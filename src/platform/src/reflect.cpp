/*
 * Links component fields to JSON. The registry finds a component type by name or by C++ type, and
 * the FieldTraits functions convert vectors, rotations and colours in both directions. Loaders
 * check their input through floatOf and loadFloats and report bad data by throwing FieldError.
 * Each one parses completely before it assigns, so a failed load leaves the old value in place.
 */
#include "platform/reflect.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/scene_object.h"

namespace plat {

Json FieldInfo::dump(const Component& c) const {
  Json out;
  write(c, out);
  return out;
}

const FieldInfo* ComponentType::findField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::add(std::unique_ptr<ComponentType> t) {
  // This must run before the move below empties t. byName_ owns the type, while byType_ only
  // points at the same object.
  byType_[t->type] = t.get();
  std::string name = t->name;
  byName_[name] = std::move(t);
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

float floatOf(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  const double d = j.get<double>();
  // The comparison is negated so that NaN fails too, since comparing with NaN is false. A value
  // such as 1e39 is a valid double but exceeds the largest float, about 3.4e38, and is refused
  // here rather than converted.
  if (!(std::abs(d) <= std::numeric_limits<float>::max()))
    throw FieldError("number " + j.dump() + " is out of the range of a float");
  return static_cast<float>(d);
}

std::vector<float> loadFloats(const Json& j, size_t n, const char* what) {
  // The length must match exactly. The caller's wording goes into the message, as in "expected a
  // 2-vector as a list of 2 numbers".
  if (!j.is_array() || j.size() != n)
    throw FieldError(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers");
  std::vector<float> out;
  for (auto& e : j) {
    if (!e.is_number()) throw FieldError(std::string("expected ") + what + " as a list of numbers");
    out.push_back(floatOf(e));
  }
  return out;
}

void FieldTraits<Vec2>::load(Vec2& v, const Json& j, LoadContext&) {
  auto f = loadFloats(j, 2, "a 2-vector");
  v = {f[0], f[1]};
}
void FieldTraits<Vec2>::dump(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

void FieldTraits<Vec3>::load(Vec3& v, const Json& j, LoadContext&) {
  auto f = loadFloats(j, 3, "a 3-vector");
  v = {f[0], f[1], f[2]};
}
void FieldTraits<Vec3>::dump(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

// Accepts an object with x, y, z and w, or a list of three Euler angles in degrees. The dump
// writes the angle form, so a rotation loaded from an object comes back as a list, which this
// function also reads.
void FieldTraits<Quat>::load(Quat& v, const Json& j, LoadContext&) {
  if (j.is_object()) {
    // The contains test has to come first: indexing a const Json object with an absent key is
    // undefined behaviour.
    for (const char* k : {"x", "y", "z", "w"})
      if (!j.contains(k) || !j[k].is_number()) throw FieldError("a quaternion needs numbers x, y, z and w");
    // Hand-written components rarely have exact unit length, so they are normalised before use as
    // a rotation.
    v = Quat(floatOf(j["x"]), floatOf(j["y"]), floatOf(j["z"]), floatOf(j["w"])).normalised();
    return;
  }
  auto f = loadFloats(j, 3, "a rotation (Euler angles in degrees)");
  v = Quat::euler(f[0], f[1], f[2]);
}
void FieldTraits<Quat>::dump(const Quat& v, Json& out) {
  Vec3 e = v.eulerAngles();
  out = Json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::load(Color& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    // The length is checked because %2x also accepts a single digit. "#ff8000" reads as 255, 128,
    // 0 and a keeps its 255, giving about (1, 0.502, 0, 1).
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) throw FieldError("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
    v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return;
  }
  // Three numbers mean an opaque colour. Other non-string input falls through to the four-number
  // form, whose error then describes the expected layout. List values are not clamped, so
  // components above 1 pass through.
  if (j.is_array() && j.size() == 3) {
    auto f = loadFloats(j, 3, "a colour");
    v = Color(f[0], f[1], f[2], 1);
    return;
  }
  auto f = loadFloats(j, 4, "a colour [r, g, b, a]");
  v = Color(f[0], f[1], f[2], f[3]);
}
void FieldTraits<Color>::dump(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

// A null object gives an empty path.
std::string refPath(const SceneObject* o) { return o ? o->path() : std::string(); }
Ref<SceneObject> objectRef(SceneObject& o) { return o.ref(); }
Ref<Transform> transformRef(SceneObject& o) { return o.transform().ref(); }
SceneObject* objectOf(Transform& t) { return &t.object(); }
SceneObject* objectOf(Component& c) { return &c.object(); }

}  // namespace plat
