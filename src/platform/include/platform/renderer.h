// Renderers: components that put something on screen with a material.
//
// A renderer draws while it is active and enabled; its enabled switch is the
// way to hide it without touching anything else on the object. It names its
// shared material by string; per-renderer looks go through a property block.
// Game code finds renderers through the base type
// (getComponentsInChildren<Renderer>(true), findAll<Renderer>()).
#pragma once

#include <string>
#include <string_view>

#include "platform/material.h"
#include "platform/reflect.h"

namespace plat {

class Renderer : public Component {
 public:
  std::string material;  // name of the shared material; empty: none
  bool castShadows = true;

  // The shared material, or null when none is named, the name is not defined
  // or the World has no RenderWorld. Changing it changes every renderer that
  // shares it.
  Material* sharedMaterial() const;

  // Overrides of the shared material's properties for this renderer alone.
  // getPropertyBlock replaces the contents of `out` with the current
  // overrides (empty when none were set).
  void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool hasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // What the renderer shows for a property: the override, else the shared
  // material's value, else `fallback`.
  Color effectiveColor(std::string_view name, Color fallback = Color::black()) const;
  float effectiveFloat(std::string_view name, float fallback = 0) const;

  // Shown this frame: active and enabled.
  bool isVisible() const { return isActiveAndEnabled(); }

  // Reports a material name that names nothing, once per name.
  void onFirstFrame() override;

 protected:
  // The fields every renderer type lists; call from the derived describe().
  template <class T>
  static void describeRenderer(TypeBuilder<T>& t) {
    t.template base<Renderer>();
    t.field("material", static_cast<std::string T::*>(&Renderer::material));
    t.field("castShadows", static_cast<bool T::*>(&Renderer::castShadows));
  }

 private:
  MaterialPropertyBlock block_;
};

// Unit-sized primitives centred on the object, scaled by its transform:
// Box 1×1×1, Sphere of diameter 1, Cylinder and Capsule of diameter 1 and
// height 2 along Y, Plane 10×10 in XZ facing +Y.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane };

class MeshRenderer : public Renderer {
 public:
  PLAT_COMPONENT_BODY(MeshRenderer)
  static void describe(TypeBuilder<MeshRenderer>& t);

  PrimitiveMesh mesh = PrimitiveMesh::Box;
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::PrimitiveMesh, {{plat::PrimitiveMesh::Box, "Box"},
                                      {plat::PrimitiveMesh::Sphere, "Sphere"},
                                      {plat::PrimitiveMesh::Cylinder, "Cylinder"},
                                      {plat::PrimitiveMesh::Capsule, "Capsule"},
                                      {plat::PrimitiveMesh::Plane, "Plane"}})
