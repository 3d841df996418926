/*
 * Stores calls to component methods as data and runs them on live objects. Loading checks the
 * method and its argument against the component registry at once, but leaves object paths to
 * callbacks that the load context runs later and that write into the binding by address. A loaded
 * binding can be invoked, dumped to JSON or cloned with its references remapped. An event list
 * holds such bindings next to plain callables and runs them in list order.
 */
#include "platform/events.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/scene_object.h"

namespace plat {

// Gives an empty reference when the argument names no object or the object is gone.
Ref<Transform> argumentTransform(const BindingArgument& a) {
  SceneObject* o = a.object.get();
  return o ? o->transform().ref() : Ref<Transform>{};
}

std::string ParameterType::describe() const {
  switch (kind) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Bool: return "a bool";
    case ArgumentKind::Integer: return "an integer";
    case ArgumentKind::Float: return "a float";
    case ArgumentKind::Text: return "a text";
    case ArgumentKind::Object: return "an object reference";
    case ArgumentKind::Transform: return "a transform reference";
    case ArgumentKind::Component: return "a reference to an object with " + componentName;
  }
  return "?";
}

namespace {

// Reads the constant argument for a parameter; references are resolved once
// every object of the file exists.
void loadArgument(BindingArgument& a, const ParameterType& p, const Json& j, LoadContext& ctx) {
  // Starts from an empty argument, so nothing from an earlier load stays. The kind is set before a
  // null reference returns early, because Binding::invoke() picks its method table by it.
  a = {};
  a.kind = p.kind;
  auto expected = [&] { return FieldError("argument: expected " + p.describe()); };
  switch (p.kind) {
    case ArgumentKind::None: return;
    case ArgumentKind::Bool:
      if (!j.is_boolean()) throw expected();
      a.boolean = j.get<bool>();
      return;
    case ArgumentKind::Integer:
      if (!j.is_number_integer()) throw expected();
      // The JSON parser keeps non-negative integers as unsigned, so the range is checked before
      // the signed conversion. 9223372036854775808, one above the int64 maximum, is refused here
      // and does not turn negative.
      if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw FieldError("argument: integer out of range");
      a.integer = j.get<int64_t>();
      return;
    case ArgumentKind::Float:
      // Whole numbers pass too: 3 loads as 3.0.
      if (!j.is_number()) throw expected();
      a.number = j.get<double>();
      return;
    case ArgumentKind::Text:
      if (!j.is_string()) throw expected();
      a.text = j.get<std::string>();
      return;
    case ArgumentKind::Object:
    case ArgumentKind::Transform:
    case ArgumentKind::Component: {
      // null passes an empty reference (for instance: follow nothing).
      if (j.is_null()) return;
      if (!j.is_string() || j.get<std::string>().empty()) throw FieldError("argument: expected " + p.describe() + " as an object path or null");
      // The callback runs after this function has returned. It writes through the argument's
      // address, so the argument must not move before then, and it holds its own copy of the
      // parameter type.
      BindingArgument* slot = &a;
      ParameterType param = p;
      ctx.resolveObjectLater(j.get<std::string>(), [slot, param](SceneObject& o) -> std::string {
        slot->object = o.ref();
        // Object and transform parameters need just the object; argumentTransform() gets the
        // transform from it when asked. A component parameter also needs a matching component on
        // that object.
        if (param.kind != ArgumentKind::Component) return {};
        Component* c = param.findComponent(o);
        if (!c) return "argument: the object has no " + param.componentName;
        slot->component = c->ref();
        return {};
      });
      return;
    }
  }
}

}  // namespace

// Does nothing when the target is gone or its type has no such method. The argument's kind chooses
// the table, so a null object reference still calls the method that takes an argument.
void Binding::invoke() const {
  Component* c = target.get();
  if (!c) return;
  const ComponentType& type = c->componentType();
  if (argument.kind == ArgumentKind::None) {
    auto it = type.methods.find(method);
    if (it != type.methods.end()) it->second(*c);
    return;
  }
  auto it = type.methodsWithArgument.find(method);
  if (it != type.methodsWithArgument.end()) it->second.call(*c, argument);
}

