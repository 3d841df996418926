// The electric vehicle's headlights, lamps and lens glow.
#include "combat/kvolt_lighting.h"
#include "platform/light.h"
#include "platform/renderer.h"
#include "support/scene_binding.h"
#include "support/world_fixture.h"

using namespace plat;
using VandelCombat::KVoltLighting;

namespace {

// Each test calls build once and then looks lights and lenses up by their path below KVolt, so the
// assertions read the scene itself as well as the component's own list.
class KVoltLightingTest : public vctest::WorldFixture {
 protected:
  SceneObject* root = nullptr;

  // Sockets (two headlights, one of them switched off, a lamp, and three
  // near misses), two lenses and a part that is no lens.
  template <class Configure>
  KVoltLighting& build(Configure&& configure) {
    // The whole tree is built detached and goes live last. The component makes its lights at
    // creation, so the sockets, the lenses and whatever configure sets must be in place before
    // makeLive.
    root = &world.createDetachedObject("KVolt", nullptr, false);
    SceneObject& front = world.createDetachedObject("Front", root, false);
    world.createDetachedObject("SOCKET_FAROL_L", &front, false).transform().setLocalPosition({-0.6f, 0, 2});
    SceneObject& right = world.createDetachedObject("SOCKET_FAROL_R", &front, false);
    right.transform().setLocalPosition({0.6f, 0, 2});
    right.setActive(false);
    world.createDetachedObject("SOCKET_LANTERNA_Tras", root, false).transform().setLocalPosition({0, 0, -2});
    // The three near misses each break the name match in one way: no underscore after FAROL, lower
    // case, and the prefix not at the start.
    world.createDetachedObject("SOCKET_FAROL", root, false);
    world.createDetachedObject("socket_farol_X", root, false);
    world.createDetachedObject("X_SOCKET_LANTERNA_", root, false);
    lens("FAROL_Lente_L", front);
    lens("FAROL_Lente_R", front);
    // Differs from the real lenses only in the case of its prefix, so it must never receive a
    // glow.
    lens("Farol_Painted", *root);
    auto& l = root->addComponent<KVoltLighting>();
    configure(l);
    world.makeLive(*root);
    return l;
  }
  KVoltLighting& build() {
    return build([](KVoltLighting&) {});
  }

