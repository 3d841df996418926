// Bindings made in the scene file: a component's bindable operation
// (TypeBuilder::method), called with the one constant argument the binding
// carries when the operation takes one. Event lists hold such bindings as
// listeners. In the scene file:
//   "onShot": [ {"target": "Car/Lights", "component": "KVoltLighting", "method": "SetHeadlights",
//                "argument": false} ]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace plat {

// One bound call. `argument` has kind None for an operation without a
// parameter; the loader guarantees that it matches the operation otherwise.
struct Binding {
  Ref<Component> target;
  std::string method;
  BindingArgument argument;

  // Calls the operation; does nothing once the target is gone.
  void invoke() const;

  // Reads {"target": path, "component": type, "method": name[, "argument": value]};
  // `extraKeys` are keys of the same JSON object that the caller reads itself.
  // Errors are FieldErrors prefixed with `at`.
  static void load(Binding& b, const Json& j, LoadContext& ctx, const std::string& at,
                   const std::vector<std::string>& extraKeys = {});
  // Adds the binding's keys to `out`.
  void dump(Json& out) const;
  // A copy for a clone: targets inside the cloned subtree become the clone's.
  static Binding cloned(const Binding& s, const CloneMap& map);
};

class EventList {
 public:
  struct Listener {
    Binding binding;
    // Run-time listeners added by code (no binding).
    std::function<void()> call;
  };

  // Calls every listener in order; listeners whose target is gone are skipped.
  void invoke() const;
  void addListener(std::function<void()> fn) { listeners_.push_back({{}, std::move(fn)}); }
  void addListener(Component& target, std::string method);
  void addListener(Component& target, std::string method, BindingArgument argument);
  size_t size() const { return listeners_.size(); }
  const std::vector<Listener>& listeners() const { return listeners_; }
  void clear() { listeners_.clear(); }

 private:
  friend struct FieldTraits<EventList>;
  std::vector<Listener> listeners_;
};

template <>
struct FieldTraits<EventList> {
  static void load(EventList& v, const Json& j, LoadContext& ctx);
  static void dump(const EventList& v, Json& out);
  static void copy(const EventList& s, EventList& d, const CloneMap& map);
};

}  // namespace plat
