/*
 * Stores named colours and numbers for materials, and fills a library of materials from JSON.
 * Loading runs in two stages: parse turns each definition into a plain ParsedMaterial, and only
 * when all have succeeded does load write them into the library. The library owns its materials
 * through pointers, so a Material keeps its address while others are added.
 */
#include "platform/material.h"

#include <nlohmann/json.hpp>

#include "platform/reflect.h"

namespace plat {

void MaterialProperties::setColor(std::string_view name, Color value) {
  auto it = colors_.find(name);
  // The key string is built only for a new entry; overwriting an existing one works from the view
  // alone.
  if (it == colors_.end()) colors_.emplace(std::string(name), value);
  else it->second = value;
}

void MaterialProperties::setFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end()) floats_.emplace(std::string(name), value);
  else it->second = value;
}

// An empty result means the property was never set or has been removed, which a returned colour
// alone could not express.
std::optional<Color> MaterialProperties::findColor(std::string_view name) const {
  auto it = colors_.find(name);
  if (it == colors_.end()) return std::nullopt;
  return it->second;
}

std::optional<float> MaterialProperties::findFloat(std::string_view name) const {
  auto it = floats_.find(name);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

Color MaterialProperties::getColor(std::string_view name, Color fallback) const {
  return findColor(name).value_or(fallback);
}

float MaterialProperties::getFloat(std::string_view name, float fallback) const {
  // The fallback applies only to an absent property: a stored 0 with a fallback of 1 gives 0.
  return findFloat(name).value_or(fallback);
}

bool MaterialProperties::removeColor(std::string_view name) {
  auto it = colors_.find(name);
  if (it == colors_.end()) return false;
  colors_.erase(it);
  return true;
}

bool MaterialProperties::removeFloat(std::string_view name) {
  auto it = floats_.find(name);
  if (it == floats_.end()) return false;
  floats_.erase(it);
  return true;
}

Material& MaterialLibrary::define(std::string_view name) {
  auto it = materials_.find(name);
  // Defining a name again returns the existing material with its properties untouched; load clears
  // them itself.
  if (it != materials_.end()) return *it->second;
  auto m = std::make_unique<Material>(std::string(name));
  // Taken before the move below. The object stays where it is on the heap, so the reference
  // remains good once the map owns it.
  Material& ref = *m;
  materials_.emplace(std::string(name), std::move(m));
  return ref;
}

Material* MaterialLibrary::find(std::string_view name) {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

const Material* MaterialLibrary::find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

std::vector<const Material*> MaterialLibrary::all() const {
  std::vector<const Material*> out;
  out.reserve(materials_.size());
  for (auto& [name, m] : materials_) out.push_back(m.get());
  return out;
}

namespace {

// Material colours hold no object references; a reference here is a bug.
class NoReferences : public LoadContext {
 public:
  void resolveObjectLater(const std::string&, std::function<std::string(SceneObject&)>) override {
    throw FieldError("materials cannot refer to scene objects");
  }
};

struct ParsedMaterial {
  std::string name;
  MaterialProperties::ColorMap colors;
  MaterialProperties::FloatMap floats;
};

Color parseColor(const Json& j) {
  NoReferences ctx;
  Color c;
  FieldTraits<Color>::load(c, j, ctx);
  return c;
}

ParsedMaterial parse(const std::string& name, const Json& def) {
  ParsedMaterial out{name, {}, {}};
  // Builds the error and leaves the throwing to the caller. A bad entry "rim" under "colors" in a
  // material "glass" reads "material 'glass', colors.rim: " followed by the cause.
  auto fail = [&](const std::string& where, const std::string& why) -> FieldError {
    return FieldError("material '" + name + "'" + (where.empty() ? "" : ", " + where) + ": " + why);
  };
  if (!def.is_object()) throw fail("", "expected an object with \"color\", \"colors\" and \"floats\"");
  for (auto& [key, value] : def.items()) {
    if (key == "color") {
      try {
        // "color" is a short form for the main colour property. If "colors" sets that property as
        // well, the key visited later wins.
        out.colors[Material::kMainColor] = parseColor(value);
      } catch (const FieldError& e) {
        throw fail("color", e.what());
      }
    } else if (key == "colors") {
      if (!value.is_object()) throw fail("colors", "expected an object of named colours");
      for (auto& [prop, c] : value.items()) {
        try {
          out.colors[prop] = parseColor(c);
        } catch (const FieldError& e) {
          throw fail("colors." + prop, e.what());
        }
      }
    } else if (key == "floats") {
      if (!value.is_object()) throw fail("floats", "expected an object of named numbers");
      for (auto& [prop, f] : value.items()) {
        try {
          out.floats[prop] = floatOf(f);
        } catch (const FieldError& e) {
          throw fail("floats." + prop, e.what());
        }
      }
    } else {
      // Unknown keys are errors, so a misspelt "colour" is reported instead of silently having no
      // effect.
      throw fail(key, "unknown key (expected color, colors or floats)");
    }
  }
  return out;
}

}  // namespace

void MaterialLibrary::load(const Json& materials) {
  if (!materials.is_object()) throw FieldError("materials: expected an object of named materials");
  // Everything is parsed before the library changes, so one bad definition leaves all existing
  // materials as they were.
  std::vector<ParsedMaterial> parsed;
  for (auto& [name, def] : materials.items()) {
    if (name.empty()) throw FieldError("materials: a material needs a name");
    parsed.push_back(parse(name, def));
  }
  for (auto& p : parsed) {
    // Redefining reuses the Material object, so pointers to it stay valid, while properties
    // missing from the new definition disappear. Materials the input does not mention are left
    // alone.
    Material& m = define(p.name);
    m.clearProperties();
    for (auto& [prop, c] : p.colors) m.setColor(prop, c);
    for (auto& [prop, f] : p.floats) m.setFloat(prop, f);
  }
}

}  // namespace plat
