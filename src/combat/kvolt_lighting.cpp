/*
 * Builds the lights once in onCreate from object names, keeps references to the headlights and
 * lens renderers, and finishes by applying the stored on/off state through SetHeadlights. Later
 * switching walks only those two lists, so sockets or lenses added afterwards are not picked up.
 * The red lamps are put in neither list, which is why switching leaves them alone.
 */
#include "combat/kvolt_lighting.h"

#include <string>

#include "platform/world.h"

namespace VandelCombat {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Lists an object before its children and the children in index order, which fixes the order of
// the headlights list. The starting object is included.
void collectDepthFirst(plat::SceneObject& o, std::vector<plat::SceneObject*>& out) {
  out.push_back(&o);
  plat::Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) collectDepthFirst(t.child(i).object(), out);
}

}  // namespace

void KVoltLighting::describe(plat::TypeBuilder<KVoltLighting>& t) {
  t.field("headlightsOn", &KVoltLighting::headlightsOn);
  t.field("headlightIntensity", &KVoltLighting::headlightIntensity);
  t.field("headlightRange", &KVoltLighting::headlightRange);
  // One button that flips the lights; a binding that wants a fixed state
  // passes its value to SetHeadlights.
  t.method("ToggleHeadlights", [](KVoltLighting& l) { l.SetHeadlights(!l.headlightsOn); });
  t.method("SetHeadlights", &KVoltLighting::SetHeadlights);
}

void KVoltLighting::onCreate() {
  // The lower bounds of the scene-file values, enforced at creation.
  if (headlightIntensity < 0) headlightIntensity = 0;
  if (headlightRange < 0) headlightRange = 0;

  // Taken before any light exists, so the new light objects are not visited.
  std::vector<plat::SceneObject*> hierarchy;
  collectDepthFirst(object(), hierarchy);
  for (plat::SceneObject* socket : hierarchy) {
    bool headlight = startsWith(socket->name(), "SOCKET_FAROL_");
    if (!headlight && !startsWith(socket->name(), "SOCKET_LANTERNA_")) continue;
    plat::SceneObject& o = world().createObject("KV_Light", &socket->transform());
    auto& light = o.addComponent<plat::Light>();
    light.shadows = plat::LightShadows::None;
    if (headlight) {
      light.lightType = plat::LightType::Spot;
      light.color = kHeadlightColor;
      light.intensity = headlightIntensity;
      light.range = headlightRange;
      light.spotAngle = kHeadlightSpotAngle;
      headlights.push_back(light.ref<plat::Light>());
    } else {
      light.lightType = plat::LightType::Point;
      light.color = kLampColor;
      light.intensity = kLampIntensity;
      light.range = kLampRange;
    }
  }

  // The prefix must open the name, so a socket called "SOCKET_FAROL_L" is not taken for a lens
  // although it contains "FAROL_".
  for (plat::Renderer* r : object().getComponentsInChildren<plat::Renderer>(true))
    if (startsWith(r->object().name(), "FAROL_")) lenses.push_back(r->ref<plat::Renderer>());

  // Going through the setter gives lights and lenses the same starting state, also when the scene
  // sets headlightsOn to false.
  SetHeadlights(headlightsOn);
}

void KVoltLighting::SetHeadlights(bool enabled) {
  headlightsOn = enabled;
  for (auto& light : headlights)
    if (light) light->setEnabled(enabled);
  // Switched on, the red channel becomes 0.65 × 7 = 4.55; switched off, the lens emits black.
  plat::Color lens = enabled ? kHeadlightColor * kLensGlow : plat::Color{0, 0, 0, 1};
  for (auto& ref : lenses) {
    plat::Renderer* r = ref.get();
    if (!r) continue;
    // Reading the renderer's block first carries its other property values through the write
    // below. It also refills the shared member, so values from the previous lens are not passed
    // on.
    r->getPropertyBlock(block);
    block.setColor("_EmissionColor", lens);
    block.setColor("_EmissiveColor", lens);
    r->setPropertyBlock(block);
  }
}

}  // namespace VandelCombat

PLAT_COMPONENT(VandelCombat::KVoltLighting)
