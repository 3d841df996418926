// Reflection of component fields: one mechanism that scene loading, cloning
// and state dumps share.
//
// Each component type describes its scene-file fields and bindable operations in
// a static `describe` member, and registers itself with PLAT_COMPONENT:
//
//   class TargetHealth : public plat::Component {
//    public:
//     PLAT_COMPONENT_BODY(TargetHealth)
//     static void describe(plat::TypeBuilder<TargetHealth>& t) {
//       t.field("health", &TargetHealth::health);
//       t.method("TakeDamage10", [](TargetHealth& h) { h.TakeDamage(10); });
//     }
//     float health = 100;
//   };
//   PLAT_COMPONENT(TargetHealth)   // in the .cpp
//
// A field is set from the scene file by its own name; a clone copies every
// described field, pointing references into the original subtree at the
// clone's own objects.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/binding_argument.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_value.h"

namespace plat {

class SceneObject;
class Transform;
class Record;

// Maps an original subtree onto its clone while fields are copied.
struct CloneMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  SceneObject* mapObject(SceneObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* mapComponent(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// What field loaders need from the scene loader: references are resolved once
// every object of the file exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Queues `resolve` to run with the object named by `path`; the callback
  // returns an error text (empty when fine).
  virtual void resolveObjectLater(const std::string& path,
                                  std::function<std::string(SceneObject&)> resolve) = 0;
  // The data record of that name (records.h), or null when none is known.
  virtual const Record* findRecord(std::string_view /*name*/) const { return nullptr; }
};

// How one C++ field type reads, writes and copies itself. Specialise
// FieldTraits<T> for new field types; `load` reads and `dump` writes the
// scene file's value through the functions of scene_value.h.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept ReflectableField = requires(T& v, const T& cv, const Json& j, Json& out, LoadContext& ctx,
                                    const CloneMap& map) {
  FieldTraits<T>::load(v, j, ctx);
  FieldTraits<T>::dump(cv, out);
  FieldTraits<T>::copy(cv, v, map);
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<void(const Component&, Json&)> write;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
  // The field's value as the scene file writes it.
  Json dump(const Component& c) const;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // Bindable operations without a parameter, and those with one parameter
  // whose constant argument the binding carries. A name is in one map only.
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  struct OperationWithArgument {
    ParameterType parameter;
    std::function<void(Component&, const BindingArgument&)> call;
  };
  std::map<std::string, OperationWithArgument, std::less<>> methodsWithArgument;
  // Registered types this one derives from (queries by a base type find it).
  std::vector<std::type_index> bases;
  bool hasFrame = false, hasPhysicsStep = false, hasLateFrame = false;
  // Overrides any pointer moment (down, drag or up): the UI routes presses to it.
  bool hasPointer = false;
  // Overrides onContactBegin / either trigger moment: physics reports pairs it may hear.
  bool hasContact = false, hasTrigger = false;

  const FieldInfo* findField(std::string_view n) const;
};

// The process-wide table of component types, filled before main() runs.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  void add(std::unique_ptr<ComponentType> t);
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index t) const;
  std::vector<const ComponentType*> all() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

