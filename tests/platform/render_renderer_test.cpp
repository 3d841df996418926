// Renderers: the enabled switch, queries by the base type, shared materials
// and per-renderer property blocks, line strips.
#include <algorithm>
#include <string>

#include "platform/line_renderer.h"
#include "platform/render_world.h"
#include "platform/renderer.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Attaches mesh and line renderers to objects and checks what a frame draws, which colour a
// renderer ends up with and how line points behave. Materials are named by string and resolved
// through the RenderWorld that the fixture installs, while a property block belongs to a single
// renderer. Visibility depends on both the renderer's own switch and its object being active.
class Renderers : public vctest::WorldFixture {
 protected:
  RenderWorld& rw = RenderWorld::install(world);

  static bool contains(const std::vector<const Renderer*>& v, const Renderer* r) {
    return std::find(v.begin(), v.end(), r) != v.end();
  }
};

TEST_F(Renderers, OnlyActiveAndEnabledRenderersAreDrawnAndAllAreFoundByTheBaseType) {
  SceneObject& car = make("Car");
  SceneObject& body = make("Body", &car);
  SceneObject& spare = make("Spare", &car);
  auto& bodyMesh = body.addComponent<MeshRenderer>();
  auto& trail = car.addComponent<LineRenderer>();
  auto& spareMesh = spare.addComponent<MeshRenderer>();
  // The component stays attached; only its object goes inactive. This separates the searches that
  // include inactive objects from those that do not.
  spare.setActive(false);

  // Every renderer, inactive ones included, in depth-first order, the object first.
  std::vector<Renderer*> all = car.getComponentsInChildren<Renderer>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &trail);
  EXPECT_EQ(all[1], &bodyMesh);
  EXPECT_EQ(all[2], &spareMesh);
  // Without a request for inactive ones, the search finds the body's and the car's renderers but
  // not the spare's.
  EXPECT_EQ(world.findAll<Renderer>().size(), 2u);

  RenderFrame f = rw.gatherFrame();
  EXPECT_TRUE(contains(f.renderers, &bodyMesh));
  EXPECT_TRUE(contains(f.renderers, &trail));
  EXPECT_FALSE(contains(f.renderers, &spareMesh));

  // Hiding through the switch touches nothing else on the object.
  bodyMesh.setEnabled(false);
  EXPECT_FALSE(bodyMesh.isVisible());
  EXPECT_TRUE(body.activeSelf());
  EXPECT_FALSE(contains(rw.gatherFrame().renderers, &bodyMesh));
  EXPECT_EQ(car.getComponentsInChildren<Renderer>(true).size(), 3u);

  // Showing enables every renderer of a list, also one that was switched off.
  for (Renderer* r : all) r->setEnabled(true);
  // Enabling the spare's renderer is not enough while its object is inactive. Both are needed
  // before the frame holds all three.
  spare.setActive(true);
  EXPECT_EQ(rw.gatherFrame().renderers.size(), 3u);
}

TEST_F(Renderers, ThePropertyBlockOverridesOneRendererWithoutTouchingTheSharedMaterial) {
  Material& trim = rw.materials().define("Trim_VIOLETA");
  trim.setColor("_EmissionColor", Color(0.1f, 0.1f, 0.1f, 1));
  auto& a = make("FAIXA_A").addComponent<MeshRenderer>();
  auto& b = make("FAIXA_B").addComponent<MeshRenderer>();
  // Both renderers name the same material, so a write that reached the material through one of
  // them would show up in the other.
  a.material = b.material = "Trim_VIOLETA";
  ASSERT_EQ(a.sharedMaterial(), &trim);
  ASSERT_EQ(b.sharedMaterial(), &trim);

  MaterialPropertyBlock block;
  block.setFloat("_Left", 3);  // stale content is replaced by the read
  // The renderer has no block yet, so the read must empty the caller's block. Otherwise _Left
  // would be written back with the next setPropertyBlock.
  a.getPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  EXPECT_FALSE(a.hasPropertyBlock());

  // Scaled well above 1 (red is 0.35 * 12 = 4.2), so a clamp anywhere on the way would make the
  // comparisons below fail.
  Color glow = Color(0.35f, 0.01f, 1, 1) * 12;
  block.setColor("_EmissionColor", glow);
  block.setColor("_EmissiveColor", glow);
  a.setPropertyBlock(block);
  block.setColor("_EmissionColor", Color::black());  // the renderer kept its own copy

  // The lookup order is the renderer's block, then the shared material, then the caller's
  // fallback. For _EmissionColor the block hides the material's 0.1 grey; _EmissiveColor exists
  // only in the block.
  EXPECT_EQ(a.effectiveColor("_EmissionColor"), glow);
  EXPECT_EQ(a.effectiveColor("_EmissiveColor"), glow);
  EXPECT_EQ(b.effectiveColor("_EmissionColor"), Color(0.1f, 0.1f, 0.1f, 1));
  EXPECT_EQ(trim.getColor("_EmissionColor"), Color(0.1f, 0.1f, 0.1f, 1));
  EXPECT_FALSE(trim.hasColor("_EmissiveColor"));
  // Neither override nor material: the caller's fallback.
  EXPECT_EQ(b.effectiveColor("_EmissiveColor", Color::clear()), Color::clear());

  MaterialPropertyBlock readBack;
  a.getPropertyBlock(readBack);
  EXPECT_EQ(readBack.getColor("_EmissionColor"), glow);
  EXPECT_EQ(readBack.colors().size(), 2u);
}