void Binding::load(Binding& b, const Json& e, LoadContext& ctx, const std::string& at,
                   const std::vector<std::string>& extraKeys) {
  b = {};
  if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("component") ||
      !e["component"].is_string() || !e.contains("method") || !e["method"].is_string())
    throw FieldError(at + "expected {\"target\": path, \"component\": type, \"method\": name}");
  // Refusing unknown keys turns a misspelt "argument" into an error. Callers that keep keys of
  // their own in the same entry name them in extraKeys.
  for (auto& [k, val] : e.items())
    if (k != "target" && k != "component" && k != "method" && k != "argument" &&
        std::find(extraKeys.begin(), extraKeys.end(), k) == extraKeys.end())
      throw FieldError(at + "unknown key '" + k + "'");
  std::string typeName = e["component"].get<std::string>();
  std::string method = e["method"].get<std::string>();
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) throw FieldError(at + "unknown component type '" + typeName + "'");
  const std::string op = "'" + typeName + "." + method + "'";
  // The table without arguments is searched first, so a name found in both binds to the plain
  // method and an "argument" key is then refused.
  if (type->methods.count(method)) {
    if (e.contains("argument")) throw FieldError(at + op + " takes no argument");
  } else if (auto it = type->methodsWithArgument.find(method); it != type->methodsWithArgument.end()) {
    const ParameterType& p = it->second.parameter;
    if (!e.contains("argument")) throw FieldError(at + op + " needs an \"argument\": " + p.describe());
    try {
      loadArgument(b.argument, p, e["argument"], ctx);
    } catch (const FieldError& err) {
      // Puts the entry's place and the operation in front, since loadArgument() knows neither.
      throw FieldError(at + op + " " + err.what());
    }
  } else {
    throw FieldError(at + "'" + typeName + "' has no bindable operation '" + method + "'");
  }
  b.method = method;
  // The binding must stay at this address until the path is resolved, as the callback fills in the
  // target through it.
  Binding* slot = &b;
  ctx.resolveObjectLater(e["target"].get<std::string>(), [slot, type](SceneObject& o) -> std::string {
    // Types are compared by the address of their description. If the object has several components
    // of this type, the first in its list becomes the target.
    for (auto& c : o.components())
      if (&c->componentType() == type) {
        slot->target = c->ref();
        return {};
      }
    return "the object has no " + type->name;
  });
}

void Binding::dump(Json& out) const {
  // A target that is gone is written as null for path and component; the method name is kept.
  Component* c = target.get();
  out["target"] = c ? Json(c->object().path()) : Json(nullptr);
  out["component"] = c ? Json(c->componentType().name) : Json(nullptr);
  out["method"] = method;
  switch (argument.kind) {
    case ArgumentKind::None: break;
    case ArgumentKind::Bool: out["argument"] = argument.boolean; break;
    case ArgumentKind::Integer: out["argument"] = argument.integer; break;
    case ArgumentKind::Float: out["argument"] = argument.number; break;
    case ArgumentKind::Text: out["argument"] = argument.text; break;
    case ArgumentKind::Object:
    case ArgumentKind::Transform:
    case ArgumentKind::Component:
      // Component arguments are written as the path of their object too, the form loadArgument()
      // reads: it finds the component again from the object.
      out["argument"] = argument.object ? Json(argument.object->path()) : Json(nullptr);
      break;
  }
}

// Live references go through the map, whose result must not be null; references already empty stay
// as copied.
Binding Binding::cloned(const Binding& s, const CloneMap& map) {
  Binding n = s;
  if (Component* c = s.target.get()) n.target = map.mapComponent(c)->ref();
  if (SceneObject* o = s.argument.object.get()) n.argument.object = map.mapObject(o)->ref();
  if (Component* c = s.argument.component.get()) n.argument.component = map.mapComponent(c)->ref();
  return n;
}

// A listener added during the calls first runs at the next invoke, and one removed during them
// still runs this time.
void EventList::invoke() const {
  // Copy: a listener may change the list it was called from.
  auto listeners = listeners_;
  for (auto& l : listeners) {
    if (l.call) l.call();
    else l.binding.invoke();
  }
}

void EventList::addListener(Component& target, std::string method) {
  addListener(target, std::move(method), {});
}

// The method name is not checked here. Binding::invoke() looks it up at each call, in the table
// that fits the argument's kind.
void EventList::addListener(Component& target, std::string method, BindingArgument argument) {
  Listener l;
  l.binding.target = target.ref();
  l.binding.method = std::move(method);
  l.binding.argument = std::move(argument);
  listeners_.push_back(std::move(l));
}

void FieldTraits<EventList>::load(EventList& v, const Json& j, LoadContext& ctx) {
  v.listeners_.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw FieldError("expected a list of listeners");
  // Sized first: the references resolved later point into the list.
  v.listeners_.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    Binding::load(v.listeners_[i].binding, j[i], ctx, "listener " + std::to_string(i) + ": ");
}

void FieldTraits<EventList>::dump(const EventList& v, Json& out) {
  Json a = Json::array();
  for (auto& l : v.listeners_) {
    // A callable has no JSON form, so it is left out of the dump.
    if (l.call) continue;
    Json e = Json::object();
    l.binding.dump(e);
    a.push_back(std::move(e));
  }
  out = std::move(a);
}

// Bindings are remapped to the cloned objects, while callables are copied as they are, so whatever
// they captured stays the same.
void FieldTraits<EventList>::copy(const EventList& s, EventList& d, const CloneMap& map) {
  d.listeners_.clear();
  for (auto& l : s.listeners_) d.listeners_.push_back({Binding::cloned(l.binding, map), l.call});
}

}  // namespace plat
