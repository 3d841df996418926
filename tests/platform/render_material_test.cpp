// Materials: the shared library, its scene-file form, the sky and the render
// section of a scene file.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render_world.h"
#include "platform/renderer.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;
using Json = nlohmann::json;

namespace {

// Feeds JSON to a MaterialLibrary, directly, through RenderWorld::loadSettings or through a whole
// scene file, and checks the materials that come out. Renderers and the sky refer to materials by
// name, and the name leads to the one object the library holds, so a change through one route
// shows through the others. Bad input must throw an error that names the faulty entry, and the
// library and settings tests also check that it leaves the earlier state as it was.
TEST(MaterialLibrary, LoadsMainColourNamedColoursAndFloats) {
  MaterialLibrary lib;
  lib.load(Json::parse(R"({
    "Glass": {"color": "#ff000080", "colors": {"_EmissionColor": [2, 3, 4]}, "floats": {"_Rotation": 12.5}},
    "Plain": {}
  })"));
  ASSERT_EQ(lib.size(), 2u);
  const Material* glass = lib.find("Glass");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->name(), "Glass");
  // Eight hex digits are red, green, blue and alpha: ff gives 1 and 80 gives 128 / 255, about 0.5.
  EXPECT_EQ(glass->color(), Color(1, 0, 0, 128 / 255.0f));
  // Three numbers get alpha 1, and components above 1 are kept as they are.
  EXPECT_EQ(glass->getColor("_EmissionColor"), Color(2, 3, 4, 1));
  EXPECT_FLOAT_EQ(glass->getFloat("_Rotation"), 12.5f);
  // Absent properties give the caller's fallback; a material without a main colour is white.
  EXPECT_EQ(glass->getColor("_EmissiveColor", Color::clear()), Color::clear());
  EXPECT_FLOAT_EQ(glass->getFloat("_Missing", -1), -1);
  EXPECT_EQ(lib.find("Plain")->color(), Color::white());
  EXPECT_EQ(lib.find("glass"), nullptr);  // names are exact
}

TEST(MaterialLibrary, ReloadingANameRefillsTheSameObject) {
  MaterialLibrary lib;
  Material& sky = lib.define("Sky");
  sky.setFloat("_Rotation", 30);
  sky.setFloat("_Exposure", 1.3f);
  // The entry replaces the whole content and does not merge: _Rotation becomes 5, and _Exposure
  // goes because the new entry lacks it. The reference taken from define() stays usable across the
  // load.
  lib.load(Json::parse(R"({"Sky": {"floats": {"_Rotation": 5}}})"));
  EXPECT_EQ(lib.find("Sky"), &sky);
  EXPECT_FLOAT_EQ(sky.getFloat("_Rotation"), 5);
  EXPECT_FALSE(sky.hasFloat("_Exposure"));
}

