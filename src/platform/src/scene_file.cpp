/*
 * Builds the objects and records of a JSON scene in a World, and writes a world's state out as
 * JSON. Objects are first made detached while their fields are read, and references to other
 * objects wait in a queue until the objects they may name exist. Settings are applied, and objects
 * are marked live, indexed by tag and activated, only after every reference has resolved. If a
 * step before that throws, the objects and records made so far are taken out again and the
 * exception goes on to the caller.
 */
#include "platform/scene_file.h"

#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/records.h"
#include "platform/world.h"
#include "scene_json.h"

namespace plat {

namespace {

// The map is built on first use, so a section registered during static initialisation in another
// source file finds it ready.
std::map<std::string, SceneLoader::SectionHandler>& sectionHandlers() {
  static std::map<std::string, SceneLoader::SectionHandler> handlers;
  return handlers;
}

// One deferred reference, with the place it was written for the message.
struct PendingRef {
  std::string where;  // "object path: Component.field"
  // A leading '@' names a template; otherwise the path starts at a top-level object of this load.
  std::string path;
  // Stores the found object in the field; returns an empty string on success, else the reason for
  // the message.
  std::function<std::string(SceneObject&)> resolve;
};

}  // namespace

// Holds the state of one load. Field loaders receive it as their LoadContext, through which they
// queue object references and look up records.
class SceneLoader::Impl : public LoadContext {
 public:
  Impl(World& w, std::string label) : world_(w), label_(std::move(label)) {}

  void load(const Json& doc);

  // Takes the place from where_ as it stands now, so the caller must set where_ before it runs a
  // field's load. Otherwise a reference that fails later is reported under another field.
  void resolveObjectLater(const std::string& path, std::function<std::string(SceneObject&)> resolve) override {
    pending_.push_back({where_, path, std::move(resolve)});
  }

  // Null means either that the world has no record store or that no record has this name.
  const Record* findRecord(std::string_view name) const override {
    const RecordStore* store = RecordStore::of(world_);
    return store ? store->find(name) : nullptr;
  }

 private:
  // With label "a.json" and where "settings: foo" the text reads "a.json: settings: foo: " and
  // then the reason; an empty where leaves out the middle part.
  [[noreturn]] void fail(const std::string& where, const std::string& reason) const {
    throw SceneLoadError(label_ + ": " + (where.empty() ? "" : where + ": ") + reason);
  }

  void readSettings(const Json& s);
  void readRecords(const Json& list);
  // Settings take effect only once the whole file has loaded.
  void applySettings();
  SceneObject& buildObject(const Json& j, SceneObject* parent, bool asTemplate, const std::string& parentPath);
  SceneObject& buildInstance(const Json& j, SceneObject* parent, const std::string& parentPath);
  void readObjectHeader(SceneObject& o, const Json& j, const std::string& path, bool instance);
  void readTransform(SceneObject& o, const Json& j, const std::string& path);
  void readComponentFields(Component& c, const Json& j, const std::string& path, bool isOverride);
  void resolvePending();

