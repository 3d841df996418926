// The scene-file form of an animation controller's state machine: states with
// their clips, and the transitions between them.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/animation.h"

namespace plat {

namespace {

// Throws on the first key of `j` outside `keys`, so a misspelled field stops the load instead of
// being dropped silently. `at` is the prefix that tells where in the file the object sits. The
// callers check that `j` is an object first.
void onlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& at) {
  // The key by name, not as a structured binding: clang 14, which builds the
  // fuzz targets, cannot capture a binding in a lambda.
  for (const auto& item : j.items()) {
    const std::string& k = item.key();
    if (std::none_of(keys.begin(), keys.end(), [&](const char* x) { return k == x; }))
      throw FieldError(at + "unknown key '" + k + "'");
  }
}

// An empty result means one thing only: the key is absent and was not required. A key that is
// present must hold a non-empty string even when it is optional, and the transition loader relies
// on this to tell whether "trigger" or "bool" was given.
std::string text(const Json& j, const char* key, const std::string& at, bool required) {
  if (!j.contains(key)) {
    if (required) throw FieldError(at + "needs \"" + std::string(key) + "\"");
    return {};
  }
  if (!j[key].is_string() || j[key].get<std::string>().empty())
    throw FieldError(at + "\"" + std::string(key) + "\": expected a non-empty string");
  return j[key].get<std::string>();
}

// The type test comes first because `get<double>` on a non-number would raise the JSON library's
// own error, without the `at` prefix.
double keyTime(const Json& j, const std::string& at) {
  if (!j.is_number() || j.get<double>() < 0) throw FieldError(at + "expected a time in seconds, 0 or more");
  return j.get<double>();
}

// [[time, value], ...] with times that never go back.
template <class V>
std::vector<AnimationKey<V>> loadKeys(const Json& j, LoadContext& ctx, const std::string& at) {
  // An empty list is refused, so an empty key vector in a track can only mean that the channel was
  // not given. dumpMachine leaves such channels out for the same reason.
  if (!j.is_array() || j.empty()) throw FieldError(at + "expected a list of [time, value] keys");
  std::vector<AnimationKey<V>> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    // Each level adds its own piece to the prefix, so a message can read "state 'Run': clip:
    // tracks 0: position: key 2: expected [time, value]".
    const std::string here = at + "key " + std::to_string(i) + ": ";
    if (!j[i].is_array() || j[i].size() != 2) throw FieldError(here + "expected [time, value]");
    AnimationKey<V> k;
    k.time = keyTime(j[i][0], here);
    // The value loader doesn't know which key it is reading, so its error is caught and thrown
    // again with the place in front.
    try {
      FieldTraits<V>::load(k.value, j[i][1], ctx);
    } catch (const FieldError& e) {
      throw FieldError(here + e.what());
    }
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.4 is refused.
    if (!keys.empty() && k.time < keys.back().time) throw FieldError(here + "keys must be in time order");
    keys.push_back(k);
  }
  return keys;
}

// The inverse of loadKeys: values go through the same FieldTraits, so the pairs written here have
// the form that it reads.
template <class V>
Json dumpKeys(const std::vector<AnimationKey<V>>& keys) {
  Json a = Json::array();
  for (auto& k : keys) {
    Json value;
    FieldTraits<V>::dump(k.value, value);
    a.push_back(Json::array({k.time, std::move(value)}));
  }
  return a;
}