namespace detail {
template <class M>
struct SecondParameter;
}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}

  template <class F>
  TypeBuilder& field(std::string name, F C::*member) {
    static_assert(ReflectableField<F>, "field type has no FieldTraits");
    FieldInfo f;
    f.name = std::move(name);
    f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::load(static_cast<C&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c, Json& out) {
      FieldTraits<F>::dump(static_cast<const C&>(c).*member, out);
    };
    f.copy = [member](const Component& src, Component& dst, const CloneMap& map) {
      FieldTraits<F>::copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, map);
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // A public operation that scene bindings (buttons, pointer moments, event
  // lists, animation events) may call: a member function or a callable taking
  // the component, with no parameter or one (see binding_argument.h).
  template <class Fn>
  TypeBuilder& method(std::string name, Fn fn) {
    if constexpr (std::is_invocable_v<Fn, C&>) {
      t_.methodsWithArgument.erase(name);
      t_.methods[std::move(name)] = [fn](Component& c) { fn(static_cast<C&>(c)); };
    } else {
      using A = typename detail::SecondParameter<decltype(&Fn::operator())>::type;
      addWithArgument<A>(std::move(name), [fn](C& c, A a) { fn(c, std::move(a)); });
    }
    return *this;
  }
  TypeBuilder& method(std::string name, void (C::*m)()) {
    t_.methodsWithArgument.erase(name);
    t_.methods[std::move(name)] = [m](Component& c) { (static_cast<C&>(c).*m)(); };
    return *this;
  }
  template <class P>
  TypeBuilder& method(std::string name, void (C::*m)(P)) {
    using A = std::remove_cvref_t<P>;
    addWithArgument<A>(std::move(name), [m](C& c, A a) { (c.*m)(std::move(a)); });
    return *this;
  }

  template <class Base>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<Base, C>);
    t_.bases.push_back(typeid(Base));
    return *this;
  }

 private:
  template <class A, class Call>
  void addWithArgument(std::string name, Call call) {
    static_assert(ArgumentTraits<A>::supported,
                  "a bindable operation's parameter must be a bool, an integer, a float, a text or a reference");
    ComponentType::OperationWithArgument op;
    if constexpr (requires { ArgumentTraits<A>::parameter(); }) {
      op.parameter = ArgumentTraits<A>::parameter();
    } else {
      using Target = typename RefTarget<A>::type;
      op.parameter.kind = ArgumentKind::Component;
      op.parameter.componentName = Target::kComponentName;
      op.parameter.findComponent = [](SceneObject& o) -> Component* { return findOn<Target>(o); };
    }
    op.call = [call](Component& c, const BindingArgument& a) { call(static_cast<C&>(c), ArgumentTraits<A>::get(a)); };
    t_.methods.erase(name);
    t_.methodsWithArgument[std::move(name)] = std::move(op);
  }
  template <class T>
  static Component* findOn(SceneObject& o);

  ComponentType& t_;
};

namespace detail {
// The parameter after the component in a callable's call operator.
template <class R, class K, class First, class Second>
struct SecondParameter<R (K::*)(First, Second) const> {
  using type = std::remove_cvref_t<Second>;
};
template <class R, class K, class First, class Second>
struct SecondParameter<R (K::*)(First, Second)> {
  using type = std::remove_cvref_t<Second>;
};

template <class C>
struct HasDescribe {
  template <class X>
  static auto test(int) -> decltype(X::describe(std::declval<TypeBuilder<X>&>()), std::true_type{});
  template <class>
  static std::false_type test(...);
  static constexpr bool value = decltype(test<C>(0))::value;
};

template <class C>
const ComponentType& registerType(const char* name) {
  static const ComponentType* registered = [&] {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = typeid(C);
    t->create = [] { return std::unique_ptr<Component>(new C()); };
    // A moment counts as used when the class (or a registered base) overrides it.
    t->hasFrame = !std::is_same_v<decltype(&C::onFrame), void (Component::*)()>;
    t->hasPhysicsStep = !std::is_same_v<decltype(&C::onPhysicsStep), void (Component::*)()>;
    t->hasLateFrame = !std::is_same_v<decltype(&C::onLateFrame), void (Component::*)()>;
    t->hasContact = !std::is_same_v<decltype(&C::onContactBegin), void (Component::*)(const Contact&)>;
    t->hasTrigger = !std::is_same_v<decltype(&C::onTriggerEntry), void (Component::*)(Collider&)> ||
                    !std::is_same_v<decltype(&C::onTriggerExit), void (Component::*)(Collider&)>;
    using PointerMoment = void (Component::*)(const PointerEvent&);
    t->hasPointer = !std::is_same_v<decltype(&C::onPointerDown), PointerMoment> ||
                    !std::is_same_v<decltype(&C::onDrag), PointerMoment> ||
                    !std::is_same_v<decltype(&C::onPointerUp), PointerMoment>;
    TypeBuilder<C> b(*t);
    if constexpr (HasDescribe<C>::value) C::describe(b);
    const ComponentType* raw = t.get();
    ComponentRegistry::instance().add(std::move(t));
    return raw;
  }();
  return *registered;
}
}  // namespace detail