  World& world_;
  std::string label_;
  // Place of the field now being read, set just before its load runs.
  std::string where_;
  std::vector<PendingRef> pending_;
  std::vector<SceneObject*> built_;  // top-level objects and templates, for clean-up
  std::vector<const Record*> records_;  // this file's records, for clean-up
  // Values already checked against their range, waiting for applySettings.
  std::map<std::string, double> settings_;
};

// Each setting's valid range: outside it a frame could take minutes (a tiny
// step, a huge time scale) or the clock could run backwards.
struct SettingRange {
  // Both ends of the range are allowed values: a timeScale of 0 or 10 passes, 10.5 does not.
  const char* name;
  double low, high;
};
constexpr SettingRange kSettingRanges[] = {
    {"fixedDeltaTime", 0.001, 1},  // seconds of game time per physics step
    {"maxFrameTime", 0.001, 1},    // seconds
    {"timeScale", 0, 10},
};

void SceneLoader::Impl::readSettings(const Json& s) {
  if (!s.is_object()) fail("settings", "expected an object");
  for (auto& [k, v] : s.items()) {
    const SettingRange* range = nullptr;
    for (const SettingRange& r : kSettingRanges)
      if (k == r.name) range = &r;
    if (!range) fail("settings: " + k, "unknown setting");
    if (!v.is_number()) fail("settings: " + k, "expected a number");
    const double value = v.get<double>();
    // Written as "not inside" rather than "below or above", so that a NaN, for which both
    // comparisons are false, would be refused too.
    if (!(value >= range->low && value <= range->high))
      fail("settings: " + k, "must be within " + fmt::format("{}", range->low) + ".." + fmt::format("{}", range->high) +
                                 ", got " + fmt::format("{}", value));
    settings_[k] = value;
  }
}

// The last branch may assume timeScale because readSettings lets through only names from
// kSettingRanges. A new entry in that table needs its own branch here, or its value would end up
// as the time scale.
void SceneLoader::Impl::applySettings() {
  for (auto& [k, value] : settings_) {
    if (k == "fixedDeltaTime") world_.setFixedDeltaTime(value);
    else if (k == "maxFrameTime") world_.setMaxFrameTime(value);
    else world_.setTimeScale(value);
  }
}

// Every record is created and named before any field is read, so records (and
// the objects after them) may name records further down the list.
void SceneLoader::Impl::readRecords(const Json& list) {
  if (!list.is_array()) fail("records", "expected a list");
  RecordStore& store = RecordStore::install(world_);
  // Entry i belongs to item i of the list, since each item either adds one entry or throws. The
  // second pass relies on this to pair records with their JSON.
  std::vector<std::pair<Record*, std::string>> made;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& rj = list[i];
    const std::string at = "records: item " + std::to_string(i);
    if (!rj.is_object() || !rj.contains("type") || !rj["type"].is_string())
      fail(at, "each record needs a \"type\"");
    const std::string typeName = rj["type"].get<std::string>();
    const RecordType* type = RecordRegistry::instance().find(typeName);
    if (!type) fail(at, "unknown record type '" + typeName + "'");
    // An unnamed record takes its type's default name, which has to be free in the store just like
    // a given one.
    std::string name = type->defaultName();
    if (rj.contains("name")) {
      if (!rj["name"].is_string() || rj["name"].get<std::string>().empty())
        fail(at + ": name", "expected a non-empty string");
      name = rj["name"].get<std::string>();
    }
    Record* r = store.add(type->create(), name);
    if (!r) fail("records: " + name, "another record is already named '" + name + "'");
    // Noted at once, so that a failure in any later item still lets load discard this record.
    records_.push_back(r);
    made.emplace_back(r, "records: " + name);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    auto& [r, path] = made[i];
    const RecordType& type = r->recordType();
    for (auto& [k, v] : list[i].items()) {
      if (k == "type" || k == "name") continue;
      std::string where = path + ": " + type.name + "." + k;
      const RecordField* f = type.findField(k);
      if (!f) fail(where, "unknown field");
      // Must come before f->load, which may queue a reference that copies it.
      where_ = where;
      try {
        f->load(*r, v, *this);
      } catch (const FieldError& e) {
        fail(where, e.what());
      } catch (const Json::exception& e) {
        fail(where, e.what());
      }
    }
  }
}

// Writes only the keys that are present; the others keep the value the object already has, which
// lets an instance change its position and leave its rotation alone. The fields are set directly,
// so changed() is called once at the end instead of once per key.
void SceneLoader::Impl::readTransform(SceneObject& o, const Json& j, const std::string& path) {
  Transform& t = o.transform();
  auto vec = [&](const char* key) {
    try {
      Vec3 v;
      FieldTraits<Vec3>::load(v, j[key], *this);
      return v;
    } catch (const FieldError& e) {
      fail(path + ": " + key, e.what());
    }
  };
  if (j.contains("position")) t.localPosition_ = vec("position");
  if (j.contains("rotation")) {
    try {
      FieldTraits<Quat>::load(t.localRotation_, j["rotation"], *this);
    } catch (const FieldError& e) {
      fail(path + ": rotation", e.what());
    }
  }
  if (j.contains("scale")) t.localScale_ = vec("scale");
  t.changed();
}

