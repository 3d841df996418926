// Materials: named, shared surface descriptions that renderers refer to by
// name, and the per-renderer overrides laid over them.
//
// A material is an asset of the World's RenderWorld, not a component: every
// renderer that names it shares the one object, so a change to it (the sky's
// "_Rotation", say) shows on all of them at once. Per-object looks go through
// a MaterialPropertyBlock set on the renderer, which never touches the shared
// material.
//
// Properties are named colours and named floats ("_EmissionColor", "_Rotation").
// The main colour is the colour property "_Color".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene_value.h"

namespace plat {

// Named colour and float values; the common part of materials and property blocks.
class MaterialProperties {
 public:
  using ColorMap = std::map<std::string, Color, std::less<>>;
  using FloatMap = std::map<std::string, float, std::less<>>;

  void setColor(std::string_view name, Color value);
  void setFloat(std::string_view name, float value);
  std::optional<Color> findColor(std::string_view name) const;
  std::optional<float> findFloat(std::string_view name) const;
  // The value, or `fallback` when the property is not set here.
  Color getColor(std::string_view name, Color fallback = Color::black()) const;
  float getFloat(std::string_view name, float fallback = 0) const;
  bool hasColor(std::string_view name) const { return colors_.count(name) != 0; }
  bool hasFloat(std::string_view name) const { return floats_.count(name) != 0; }
  bool removeColor(std::string_view name);
  bool removeFloat(std::string_view name);

  const ColorMap& colors() const { return colors_; }
  const FloatMap& floats() const { return floats_; }

 protected:
  ColorMap colors_;
  FloatMap floats_;
};

// Overrides for one renderer. Read a renderer's current overrides with
// Renderer::getPropertyBlock, change them, and write them back with
// Renderer::setPropertyBlock; the renderer keeps its own copy.
class MaterialPropertyBlock : public MaterialProperties {
 public:
  bool isEmpty() const { return colors_.empty() && floats_.empty(); }
  void clear() {
    colors_.clear();
    floats_.clear();
  }
  bool operator==(const MaterialPropertyBlock& o) const {
    return colors_ == o.colors_ && floats_ == o.floats_;
  }
};

class Material : public MaterialProperties {
 public:
  static constexpr const char* kMainColor = "_Color";

  explicit Material(std::string name) : name_(std::move(name)) {}
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  const std::string& name() const { return name_; }
  // The main colour ("_Color"); white when not set.
  Color color() const { return getColor(kMainColor, Color::white()); }
  void setColor(Color c) { MaterialProperties::setColor(kMainColor, c); }
  using MaterialProperties::setColor;

  // Drops every property (the name stays).
  void clearProperties() {
    colors_.clear();
    floats_.clear();
  }

 private:
  std::string name_;
};

// The materials of one World, by name. Materials live as long as the library;
// pointers and references to them stay valid, also when a definition is
// loaded again under the same name (the object is refilled in place).
class MaterialLibrary {
 public:
  // The material of that name, created empty when there is none yet.
  Material& define(std::string_view name);
  Material* find(std::string_view name);
  const Material* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  size_t size() const { return materials_.size(); }
  // Every material, in name order.
  std::vector<const Material*> all() const;

  // Reads materials from the scene file's settings:
  //   {"Sky": {"color": [1, 1, 1], "colors": {"_Tint": "#808080"}, "floats": {"_Rotation": 0}},
  //    "Glass": {...}}
  // Colours take the scene file's colour forms. A material already defined
  // under one of the names is replaced: its old properties are dropped.
  // Everything is checked before anything changes: a bad entry throws
  // FieldError naming the material and the key, and leaves the library as
  // it was.
  void load(const Json& materials);

 private:
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace plat
