/*
 * Works out which material and property values a renderer uses. A value set in the renderer's own
 * block wins over the shared material's, and the caller's fallback comes last.
 */
#include "platform/renderer.h"

#include "platform/render_world.h"
#include "platform/scene_object.h"

namespace plat {

Material* Renderer::sharedMaterial() const {
  if (material.empty()) return nullptr;
  RenderWorld* rw = RenderWorld::of(world());
  // Found by name on every call, so a material defined later takes effect. Null means no name, no
  // RenderWorld or no such material.
  return rw ? rw->materials().find(material) : nullptr;
}

Color Renderer::effectiveColor(std::string_view name, Color fallback) const {
  if (auto c = block_.findColor(name)) return *c;
  if (const Material* m = sharedMaterial()) {
    if (auto c = m->findColor(name)) return *c;
  }
  return fallback;
}

float Renderer::effectiveFloat(std::string_view name, float fallback) const {
  if (auto f = block_.findFloat(name)) return *f;
  if (const Material* m = sharedMaterial()) {
    if (auto f = m->findFloat(name)) return *f;
  }
  return fallback;
}

// The lookup result is ignored; the call is made for its warning about an undefined material.
void Renderer::onFirstFrame() {
  if (RenderWorld* rw = RenderWorld::of(world()))
    rw->resolveMaterial(material, std::string(componentType().name) + " on '" + object().path() + "'");
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  describeRenderer(t);
  t.field("mesh", &MeshRenderer::mesh);
}

}  // namespace plat

PLAT_COMPONENT(plat::MeshRenderer)