// Reads what plain objects and instances share. Keys are checked first, so a misspelt one is an
// error rather than silently ignored, and "components" is refused on an instance, which changes
// its components through "override". Tag and active flag are written straight to the fields: the
// object is not live yet, and load brings the tag index and the activity up to date at the end.
void SceneLoader::Impl::readObjectHeader(SceneObject& o, const Json& j, const std::string& path, bool instance) {
  static const char* plainKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                    "scale", "components", "children"};
  static const char* instanceKeys[] = {"instance", "name", "tag", "layer", "active", "position",
                                       "rotation", "scale", "override", "children"};
  for (auto& [k, v] : j.items()) {
    bool known = false;
    if (instance) {
      for (const char* key : instanceKeys) known = known || k == key;
    } else {
      for (const char* key : plainKeys) known = known || k == key;
    }
    if (!known) fail(path + ": " + k, "unknown key");
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) fail(path + ": tag", "expected a string");
    o.tag_ = j["tag"].get<std::string>();
  }
  // The JSON library keeps non-negative integers as unsigned and negative ones as signed, hence
  // the two readings below. 4294967296 is compared as 64 bits and refused, while narrowing it to
  // int first would give 0; -1 takes the signed branch and is refused there.
  if (j.contains("layer")) {
    if (!j["layer"].is_number_integer()) fail(path + ": layer", "expected an integer");
    // Read wide: a huge number must not wrap into the range.
    const bool inRange = j["layer"].is_number_unsigned() ? j["layer"].get<std::uint64_t>() <= 31
                                                         : j["layer"].get<std::int64_t>() >= 0 &&
                                                               j["layer"].get<std::int64_t>() <= 31;
    if (!inRange) fail(path + ": layer", "must be within 0..31");
    o.layer_ = j["layer"].get<int>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) fail(path + ": active", "expected true or false");
    o.activeSelf_ = j["active"].get<bool>();
  }
  readTransform(o, j, path);
}

// Serves both a component's own description and an instance's override. "enabled" is handled here
// because it belongs to the component itself and is not looked up among the type's fields.
void SceneLoader::Impl::readComponentFields(Component& c, const Json& j, const std::string& path,
                                            bool isOverride) {
  const ComponentType& type = c.componentType();
  for (auto& [k, v] : j.items()) {
    // Only a component description carries its type as a key; in an override the type is the key
    // outside, so "type" is looked up there like any other field name.
    if (k == "type" && !isOverride) continue;
    std::string where = path + ": " + type.name + "." + k;
    if (k == "enabled") {
      if (!v.is_boolean()) fail(where, "expected true or false");
      c.enabled_ = v.get<bool>();
      continue;
    }
    const FieldInfo* f = type.findField(k);
    if (!f) fail(where, "unknown field");
    where_ = where;
    try {
      f->load(c, v, *this);
    } catch (const FieldError& e) {
      fail(where, e.what());
    } catch (const Json::exception& e) {
      fail(where, e.what());
    }
  }
}

// Builds one object with its components, then its children by recursion, all detached from the
// running scene. An entry with an "instance" key is handed to buildInstance instead.
SceneObject& SceneLoader::Impl::buildObject(const Json& j, SceneObject* parent, bool asTemplate,
                                            const std::string& parentPath) {
  if (!j.is_object()) fail(parentPath, "expected an object description");
  if (j.contains("instance")) {
    // Reaches nested children as well, because asTemplate is passed down the recursion.
    if (asTemplate) fail(parentPath, "templates cannot contain instances");
    return buildInstance(j, parent, parentPath);
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    fail(parentPath, "an object needs a non-empty \"name\"");
  std::string name = j["name"].get<std::string>();
  // The path serves messages: a template "Door" gives "@Door" and its child "Handle" gives
  // "@Door/Handle", while a scene object has no '@'.
  std::string path = parentPath.empty() ? (asTemplate ? "@" + name : name) : parentPath + "/" + name;

  SceneObject& o = world_.createDetachedObject(name, parent, asTemplate);
  // Only top-level objects are listed; children are reached through their parent. This comes
  // before the header is read, so that a bad key there still finds the object on the clean-up
  // list.
  if (!parent) built_.push_back(&o);
  readObjectHeader(o, j, path, false);

  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) fail(path + ": components", "expected a list");
    for (const Json& cj : comps) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        fail(path + ": components", "each component needs a \"type\"");
      std::string typeName = cj["type"].get<std::string>();
      const ComponentType* type = ComponentRegistry::instance().find(typeName);
      if (!type) fail(path, "unknown component '" + typeName + "'");
      std::unique_ptr<Component> c = type->create();
      // The reference is taken before c is moved into the object's list, as c is null afterwards.
      // The component is attached before its fields are read, so its object already owns it if a
      // field fails.
      Component& ref = *c;
      c->object_ = &o;
      o.components_.push_back(std::move(c));
      o.componentsChanged();
      readComponentFields(ref, cj, path, false);
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) fail(path + ": children", "expected a list");
    for (const Json& cj : j["children"]) buildObject(cj, &o, asTemplate, path);
  }
  return o;
}