TEST(MaterialLibrary, ABadEntryIsNamedAndChangesNothing) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Where B is the faulty entry, a valid, empty A stands before it. Applying A would wipe its
  // _Keep value, so the checks after the load catch a library that stores entries before the whole
  // input has been checked.
  const Case cases[] = {
      {R"({"A": {}, "B": {"color": "red"}})", "material 'B', color"},
      {R"({"A": {}, "B": {"colors": {"_Tint": [1, 2]}}})", "material 'B', colors._Tint"},
      {R"({"A": {}, "B": {"floats": {"_Rotation": "fast"}}})", "material 'B', floats._Rotation"},
      {R"({"A": {}, "B": {"shader": "Standard"}})", "material 'B', shader: unknown key"},
      {R"({"A": {}, "B": [1, 2]})", "material 'B'"},
      {R"([1, 2])", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    MaterialLibrary lib;
    lib.define("A").setFloat("_Keep", 1);
    try {
      lib.load(Json::parse(c.json));
      // Reached only when load() does not throw. It records the failure and lets the state checks
      // and the remaining cases run.
      ADD_FAILURE() << "loaded";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(lib.size(), 1u);
    EXPECT_FLOAT_EQ(lib.find("A")->getFloat("_Keep"), 1);
  }
}

class RenderSettings : public vctest::WorldFixture {
 protected:
  RenderWorld& rw = RenderWorld::install(world);
};

TEST_F(RenderSettings, TheSkyIsTheSharedMaterialThatGameCodeTurns) {
  rw.loadSettings(Json::parse(R"({
    "materials": {"Sky": {"floats": {"_Rotation": 10}}, "Ground": {}},
    "skyMaterial": "Sky",
    "ambientColor": [0.1, 0.2, 0.3]
  })"));
  ASSERT_TRUE(rw.hasSkyMaterial());
  Material& sky = rw.skyMaterial();
  // Turns the sky from 10 to 10.5. Reading 10.5 back through the library shows that skyMaterial()
  // returns the shared object and not a copy.
  sky.setFloat("_Rotation", sky.getFloat("_Rotation") + 0.5f);
  EXPECT_FLOAT_EQ(rw.materials().find("Sky")->getFloat("_Rotation"), 10.5f);
  EXPECT_EQ(rw.gatherFrame().sky, &sky);
  EXPECT_EQ(rw.ambientColor(), Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(RenderSettings, WithoutASkyThereIsNoSkyMaterial) {
  EXPECT_FALSE(rw.hasSkyMaterial());
  EXPECT_THROW(rw.skyMaterial(), std::logic_error);
  // Named but not defined counts as no sky too.
  rw.setSkyMaterial("Clouds");
  EXPECT_FALSE(rw.hasSkyMaterial());
  EXPECT_EQ(rw.gatherFrame().sky, nullptr);
  // The sky's name is looked up when asked for, so defining the material later is enough and the
  // name need not be set again.
  rw.materials().define("Clouds");
  EXPECT_TRUE(rw.hasSkyMaterial());
}

TEST_F(RenderSettings, BadSettingsChangeNothing) {
  // Only the name is set; no such material is defined, which is why the library must still have
  // size 0 after each failed load.
  rw.setSkyMaterial("Old");
  // Each text pairs a valid skyMaterial with one fault: a colour that is too short, a number as a
  // colour, an unknown key. If settings were applied one by one, the name could change to New
  // before the fault was found.
  const char* bad[] = {
      R"({"skyMaterial": "New", "ambientColor": [1]})",
      R"({"skyMaterial": "New", "materials": {"X": {"color": 3}}})",
      R"({"skyMaterial": "New", "fog": true})",
  };
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    EXPECT_THROW(rw.loadSettings(Json::parse(b)), FieldError);
    EXPECT_EQ(rw.skyMaterialName(), "Old");
    EXPECT_EQ(rw.materials().size(), 0u);
  }
}

TEST_F(RenderSettings, SceneFilesDefineMaterialsThatRenderersNameByString) {
  SceneLoader::loadString(world, R"({
    "render": {"materials": {"FAROL_Lens": {"colors": {"_EmissionColor": [1, 1, 1]}}}, "skyMaterial": "FAROL_Lens"},
    "objects": [{"name": "Car", "components": [{"type": "MeshRenderer", "material": "FAROL_Lens", "mesh": "Sphere"}]}]
  })", "scene.json");
  MeshRenderer* r = world.findObject("Car")->getComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->sharedMaterial()->name(), "FAROL_Lens");
  // The renderer and the sky use the same name, so both must reach the same object.
  EXPECT_EQ(r->sharedMaterial(), &rw.skyMaterial());
  EXPECT_EQ(r->mesh, PrimitiveMesh::Sphere);
}

// Uses a plain World without the fixture, because the fixture would already have installed a
// RenderWorld.
TEST(RenderSection, InstallsARenderWorldWhenTheWorldHasNone) {
  World world;
  SceneLoader::loadString(world, R"({"render": {"materials": {"M": {}}}})", "scene.json");
  ASSERT_NE(RenderWorld::of(world), nullptr);
  EXPECT_TRUE(RenderWorld::of(world)->materials().contains("M"));
}

TEST(RenderSection, ABadSectionStopsTheLoadWithItsName) {
  World world;
  try {
    SceneLoader::loadString(world, R"({"render": {"materials": {"M": {"floats": {"_A": "x"}}}}})", "scene.json");
    ADD_FAILURE() << "loaded";
  } catch (const SceneLoadError& e) {
    // The loader throws its own error type here, and the text must hold both the scene's name and
    // the place inside the section, so that the faulty value can be found from the message alone.
    std::string what = e.what();
    EXPECT_NE(what.find("scene.json"), std::string::npos) << what;
    EXPECT_NE(what.find("material 'M', floats._A"), std::string::npos) << what;
  }
}

}  // namespace
