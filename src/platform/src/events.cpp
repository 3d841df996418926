#include "platform/events.h"

#include "platform/log.h"

namespace plat {

void EventList::invoke() const {
  // Copy: a listener may change the list it was called from.
  auto listeners = listeners_;
  for (auto& l : listeners) {
    if (l.call) {
      l.call();
      continue;
    }
    Component* c = l.target.get();
    if (!c) continue;
    auto& methods = c->componentType().methods;
    auto it = methods.find(l.method);
    if (it != methods.end()) it->second(*c);
  }
}

void EventList::addListener(Component& target, std::string method) {
  listeners_.push_back({target.ref(), std::move(method), {}});
}

void FieldTraits<EventList>::load(EventList& v, const Json& j, LoadContext& ctx) {
  v.listeners_.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw FieldError("expected a list of listeners");
  v.listeners_.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    std::string at = "listener " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("component") ||
        !e["component"].is_string() || !e.contains("method") || !e["method"].is_string())
      throw FieldError(at + "expected {\"target\": path, \"component\": type, \"method\": name}");
    for (auto& [k, val] : e.items())
      if (k != "target" && k != "component" && k != "method") throw FieldError(at + "unknown key '" + k + "'");
    std::string typeName = e["component"].get<std::string>();
    std::string method = e["method"].get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) throw FieldError(at + "unknown component type '" + typeName + "'");
    if (!type->methods.count(method))
      throw FieldError(at + "'" + typeName + "' has no bindable operation '" + method + "'");
    EventList::Listener* slot = &v.listeners_[i];
    slot->method = method;
    ctx.resolveObjectLater(e["target"].get<std::string>(), [slot, type](SceneObject& o) -> std::string {
      for (auto& c : o.components())
        if (&c->componentType() == type) {
          slot->target = c->ref();
          return {};
        }
      return "the object has no " + type->name;
    });
  }
}

Json FieldTraits<EventList>::dump(const EventList& v) {
  Json a = Json::array();
  for (auto& l : v.listeners_) {
    if (l.call) continue;
    Component* c = l.target.get();
    a.push_back({{"target", c ? Json(c->object().path()) : Json(nullptr)},
                 {"component", c ? Json(c->componentType().name) : Json(nullptr)},
                 {"method", l.method}});
  }
  return a;
}

void FieldTraits<EventList>::copy(const EventList& s, EventList& d, const CloneMap& map) {
  d.listeners_.clear();
  for (auto& l : s.listeners_) {
    EventList::Listener n = l;
    if (Component* c = l.target.get()) n.target = map.mapComponent(c)->ref();
    d.listeners_.push_back(std::move(n));
  }
}

}  // namespace plat