  // Collects the lights on direct children named KV_Light. A wrong path fails the test and gives
  // an empty list, so callers that index the result need a path that exists and holds a light.
  std::vector<Light*> lightsUnder(const char* path) const {
    std::vector<Light*> out;
    SceneObject* o = world.findObject(std::string("KVolt/") + path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return out;
    for (size_t i = 0; i < o->transform().childCount(); ++i) {
      SceneObject& c = o->transform().child(i).object();
      if (c.name() == "KV_Light")
        if (auto* light = c.getComponent<Light>()) out.push_back(light);
    }
    return out;
  }
  // Reads the override in the renderer's property block, not the material. A property that was
  // never set comes back as -1 in each channel, which can't be mistaken for the black of a lens
  // switched off.
  Color lensGlow(const char* path, const char* property = "_EmissionColor") const {
    return world.findObject(std::string("KVolt/") + path)
        ->getComponent<Renderer>()
        ->propertyBlock()
        .getColor(property, Color{-1, -1, -1, -1});
  }

 private:
  void lens(const char* name, SceneObject& parent) {
    world.createDetachedObject(name, &parent, false).addComponent<MeshRenderer>().material = "Headlight";
  }
};

// The headlight colour times seven, so red is 0.65 * 7 = 4.55 and blue is 7.
const Color kOnGlow = Color{0.65f, 0.8f, 1, 1} * 7.0f;
const Color kOffGlow{0, 0, 0, 1};

}  // namespace

TEST_F(KVoltLightingTest, EverySocketGetsItsLightAtCreationAndNearMissesGetNone) {
  KVoltLighting& l = build([](KVoltLighting& k) {
    k.headlightIntensity = 5;
    k.headlightRange = 20;
  });
  auto left = lightsUnder("Front/SOCKET_FAROL_L");
  // An assertion that stops the test, since the next line indexes the list.
  ASSERT_EQ(left.size(), 1u);
  const Light& h = *left[0];
  EXPECT_EQ(h.lightType, LightType::Spot);
  EXPECT_EQ(h.color, (Color{0.65f, 0.8f, 1, 1}));
  EXPECT_EQ(h.intensity, 5);
  EXPECT_EQ(h.range, 20);
  EXPECT_EQ(h.spotAngle, 60);
  EXPECT_EQ(h.shadows, LightShadows::None);
  EXPECT_EQ(h.transform().localPosition(), (Vec3{0, 0, 0}));
  // Front and the vehicle stand at the origin unturned, so the socket's local offset is also the
  // light's world position.
  EXPECT_EQ(h.transform().position(), (Vec3{-0.6f, 0, 2}));
  EXPECT_TRUE(h.isLit());

  // An inactive socket still gets its light, unlit with it.
  auto right = lightsUnder("Front/SOCKET_FAROL_R");
  ASSERT_EQ(right.size(), 1u);
  EXPECT_FALSE(right[0]->isLit());
  EXPECT_EQ(l.headlightLights().size(), 2u);
  // The list follows the order of the sockets in the tree, left before right; the removal test
  // relies on index 1 being the right one.
  EXPECT_EQ(l.headlightLights()[0].get(), left[0]);
  EXPECT_EQ(l.headlightLights()[1].get(), right[0]);

  auto lamp = lightsUnder("SOCKET_LANTERNA_Tras");
  ASSERT_EQ(lamp.size(), 1u);
  EXPECT_EQ(lamp[0]->lightType, LightType::Point);
  EXPECT_EQ(lamp[0]->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(lamp[0]->intensity, 0.4f);
  EXPECT_FLOAT_EQ(lamp[0]->range, 1.5f);
  EXPECT_EQ(lamp[0]->shadows, LightShadows::None);

  EXPECT_TRUE(lightsUnder("SOCKET_FAROL").empty());
  EXPECT_TRUE(lightsUnder("socket_farol_X").empty());
  EXPECT_TRUE(lightsUnder("X_SOCKET_LANTERNA_").empty());
  // The left headlight and the lamp. The right headlight exists but sits under an inactive socket.
  EXPECT_EQ(world.findAll<Light>().size(), 2u);  // the inactive one is not found

  // Later changes of the settings do not reach the lights.
  l.headlightIntensity = 1;
  // Goes through the switch once more, to show that it doesn't copy the changed intensity either.
  l.SetHeadlights(true);
  EXPECT_EQ(h.intensity, 5);
}

TEST_F(KVoltLightingTest, SetHeadlightsSwitchesHeadlightsAndLensesTogetherAndLeavesTheLampsOn) {
  KVoltLighting& l = build();
  Light& head = *lightsUnder("Front/SOCKET_FAROL_L")[0];
  Light& lamp = *lightsUnder("SOCKET_LANTERNA_Tras")[0];
  // One lens is read through _EmissionColor and the other through _EmissiveColor, so both property
  // names are covered.
  EXPECT_EQ(lensGlow("Front/FAROL_Lente_L"), kOnGlow);
  EXPECT_EQ(lensGlow("Front/FAROL_Lente_R", "_EmissiveColor"), kOnGlow);
  EXPECT_FALSE(world.findObject("KVolt/Farol_Painted")->getComponent<Renderer>()->hasPropertyBlock());

  for (int i = 0; i < 2; ++i) {  // repeated calls change nothing further
    l.SetHeadlights(false);
    EXPECT_FALSE(l.headlightsOn);
    EXPECT_FALSE(head.enabled());
    // The lamp is checked inside the loop because the headlight switch must not reach it.
    EXPECT_TRUE(lamp.isLit());
    EXPECT_EQ(lensGlow("Front/FAROL_Lente_L"), kOffGlow);
    EXPECT_EQ(lensGlow("Front/FAROL_Lente_R", "_EmissiveColor"), kOffGlow);
  }
  l.SetHeadlights(true);
  EXPECT_TRUE(head.isLit());
  EXPECT_EQ(lensGlow("Front/FAROL_Lente_L"), kOnGlow);

  // The bindable toggle flips the recorded state.
  l.componentType().methods.at("ToggleHeadlights")(l);
  EXPECT_FALSE(head.enabled());
  l.componentType().methods.at("ToggleHeadlights")(l);
  EXPECT_TRUE(head.enabled());

  // A scene binding passes the wanted state itself.
  for (bool on : {false, false, true}) {
    // The headlights are on when this loop starts. The second false tells setting from flipping: a
    // flip would turn them back on there, while the passed state keeps them off.
    vctest::callSceneBinding(world, {{"target", "KVolt"}, {"component", "KVoltLighting"},
                                     {"method", "SetHeadlights"}, {"argument", on}});
    EXPECT_EQ(l.headlightsOn, on);
    EXPECT_EQ(head.enabled(), on);
    EXPECT_EQ(lensGlow("Front/FAROL_Lente_L"), on ? kOnGlow : kOffGlow);
  }
}

TEST_F(KVoltLightingTest, HeadlightsSetOffInTheSceneStartDarkAndRemovedPartsAreSkipped) {
  // Set before the object goes live, so the dark start comes from creation and not from a call to
  // SetHeadlights.
  KVoltLighting& l = build([](KVoltLighting& k) { k.headlightsOn = false; });
  Light& head = *lightsUnder("Front/SOCKET_FAROL_L")[0];
  EXPECT_FALSE(head.enabled());
  EXPECT_EQ(lensGlow("Front/FAROL_Lente_L"), kOffGlow);
  // From here head refers to a removed object and must not be used again. The component isn't
  // told, so its next switch meets one light and one lens that are gone.
  world.removeImmediately(head.object());
  world.removeImmediately(*world.findObject("KVolt/Front/FAROL_Lente_L"));
  l.SetHeadlights(true);
  // Index 1 still finds the right headlight, so the removed one keeps its place in the list. The
  // test reads enabled and not isLit, because this light's socket is inactive and it stays unlit
  // either way.
  EXPECT_TRUE(l.headlightLights()[1]->enabled());
  EXPECT_EQ(lensGlow("Front/FAROL_Lente_R"), kOnGlow);
}