// Fills `clip` in place while `last` gathers the latest time of any key or event. That time is the
// clip's length unless the file gives a longer one.
void loadClip(AnimationClip& clip, const Json& j, LoadContext& ctx, const std::string& at) {
  if (!j.is_object()) throw FieldError(at + "expected {\"length\", \"tracks\", \"events\"}");
  onlyKeys(j, {"length", "tracks", "events"}, at);
  double last = 0;
  if (j.contains("tracks")) {
    const Json& tracks = j["tracks"];
    if (!tracks.is_array()) throw FieldError(at + "tracks: expected a list");
    clip.tracks.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
      const std::string here = at + "tracks " + std::to_string(i) + ": ";
      const Json& t = tracks[i];
      if (!t.is_object() || !t.contains("path") || !t["path"].is_string())
        throw FieldError(here + "expected {\"path\": below the controller, \"position\"|\"rotation\"|\"scale\": keys}");
      onlyKeys(t, {"path", "position", "rotation", "scale"}, here);
      AnimationTrack& track = clip.tracks[i];
      track.path = t["path"].get<std::string>();
      if (t.contains("position")) track.position = loadKeys<Vec3>(t["position"], ctx, here + "position: ");
      if (t.contains("rotation")) track.rotation = loadKeys<Quat>(t["rotation"], ctx, here + "rotation: ");
      if (t.contains("scale")) track.scale = loadKeys<Vec3>(t["scale"], ctx, here + "scale: ");
      if (track.position.empty() && track.rotation.empty() && track.scale.empty())
        throw FieldError(here + "keys nothing (give \"position\", \"rotation\" or \"scale\")");
      // loadKeys has enforced time order, so the last key of each channel is its latest, and a
      // missing channel counts as 0. With position ending at 1.5 and rotation at 2, `last` becomes
      // 2.
      for (double k : {track.position.empty() ? 0 : track.position.back().time,
                       track.rotation.empty() ? 0 : track.rotation.back().time,
                       track.scale.empty() ? 0 : track.scale.back().time})
        last = std::max(last, k);
    }
  }
  if (j.contains("events")) {
    const Json& events = j["events"];
    if (!events.is_array()) throw FieldError(at + "events: expected a list");
    // Sized once before the loop, since growing the vector during it could move slots that
    // bindings have already been loaded into.
    clip.events.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string here = at + "event " + std::to_string(i) + ": ";
      if (!events[i].is_object() || !events[i].contains("time"))
        throw FieldError(here + "expected {\"time\": seconds, \"target\", \"component\", \"method\"[, \"argument\"]}");
      clip.events[i].time = keyTime(events[i]["time"], here + "time: ");
      // "time" is passed along because it shares the object with the binding's own keys.
      Binding::load(clip.events[i].call, events[i], ctx, here, {"time"});
      last = std::max(last, clip.events[i].time);
    }
    // The bindings resolve later into their slots, so the order is fixed
    // here and never changed afterwards.
    for (size_t i = 1; i < clip.events.size(); ++i)
      if (clip.events[i].time < clip.events[i - 1].time)
        throw FieldError(at + "event " + std::to_string(i) + ": events must be in time order");
  }
  clip.length = last;
  if (j.contains("length")) {
    // If the last key is at 2 and the last event at 2.5, a length of 2.4 is refused and 3 is kept,
    // leaving half a second after the event.
    if (!j["length"].is_number() || j["length"].get<double>() < last)
      throw FieldError(at + "length: expected seconds, at least the last key's or event's time");
    clip.length = j["length"].get<double>();
  }
}

}  // namespace