TEST_F(Renderers, SharedMaterialIsEmptyWithoutANameOrADefinition) {
  auto& r = make("R").addComponent<MeshRenderer>();
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  r.material = "Later";
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  // The renderer keeps the name and looks it up on each call, so a material defined afterwards is
  // found without touching the renderer.
  Material& m = rw.materials().define("Later");
  EXPECT_EQ(r.sharedMaterial(), &m);

  World bare;  // no RenderWorld: no materials at all
  auto& lone = bare.createObject("R").addComponent<MeshRenderer>();
  lone.material = "Later";
  EXPECT_EQ(lone.sharedMaterial(), nullptr);
}

TEST_F(Renderers, AnUndefinedMaterialIsReportedOncePerName) {
  // Three renderers share one missing name, and two frames run below. One warning for Chrome and
  // one for Beam make the total of 2.
  for (const char* n : {"A", "B", "C"}) make(n).addComponent<MeshRenderer>().material = "Chrome";
  make("D").addComponent<LineRenderer>().material = "Beam";
  make("E").addComponent<MeshRenderer>();  // no material named: nothing to report
  frame();
  frame();
  EXPECT_EQ(logs.count(LogLevel::warning, "'Chrome'"), 1u);
  EXPECT_EQ(logs.count(LogLevel::warning, "'Beam'"), 1u);
  EXPECT_EQ(logs.count(LogLevel::warning), 2u);
  // The single warning names the first renderer that was made with the missing material.
  EXPECT_TRUE(logs.contains("MeshRenderer on 'A'"));
}

TEST_F(Renderers, ScenesSetEveryRendererFieldByName) {
  SceneLoader::loadString(world, R"({"objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "enabled": false, "material": "M",
                                    "castShadows": false, "mesh": "Capsule"}]},
    {"name": "Beam", "components": [{"type": "LineRenderer", "material": "Line", "positions": [[0, 0, 0], [0, 0, 30]],
                                     "startWidth": 0.025, "endWidth": 0.05, "startColor": [1, 0, 0],
                                     "endColor": [0, 0, 1, 0.5], "loop": true}]}
  ]})", "scene.json");
  auto* box = world.findObject("Box")->getComponent<MeshRenderer>();
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(box->material, "M");
  EXPECT_FALSE(box->castShadows);
  EXPECT_EQ(box->mesh, PrimitiveMesh::Capsule);

  auto* beam = world.findObject("Beam")->getComponent<LineRenderer>();
  EXPECT_EQ(beam->positionCount(), 2);
  EXPECT_EQ(beam->position(1), Vec3(0, 0, 30));
  EXPECT_FLOAT_EQ(beam->startWidth, 0.025f);
  // Width runs linearly from start to end: 0.025 + 0.5 * (0.05 - 0.025) = 0.0375.
  EXPECT_FLOAT_EQ(beam->widthAt(0.5f), 0.0375f);
  EXPECT_EQ(beam->colorAt(1), Color(0, 0, 1, 0.5f));
  EXPECT_TRUE(beam->loop);

  // A clone carries the fields along.
  SceneObject& copy = world.clone(*world.findObject("Beam"));
  EXPECT_EQ(copy.getComponent<LineRenderer>()->positions, beam->positions);
  EXPECT_EQ(copy.getComponent<LineRenderer>()->material, "Line");
}

TEST_F(Renderers, LineStripsAreWorldPointsThatStayWhenTheObjectMoves) {
  SceneObject& car = make("Car");
  SceneObject& lineObj = make("KV_Runtime_Pulse", &car);
  auto& line = lineObj.addComponent<LineRenderer>();
  // Valid indices are now 0 to 64, and the new points start at zero.
  line.setPositionCount(65);
  EXPECT_EQ(line.positionCount(), 65);
  EXPECT_EQ(line.position(64), Vec3::zero());
  line.setPosition(64, Vec3(5, 1, 0));
  line.setPosition(65, Vec3(9, 9, 9));  // past the end: ignored
  line.setPosition(-1, Vec3(9, 9, 9));
  // Moves the parent by 100 along x. The point must still read (5, 1, 0), since points are not
  // relative to the object.
  car.transform().setPosition(Vec3(100, 0, 0));
  EXPECT_EQ(line.position(64), Vec3(5, 1, 0));
  // Reading past the end gives zero and does not fail, matching the write that was ignored.
  EXPECT_EQ(line.position(65), Vec3::zero());
  line.setPositionCount(2);
  EXPECT_EQ(line.positionCount(), 2);
  // A negative count is treated as 0 and empties the strip.
  line.setPositionCount(-3);
  EXPECT_EQ(line.positionCount(), 0);
}

}  // namespace