// Clones a template, then lays the instance's own keys over the copy: first the header, then the
// overrides, then extra children.
SceneObject& SceneLoader::Impl::buildInstance(const Json& j, SceneObject* parent, const std::string& parentPath) {
  if (!j["instance"].is_string()) fail(parentPath, "\"instance\" must name a template");
  std::string tname = j["instance"].get<std::string>();
  // "@Door" and "Door" name the same template.
  if (!tname.empty() && tname[0] == '@') tname = tname.substr(1);
  SceneObject* tmpl = world_.findTemplate(tname);
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : tname;
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (!tmpl) fail(path, "instance of unknown template '@" + tname + "'");

  CloneMap map;
  SceneObject& o = world_.cloneTree(*tmpl, parent, map);
  // Fields are copied in a pass of their own after the whole tree is cloned, so that each copy is
  // given a map that already holds every component pair and can look up a clone made later in the
  // tree.
  for (auto& [src, dst] : map.components)
    for (auto& f : src->componentType().fields) f.copy(*src, *dst, map);
  o.name_ = name;
  if (!parent) {
    built_.push_back(&o);
  }
  readObjectHeader(o, j, path, true);

  if (j.contains("override")) {
    const Json& ov = j["override"];
    if (!ov.is_object()) fail(path + ": override", "expected {\"relative/path\": {\"Component\": {fields}}}");
    for (auto& [rel, comps] : ov.items()) {
      SceneObject* target = &o;
      // An empty key means the instance's root. "Arm/Hand" is split at '/' and followed one child
      // name at a time: first "Arm", then "Hand" below it.
      if (!rel.empty()) {
        Transform* t = &o.transform();
        std::stringstream ss(rel);
        std::string part;
        while (t && std::getline(ss, part, '/')) t = t->find(part);
        if (!t) fail(path + ": override", "'" + rel + "' names no object inside the instance");
        target = &t->object();
      }
      std::string tpath = rel.empty() ? path : path + "/" + rel;
      if (!comps.is_object()) fail(tpath + ": override", "expected {\"Component\": {fields}}");
      for (auto& [typeName, fields] : comps.items()) {
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) fail(tpath, "unknown component '" + typeName + "'");
        Component* c = nullptr;
        // With several components of the same type on the object, the first one is overridden.
        for (auto& comp : target->components_)
          if (&comp->componentType() == type) {
            c = comp.get();
            break;
          }
        if (!c) fail(tpath, "the instance has no " + typeName + " here to override");
        if (!fields.is_object()) fail(tpath + ": " + typeName, "expected an object of fields");
        readComponentFields(*c, fields, tpath, true);
      }
    }
  }
  // Added after the overrides, so override paths can reach only objects that came from the
  // template.
  if (j.contains("children")) {
    if (!j["children"].is_array()) fail(path + ": children", "expected a list");
    for (const Json& cj : j["children"]) buildObject(cj, &o, false, path);
  }
  return o;
}

void SceneLoader::Impl::resolvePending() {
  // load calls this twice, so the queue is emptied first: the second call must not meet the
  // references already settled.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    SceneObject* o = nullptr;
    if (!p.path.empty() && p.path[0] == '@') {
      o = world_.findObject(p.path);
    } else {
      // Paths without '@' are searched among this load's own objects, not among those the world
      // held before, so a scene loaded into a filled world refers to its own parts.
      std::vector<SceneObject*> tops;
      for (SceneObject* b : built_)
        if (!b->template_) tops.push_back(b);
      o = World::findByPath(tops, p.path);
    }
    if (!o) fail(p.where, "reference '" + p.path + "' names no object");
    std::string err = p.resolve(*o);
    if (!err.empty()) fail(p.where, "reference '" + p.path + "': " + err);
  }
}

