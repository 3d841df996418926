// Lights: created at run time, the enabled switch, the sun.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/light.h"
#include "platform/render_world.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Sets up lights by code or from a scene file and checks which ones a gathered frame lists and
// which one counts as the sun. The fixture installs a RenderWorld in the test's world, and the
// tests change lights, objects or settings and then ask that RenderWorld again. After an object is
// removed, a frame runs before the outcome is checked.
class Lights : public vctest::WorldFixture {
 protected:
  RenderWorld& rw = RenderWorld::install(world);

  // Gathers a new frame on each call, so a switch flipped just before is seen. Lights are matched
  // by address, not by name or value.
  bool drawn(const Light& l) {
    RenderFrame f = rw.gatherFrame();
    return std::find(f.lights.begin(), f.lights.end(), &l) != f.lights.end();
  }
};

TEST_F(Lights, ALightAddedAtRunTimeUnderASocketShinesAlongTheSocket) {
  SceneObject& car = make("KVolt");
  SceneObject& socket = make("SOCKET_FAROL_L", &car);
  socket.transform().setLocalPosition(Vec3(0.6f, 0.5f, 2));
  socket.transform().setLocalRotation(Quat::euler(10, 0, 0));
  car.transform().setRotation(Quat::euler(0, 90, 0));

  SceneObject& lightObj = make("KV_Light", &socket);
  Light& head = lightObj.addComponent<Light>();
  head.lightType = LightType::Spot;
  head.color = Color(0.65f, 0.8f, 1, 1);
  head.intensity = 3;
  head.range = 12;
  head.spotAngle = 60;
  head.shadows = LightShadows::None;

  EXPECT_TRUE(head.isLit());
  ASSERT_TRUE(drawn(head));
  EXPECT_EQ(world.findAll<Light>().size(), 1u);
  // The light object has no rotation of its own, so its direction must equal the socket's forward.
  // The car's 90 degree yaw leaves the height alone and the 10 degree pitch gives y of about
  // -0.17.
  Vec3 d = head.direction(), s = socket.transform().forward();
  EXPECT_NEAR(d.x, s.x, 1e-5);
  EXPECT_NEAR(d.y, s.y, 1e-5);
  EXPECT_NEAR(d.z, s.z, 1e-5);
  EXPECT_LT(d.y, 0);  // pitched nose-down with its socket

  head.setEnabled(false);
  EXPECT_FALSE(drawn(head));
  head.setEnabled(true);
  socket.setActive(false);  // a light under an inactive socket is off with it
  EXPECT_FALSE(drawn(head));
  socket.setActive(true);
  EXPECT_TRUE(drawn(head));

  // Only the car is removed; the socket and the light go with it as its descendants.
  world.remove(car);
  frame();
  EXPECT_TRUE(rw.gatherFrame().lights.empty());
}

TEST_F(Lights, TheSunIsTheLightSetOrElseTheFirstLitDirectionalOne) {
  EXPECT_EQ(rw.sun(), nullptr);
  Light& lamp = make("Lamp").addComponent<Light>();  // point light: never the sun by default
  EXPECT_EQ(rw.sun(), nullptr);
  Light& dim = make("Dim").addComponent<Light>();
  dim.lightType = LightType::Directional;
  // This light comes before the real sun, so the fallback has to skip directional lights that are
  // switched off.
  dim.setEnabled(false);
  Light& sun = make("Sun").addComponent<Light>();
  sun.lightType = LightType::Directional;
  EXPECT_EQ(rw.sun(), &sun);
  EXPECT_EQ(rw.gatherFrame().sun, &sun);

  // A light set by hand wins even though it is a point light.
  rw.setSun(&lamp);
  EXPECT_EQ(rw.sun(), &lamp);
  world.remove(lamp.object());
  frame();
  EXPECT_EQ(rw.sun(), &sun);  // the set light is gone: back to the fallback
}

TEST_F(Lights, TheSettingsNameTheSunByPath) {
  // Fill is directional and comes first in the file, so the fallback alone would choose it.
  // Getting Sun shows that the path decides.
  SceneLoader::loadString(world, R"({
    "render": {"sun": "Sky/Sun"},
    "objects": [
      {"name": "Fill", "components": [{"type": "Light", "lightType": "Directional"}]},
      {"name": "Sky", "children": [{"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": "Directional", "color": [1, 0.95, 0.8], "intensity": 1.2, "shadows": "Soft"}]}]}
    ]})", "scene.json");
  Light* sun = rw.sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->name(), "Sun");
  EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
  EXPECT_EQ(sun->shadows, LightShadows::Soft);
}

TEST_F(Lights, ASunPathThatNamesNoLightIsReportedAndTheFallbackServes) {
  // The settings load before there is a light in the world, and a path without a match does not
  // make the load throw.
  rw.loadSettings(nlohmann::json::parse(R"({"sun": "Nowhere"})"));
  Light& l = make("Sun").addComponent<Light>();
  l.lightType = LightType::Directional;
  EXPECT_EQ(rw.sun(), &l);
  // The second query is there for the log check below: asking twice must still give one warning.
  EXPECT_EQ(rw.sun(), &l);
  EXPECT_EQ(logs.count(LogLevel::warning, "'Nowhere'"), 1u);
}

}  // namespace