// Inside the class body: the reflection entry point.
#define PLAT_COMPONENT_BODY(Type)                                        \
  const ::plat::ComponentType& componentType() const override {         \
    return ::plat::componentTypeOf<Type>();                              \
  }                                                                      \
  static constexpr const char* kComponentName = #Type;

template <class C>
const ComponentType& componentTypeOf() {
  return detail::registerType<C>(C::kComponentName);
}

// In one .cpp per type: registers it before main() runs. Qualified names
// (PLAT_COMPONENT(plat::Light)) are fine.
#define PLAT_COMPONENT_CAT2(a, b) a##b
#define PLAT_COMPONENT_CAT(a, b) PLAT_COMPONENT_CAT2(a, b)
#define PLAT_COMPONENT(...)                                                            \
  namespace {                                                                          \
  [[maybe_unused]] const ::plat::ComponentType& PLAT_COMPONENT_CAT(plat_registered_, __COUNTER__) = \
      ::plat::componentTypeOf<__VA_ARGS__>();                                          \
  }

// --- field traits of the basic types -------------------------------------------

// A JSON number as a float; a value that a float cannot hold (it would turn
// into infinity) is a FieldError, never a silent infinity.
float floatOf(const Json& j);
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void load(T& v, const Json& j, LoadContext&) { v = value::readNumber<T>(j); }
  static void dump(const T& v, Json& out) { value::writeNumber(out, v); }
  static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<bool> {
  static void load(bool& v, const Json& j, LoadContext&) { v = value::readBool(j, "expected true or false"); }
  static void dump(const bool& v, Json& out) { value::writeBool(out, v); }
  static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static void load(std::string& v, const Json& j, LoadContext&) { v = value::readString(j, "expected a string"); }
  static void dump(const std::string& v, Json& out) { value::writeString(out, v); }
  static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

// Reads [x, y, ...] with exactly n numbers.
std::vector<float> loadFloats(const Json& j, size_t n, const char* what);

template <>
struct FieldTraits<Vec2> {
  static void load(Vec2& v, const Json& j, LoadContext&);
  static void dump(const Vec2& v, Json& out);
  static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<Vec3> {
  static void load(Vec3& v, const Json& j, LoadContext&);
  static void dump(const Vec3& v, Json& out);
  static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};
// Rotations are written as Euler angles in degrees [x, y, z], or as a
// quaternion {"x":..,"y":..,"z":..,"w":..}.
template <>
struct FieldTraits<Quat> {
  static void load(Quat& v, const Json& j, LoadContext&);
  static void dump(const Quat& v, Json& out);
  static void copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static void load(Color& v, const Json& j, LoadContext&);
  static void dump(const Color& v, Json& out);
  static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

// Enumerations read and write as their names; declare the names with
// PLAT_ENUM_NAMES(Type, {{Type::A, "A"}, ...}).
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void load(E& v, const Json& j, LoadContext&) {
    const std::string given =
        value::readString(j, "expected one of the names of " + std::string(EnumNames<E>::typeName));
    for (auto& [e, name] : EnumNames<E>::names)
      if (given == name) {
        v = e;
        return;
      }
    std::string all;
    for (auto& [e, name] : EnumNames<E>::names) all += (all.empty() ? "" : ", ") + std::string(name);
    throw FieldError("unknown value '" + given + "' (expected " + all + ")");
  }
  static void dump(const E& v, Json& out) {
    for (auto& [e, name] : EnumNames<E>::names)
      if (e == v) {
        value::writeString(out, name);
        return;
      }
    value::writeNumber(out, static_cast<int>(v));
  }
  static void copy(const E& s, E& d, const CloneMap&) { d = s; }
};

#define PLAT_ENUM_NAMES(Type, ...)                                                    \
  template <>                                                                       \
  struct plat::EnumNames<Type> {                                                    \
    static constexpr const char* typeName = #Type;                                  \
    static inline const std::vector<std::pair<Type, const char*>> names = __VA_ARGS__; \
  };

template <class T>
struct FieldTraits<std::vector<T>> {
  static void load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    const size_t n = value::readListSize(j);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
      try {
        FieldTraits<T>::load(v[i], value::listItem(j, i), ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static void dump(const std::vector<T>& v, Json& out) {
    value::writeList(out);
    for (auto& x : v) FieldTraits<T>::dump(x, value::appendItem(out));
  }
  static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(s[i], d[i], map);
  }
};

// --- references ------------------------------------------------------------------

std::string refPath(const SceneObject* o);  // path for dumps, "" when empty
Ref<SceneObject> objectRef(SceneObject& o);
Ref<Transform> transformRef(SceneObject& o);
SceneObject* objectOf(Transform& t);
SceneObject* objectOf(Component& c);

// Object references: a path string ("Vehicles/Car01", "@Projectile") or null.
template <>
struct FieldTraits<Ref<SceneObject>> {
  static void load(Ref<SceneObject>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    const std::string path = value::readOptionalString(j, "expected an object path or null");
    if (path.empty()) return;
    Ref<SceneObject>* slot = &v;
    ctx.resolveObjectLater(path, [slot](SceneObject& o) {
      *slot = objectRef(o);
      return std::string();
    });
  }
  static void dump(const Ref<SceneObject>& v, Json& out) {
    if (v) value::writeString(out, refPath(v.get()));
    else value::writeNull(out);
  }
  static void copy(const Ref<SceneObject>& s, Ref<SceneObject>& d, const CloneMap& map) {
    if (!s) {
      d.reset();
      return;
    }
    d = objectRef(*map.mapObject(s.get()));
  }
};

template <>
struct FieldTraits<Ref<Transform>> {
  static void load(Ref<Transform>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    const std::string path = value::readOptionalString(j, "expected an object path or null");
    if (path.empty()) return;
    Ref<Transform>* slot = &v;
    ctx.resolveObjectLater(path, [slot](SceneObject& o) {
      *slot = transformRef(o);
      return std::string();
    });
  }
  static void dump(const Ref<Transform>& v, Json& out) {
    if (v) value::writeString(out, refPath(objectOf(*v.get())));
    else value::writeNull(out);
  }
  static void copy(const Ref<Transform>& s, Ref<Transform>& d, const CloneMap& map) {
    if (!s) {
      d.reset();
      return;
    }
    d = transformRef(*map.mapObject(objectOf(*s.get())));
  }
};

// Component references name the object; its first component of the field's
// type is taken.
template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static void load(Ref<C>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    const std::string path = value::readOptionalString(j, "expected an object path or null");
    if (path.empty()) return;
    Ref<C>* slot = &v;
    ctx.resolveObjectLater(path, [slot](SceneObject& o) -> std::string {
      C* c = findFirst(o);
      if (!c) return std::string("the object has no ") + typeLabel();
      *slot = c->template ref<C>();
      return {};
    });
  }
  static void dump(const Ref<C>& v, Json& out) {
    if (v) value::writeString(out, refPath(objectOf(*v.get())));
    else value::writeNull(out);
  }
  static void copy(const Ref<C>& s, Ref<C>& d, const CloneMap& map) {
    if (!s) {
      d.reset();
      return;
    }
    d = static_cast<C*>(map.mapComponent(s.get()))->template ref<C>();
  }

 private:
  static C* findFirst(SceneObject& o);
  static std::string typeLabel() {
    if constexpr (requires { C::kComponentName; }) return C::kComponentName;
    else return "component of the expected type";
  }
};

}  // namespace plat

#include "platform/scene_object.h"

template <class C>
  requires std::is_base_of_v<plat::Component, C>
C* plat::FieldTraits<plat::Ref<C>>::findFirst(plat::SceneObject& o) {
  return o.getComponent<C>();
}

template <class C>
template <class T>
plat::Component* plat::TypeBuilder<C>::findOn(plat::SceneObject& o) {
  return o.getComponent<T>();
}
