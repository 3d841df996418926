// Event lists whose listeners are bound in the scene file, invoked without
// arguments. A listener names a component and one of its bindable operations
// (TypeBuilder::method). In the scene file:
//   "onShot": [ {"target": "Car/Lights", "component": "KVoltLighting", "method": "Flash"} ]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace plat {

class EventList {
 public:
  struct Listener {
    Ref<Component> target;
    std::string method;
    // Run-time listeners added by code (no target).
    std::function<void()> call;
  };

  // Calls every listener in order; listeners whose target is gone are skipped.
  void invoke() const;
  void addListener(std::function<void()> fn) { listeners_.push_back({{}, {}, std::move(fn)}); }
  void addListener(Component& target, std::string method);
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
  static Json dump(const EventList& v);
  static void copy(const EventList& s, EventList& d, const CloneMap& map);
};

}  // namespace plat
