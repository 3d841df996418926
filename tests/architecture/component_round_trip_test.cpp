// Every registered component type's description checked for free: each field
// dumps what it loaded, a fresh component loaded from a dump dumps the same,
// and a clone carries every field. A new component is covered as soon as it
// registers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"

using namespace plat;

namespace {

// Loads without a scene around: object paths are not looked up, so only empty
// references (which never ask) load.
struct NoSceneContext : LoadContext {
  void resolveObjectLater(const std::string& path, std::function<std::string(SceneObject&)>) override {
    ADD_FAILURE() << "a round-trip value named the object " << path;
  }
};

// Equal JSON, numbers within `tolerance` (rotations pass through quaternions).
bool nearlyEqual(const Json& a, const Json& b, double tolerance = 1e-4) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!nearlyEqual(a[i], b[i], tolerance)) return false;
    return true;
  }
  if (a.is_object()) {
    for (auto& [key, value] : a.items())
      if (!b.contains(key) || !nearlyEqual(value, b[key], tolerance)) return false;
    return true;
  }
  return a == b;
}

// Another value of the same shape: numbers moved by a step unique to the
// field, booleans flipped, strings lengthened; nulls, names of references and
// empty lists stay (nothing generic can fill them).
Json varied(const Json& j, int salt) {
  if (j.is_boolean()) return !j.get<bool>();
  if (j.is_number_unsigned()) {  // downward from the top, so that a full mask stays in range
    const unsigned long long v = j.get<unsigned long long>();
    return v > (1ull << 31) ? v - 1 - salt : v + 1 + salt;
  }
  if (j.is_number_integer()) return j.get<long long>() + 1 + salt;
  if (j.is_number()) return j.get<double>() + 0.25 * (1 + salt % 4);
  if (j.is_string()) return j.get<std::string>() + "Rt";
  if (j.is_array() || j.is_object()) {
    Json out = j;
    int i = 0;
    for (auto& item : out) item = varied(item, salt + i++);
    return out;
  }
  return j;
}

Json dumpAll(const Component& c) {
  Json out = Json::object();
  for (const FieldInfo& f : c.componentType().fields) out[f.name] = f.dump(c);
  return out;
}

void loadAll(Component& c, const Json& fields) {
  NoSceneContext ctx;
  for (const FieldInfo& f : c.componentType().fields) f.load(c, fields.at(f.name), ctx);
}

// Field by field where two dumps differ.
std::string differences(const Json& want, const Json& got) {
  std::string out;
  for (auto& [name, value] : want.items())
    if (!got.contains(name) || !nearlyEqual(value, got[name]))
      out += "\n  " + name + ": want " + value.dump() + ", got " + (got.contains(name) ? got[name].dump() : "nothing");
  return out;
}

std::vector<const ComponentType*> registeredTypes() { return ComponentRegistry::instance().all(); }

}  // namespace

TEST(ComponentRoundTrip, TheRegistryHoldsTheEnginesAndTheGamesTypes) {
  // Guards the loops below against an empty registry.
  for (const char* name : {"RigidBody", "BoxCollider", "Camera", "TargetHealth", "CarWeapon", "EnterVehicle",
                           "CarCameraFollow", "EnemyAI", "VehicleHUD"})
    EXPECT_NE(ComponentRegistry::instance().find(name), nullptr) << name;
}

TEST(ComponentRoundTrip, EveryFieldNameIsUniqueWithinItsType) {
  for (const ComponentType* type : registeredTypes()) {
    std::set<std::string> seen;
    for (const FieldInfo& f : type->fields) EXPECT_TRUE(seen.insert(f.name).second) << type->name << "." << f.name;
  }
}

TEST(ComponentRoundTrip, EveryTypeDumpsWhatItLoadedAndAFreshOneLoadedFromTheDumpDumpsTheSame) {
  for (const ComponentType* type : registeredTypes()) {
    SCOPED_TRACE(type->name);
    // Defaults: the dump of a new component loads back into another.
    std::unique_ptr<Component> original = type->create();
    const Json defaults = dumpAll(*original);
    std::unique_ptr<Component> fresh = type->create();
    ASSERT_NO_THROW(loadAll(*fresh, defaults));
    EXPECT_EQ(differences(defaults, dumpAll(*fresh)), "");

    // Other values, each field its own: what a field accepts it dumps back,
    // untouched by the loading of any other field.
    Json accepted = defaults;
    int salt = 0;
    NoSceneContext ctx;
    for (const FieldInfo& f : type->fields) {
      const Json value = varied(defaults[f.name], salt++);
      try {
        f.load(*original, value, ctx);
        accepted[f.name] = value;
      } catch (const FieldError&) {
        f.load(*original, defaults[f.name], ctx);  // a value it refuses (an asset path, a name list)
      }
    }
    const Json loaded = dumpAll(*original);
    EXPECT_EQ(differences(accepted, loaded), "");

    std::unique_ptr<Component> copy = type->create();
    ASSERT_NO_THROW(loadAll(*copy, loaded));
    EXPECT_EQ(differences(loaded, dumpAll(*copy)), "");
  }
}

TEST(ComponentRoundTrip, EveryTypesCloneCarriesEveryField) {
  World world;
  for (const ComponentType* type : registeredTypes()) {
    SCOPED_TRACE(type->name);
    // On an inactive template, so that no moment of the clone runs and
    // changes a field before it is compared.
    SceneObject& original = world.createDetachedObject(type->name, nullptr, true);
    original.setActive(false);
    Component& c = original.addComponent(type->create());
    Json accepted = dumpAll(c);
    int salt = 0;
    NoSceneContext ctx;
    for (const FieldInfo& f : type->fields) {
      const Json value = varied(accepted[f.name], salt++);
      try {
        f.load(c, value, ctx);
        accepted[f.name] = value;
      } catch (const FieldError&) {
        f.load(c, accepted[f.name], ctx);
      }
    }
    const Json before = dumpAll(c);
    SceneObject& clone = world.clone(original);
    ASSERT_FALSE(clone.activeSelf());
    Component* copied = nullptr;
    for (auto& each : clone.components())
      if (&each->componentType() == type) copied = each.get();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(differences(before, dumpAll(*copied)), "");
  }
}