// Runs the steps in the order they depend on each other: records before objects, whose fields may
// look them up, and templates before the instances that clone them. Nothing goes live until all of
// them have succeeded.
void SceneLoader::Impl::load(const Json& doc) {
  if (!doc.is_object()) fail("", "the scene must be a JSON object");
  try {
    for (auto& [k, v] : doc.items()) {
      // These four are read further down in a fixed order, wherever they stand in the file; any
      // other key needs a registered handler.
      if (k == "settings" || k == "records" || k == "templates" || k == "objects") continue;
      auto it = sectionHandlers().find(k);
      if (it == sectionHandlers().end()) fail(k, "unknown section");
      try {
        it->second(world_, v);
      } catch (const FieldError& e) {
        fail(k, e.what());
      }
    }
    if (doc.contains("settings")) readSettings(doc["settings"]);
    if (doc.contains("records")) readRecords(doc["records"]);

    // Templates first, their references settled among themselves, so that
    // instances in the scene copy finished templates.
    if (doc.contains("templates")) {
      if (!doc["templates"].is_array()) fail("templates", "expected a list");
      for (const Json& t : doc["templates"]) buildObject(t, nullptr, true, "");
      resolvePending();
    }
    if (doc.contains("objects")) {
      if (!doc["objects"].is_array()) fail("objects", "expected a list");
      for (const Json& o : doc["objects"]) buildObject(o, nullptr, false, "");
    }
    resolvePending();
  } catch (...) {
    // Newest objects go first, and objects before records, since a component may have obtained a
    // record through findRecord.
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) world_.destroyObject(*it);
    if (RecordStore* store = RecordStore::of(world_))
      for (const Record* r : records_) store->discard(r);
    throw;
  }

  // Everything exists and every reference points somewhere: go live.
  applySettings();
  // Templates are left out: they stay detached and serve only as sources for cloning.
  std::vector<SceneObject*> roots;
  for (SceneObject* o : built_)
    if (!o->template_) roots.push_back(o);
  for (SceneObject* r : roots) {
    std::vector<SceneObject*> subtree;
    world_.collectSubtree(*r, subtree);
    for (SceneObject* o : subtree) {
      o->live_ = true;
      world_.byTag_[o->tag_].push_back(o);
    }
    world_.addRoot(*r);
  }
  // A separate loop, so that whatever activation sets off already finds every root of the scene in
  // place, live and listed by tag.
  for (SceneObject* r : roots) world_.refreshActive(*r);
}

// The text is parsed in full before the world is touched, so malformed JSON leaves it as it was.
void SceneLoader::loadString(World& world, std::string_view text, const std::string& label) {
  const Json doc = parseSceneText(text, label);
  Impl impl(world, label);
  impl.load(doc);
}

void SceneLoader::loadFile(World& world, const std::filesystem::path& file) {
  std::error_code ec;
  // Asked explicitly because on some platforms a folder can be opened as a stream. The overload
  // with an error code does not throw, so a missing file falls through to the open check below.
  if (std::filesystem::is_directory(file, ec))
    throw SceneLoadError(file.string() + ": is a folder, not a scene file");
  // Binary mode keeps the bytes as they are in the file, without newline translation, so positions
  // in parse errors count the file's real bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneLoadError(file.string() + ": cannot open the scene file");
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw SceneLoadError(file.string() + ": cannot read the scene file");
  loadString(world, ss.str(), file.string());
}

// Registering a name again replaces the earlier handler. A handler under "settings", "records",
// "templates" or "objects" is not called, as load skips those keys when it looks for handlers.
void SceneLoader::registerSection(const std::string& name, SectionHandler handler) {
  sectionHandlers()[name] = std::move(handler);
}

// --- state dump ---------------------------------------------------------------------

namespace {
// Appends the object and then its descendants to one flat list, parent before child; the tree can
// be read back from the paths.
void dumpObject(const SceneObject& o, Json& out) {
  Json j;
  j["path"] = o.path();
  j["active"] = o.activeInHierarchy();
  j["activeSelf"] = o.activeSelf();
  j["tag"] = o.tag();
  Vec3 p = o.transform().position();
  Vec3 e = o.transform().eulerAngles();
  j["position"] = {p.x, p.y, p.z};
  j["euler"] = {e.x, e.y, e.z};
  Json comps = Json::array();
  for (auto& c : o.components()) {
    Json cj;
    cj["type"] = c->componentType().name;
    cj["enabled"] = c->enabled();
    for (auto& f : c->componentType().fields) cj[f.name] = f.dump(*c);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  out.push_back(std::move(j));
  for (size_t i = 0; i < o.transform().childCount(); ++i) dumpObject(o.transform().child(i).object(), out);
}
}  // namespace

std::string dumpStateText(const World& world) { return dumpState(world).dump(2); }

// Walks down from the world's roots, so inactive objects are included and marked by their flags,
// while templates, which load does not add to the roots, are left out.
Json dumpState(const World& world) {
  Json j;
  j["timeScale"] = world.timeScale();
  j["time"] = world.time();
  j["frame"] = world.frameCount();
  Json objs = Json::array();
  for (SceneObject* r : world.roots()) dumpObject(*r, objs);
  j["objects"] = std::move(objs);
  j["records"] = dumpRecords(world);
  return j;
}

}  // namespace plat
