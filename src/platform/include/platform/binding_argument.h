// The one constant argument that a scene binding (a button, a pointer moment,
// an event list, an animation event) may pass to the operation it calls.
//
// An operation registered with TypeBuilder::method whose single parameter is
// a bool, an integer, a float, a text, or a reference to an object, a
// transform or a component takes its argument from the binding; the loader
// checks the argument against that parameter type when the scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/component.h"
#include "platform/ref.h"

namespace plat {

class SceneObject;
class Transform;

enum class ArgumentKind { None, Bool, Integer, Float, Text, Object, Transform, Component };

// The parameter type of a bindable operation.
struct ParameterType {
  ArgumentKind kind = ArgumentKind::None;
  // Component kind: the type's registered name (for messages) and how to find
  // it on the object that the binding names.
  std::string componentName;
  std::function<Component*(SceneObject&)> findComponent;

  // "a float", "a reference to an object with VehicleHealth", ...
  std::string describe() const;
};

// A constant argument as the scene wrote it. Reference kinds hold the named
// object (and, for a component parameter, its component); a removed target
// reads as an empty reference when the operation is called.
struct BindingArgument {
  ArgumentKind kind = ArgumentKind::None;
  bool boolean = false;
  int64_t integer = 0;
  double number = 0;
  std::string text;
  Ref<SceneObject> object;
  Ref<Component> component;
};

// Defined where SceneObject and Transform are complete.
Ref<Transform> argumentTransform(const BindingArgument& a);

// How one C++ parameter type maps onto an argument kind.
template <class A, class Enable = void>
struct ArgumentTraits {
  static constexpr bool supported = false;
};

template <>
struct ArgumentTraits<bool> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Bool, {}, {}}; }
  static bool get(const BindingArgument& a) { return a.boolean; }
};

template <class A>
struct ArgumentTraits<A, std::enable_if_t<std::is_integral_v<A> && !std::is_same_v<A, bool>>> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Integer, {}, {}}; }
  static A get(const BindingArgument& a) { return static_cast<A>(a.integer); }
};

template <class A>
struct ArgumentTraits<A, std::enable_if_t<std::is_floating_point_v<A>>> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Float, {}, {}}; }
  static A get(const BindingArgument& a) { return static_cast<A>(a.number); }
};

template <class A>
struct ArgumentTraits<A, std::enable_if_t<std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>>> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Text, {}, {}}; }
  static A get(const BindingArgument& a) { return A(a.text); }
};

template <>
struct ArgumentTraits<Ref<SceneObject>> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Object, {}, {}}; }
  static Ref<SceneObject> get(const BindingArgument& a) { return a.object; }
};

template <>
struct ArgumentTraits<Ref<Transform>> {
  static constexpr bool supported = true;
  static ParameterType parameter() { return {ArgumentKind::Transform, {}, {}}; }
  static Ref<Transform> get(const BindingArgument& a) { return argumentTransform(a); }
};

template <class R>
struct RefTarget;
template <class T>
struct RefTarget<Ref<T>> {
  using type = T;
};

// Ref<C> for a component type C: its findComponent is filled in by
// TypeBuilder::method, where SceneObject is complete.
template <class C>
struct ArgumentTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr bool supported = true;
  static Ref<C> get(const BindingArgument& a) {
    C* c = static_cast<C*>(a.component.get());
    return c ? c->template ref<C>() : Ref<C>{};
  }
};

}  // namespace plat