// Starts from an empty machine, so nothing from an earlier load survives, and null means no
// machine at all. States are read before the default state and the transitions because both are
// checked against the collected names.
void FieldTraits<AnimationStateMachine>::load(AnimationStateMachine& v, const Json& j, LoadContext& ctx) {
  v = {};
  if (j.is_null()) return;
  if (!j.is_object()) throw FieldError("expected {\"defaultState\", \"states\", \"transitions\"}");
  onlyKeys(j, {"defaultState", "states", "transitions"}, "");
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    throw FieldError("states: expected a list of at least one state");
  const Json& states = j["states"];
  v.states.resize(states.size());
  std::set<std::string> names;
  for (size_t i = 0; i < states.size(); ++i) {
    std::string at = "state " + std::to_string(i) + ": ";
    const Json& s = states[i];
    if (!s.is_object()) throw FieldError(at + "expected {\"name\", \"loop\", \"clip\"}");
    onlyKeys(s, {"name", "loop", "clip"}, at);
    AnimationState& state = v.states[i];
    state.name = text(s, "name", at, true);
    // From here on errors name the state instead of giving its index.
    at = "state '" + state.name + "': ";
    if (!names.insert(state.name).second) throw FieldError(at + "a second state of that name");
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) throw FieldError(at + "loop: expected true or false");
      state.loop = s["loop"].get<bool>();
    }
    if (s.contains("clip")) loadClip(state.clip, s["clip"], ctx, at + "clip: ");
  }
  v.defaultState = text(j, "defaultState", "", true);
  if (!names.count(v.defaultState)) throw FieldError("defaultState: no state '" + v.defaultState + "'");
  if (j.contains("transitions")) {
    const Json& ts = j["transitions"];
    if (!ts.is_array()) throw FieldError("transitions: expected a list");
    for (size_t i = 0; i < ts.size(); ++i) {
      const std::string at = "transition " + std::to_string(i) + ": ";
      const Json& t = ts[i];
      if (!t.is_object()) throw FieldError(at + "expected {\"from\", \"to\", \"trigger\" or \"bool\" and \"value\"}");
      onlyKeys(t, {"from", "to", "trigger", "bool", "value"}, at);
      AnimationTransition tr;
      tr.from = text(t, "from", at, true);
      tr.to = text(t, "to", at, true);
      // "*" is accepted in `from` without a state of that name; `to` has no such exception.
      if (tr.from != "*" && !names.count(tr.from)) throw FieldError(at + "from: no state '" + tr.from + "'");
      if (!names.count(tr.to)) throw FieldError(at + "to: no state '" + tr.to + "'");
      tr.trigger = text(t, "trigger", at, false);
      tr.boolean = text(t, "bool", at, false);
      // The two are equal when both are empty or both are set, so this one test refuses a
      // transition with no condition as well as one with two.
      if (tr.trigger.empty() == tr.boolean.empty())
        throw FieldError(at + "give either \"trigger\" or \"bool\"");
      if (t.contains("value")) {
        // Without "value", a "bool" transition keeps the default that AnimationTransition gives
        // the field.
        if (tr.boolean.empty()) throw FieldError(at + "\"value\" goes with \"bool\"");
        if (!t["value"].is_boolean()) throw FieldError(at + "value: expected true or false");
        tr.value = t["value"].get<bool>();
      }
      v.transitions.push_back(tr);
    }
  }
}

// Writes what load reads back. A machine without states becomes null, because load refuses an
// empty "states" list.
static Json dumpMachine(const AnimationStateMachine& v) {
  if (v.states.empty()) return nullptr;
  Json states = Json::array();
  for (const AnimationState& s : v.states) {
    Json tracks = Json::array();
    for (const AnimationTrack& t : s.clip.tracks) {
      // The double braces make an object with one key; single braces would make an array of two
      // strings.
      Json o = {{"path", t.path}};
      if (!t.position.empty()) o["position"] = dumpKeys(t.position);
      if (!t.rotation.empty()) o["rotation"] = dumpKeys(t.rotation);
      if (!t.scale.empty()) o["scale"] = dumpKeys(t.scale);
      tracks.push_back(std::move(o));
    }
    Json events = Json::array();
    for (const AnimationEvent& e : s.clip.events) {
      Json o = {{"time", e.time}};
      e.call.dump(o);
      events.push_back(std::move(o));
    }
    states.push_back({{"name", s.name},
                      {"loop", s.loop},
                      {"clip", {{"length", s.clip.length}, {"tracks", tracks}, {"events", events}}}});
  }
  Json transitions = Json::array();
  for (const AnimationTransition& t : v.transitions) {
    Json o = {{"from", t.from}, {"to", t.to}};
    // load lets exactly one of the two conditions through, so an empty trigger implies a bool.
    // "value" is written only beside "bool", as load refuses it next to a trigger.
    if (!t.trigger.empty()) o["trigger"] = t.trigger;
    else {
      o["bool"] = t.boolean;
      o["value"] = t.value;
    }
    transitions.push_back(std::move(o));
  }
  return {{"defaultState", v.defaultState}, {"states", states}, {"transitions", transitions}};
}

void FieldTraits<AnimationStateMachine>::dump(const AnimationStateMachine& v, Json& out) { out = dumpMachine(v); }

void FieldTraits<AnimationStateMachine>::copy(const AnimationStateMachine& s, AnimationStateMachine& d,
                                               const CloneMap& map) {
  // The plain assignment gives `d` the same states and events, so the indices below fit both. Each
  // call is then replaced by one built with `map`, since the assigned bindings know nothing of the
  // cloned objects.
  d = s;
  for (size_t i = 0; i < s.states.size(); ++i)
    for (size_t k = 0; k < s.states[i].clip.events.size(); ++k)
      d.states[i].clip.events[k].call = Binding::cloned(s.states[i].clip.events[k].call, map);
}

}  // namespace plat
