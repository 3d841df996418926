// Scene files: what loads, and how a bad file is reported.
#include <cstdint>
#include <string>

#include "platform/events.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

enum class Mode { Calm, Angry };
}  // namespace
PLAT_ENUM_NAMES(Mode, {{Mode::Calm, "Calm"}, {Mode::Angry, "Angry"}})

namespace {

struct Health : Component {
  PLAT_COMPONENT_BODY(Health)
  static void describe(TypeBuilder<Health>& t) {
    t.field("health", &Health::health).field("isEnemy", &Health::isEnemy).field("mode", &Health::mode);
    t.field("lives", &Health::lives).field("layers", &Health::layers);
  }
  float health = 100;
  bool isEnemy = true;
  Mode mode = Mode::Calm;
  int lives = 3;
  std::uint32_t layers = 0xffffffffu;
};
PLAT_COMPONENT(Health)

struct Wiring : Component {
  PLAT_COMPONENT_BODY(Wiring)
  static void describe(TypeBuilder<Wiring>& t) {
    t.field("target", &Wiring::target)
        .field("point", &Wiring::point)
        .field("health", &Wiring::health)
        .field("prefab", &Wiring::prefab)
        .field("points", &Wiring::points)
        .field("offset", &Wiring::offset)
        .field("onDone", &Wiring::onDone)
        .method("Ping", &Wiring::Ping);
  }
  Ref<SceneObject> target;
  Ref<Transform> point;
  Ref<Health> health;
  Ref<SceneObject> prefab;
  std::vector<Ref<Transform>> points;
  Vec3 offset;
  EventList onDone;
  int pings = 0;
  void Ping() { ++pings; }
};
PLAT_COMPONENT(Wiring)

class SceneFiles : public vctest::WorldFixture {
 protected:
  std::string loadError(const std::string& text) {
    try {
      SceneLoader::loadString(world, text, "bad.json");
    } catch (const SceneLoadError& e) {
      return e.what();
    }
    return "(loaded)";
  }
};

const char* kGood = R"({
  "settings": {"fixedDeltaTime": 0.01},
  "templates": [
    {"name": "Enemy", "tag": "Enemy", "components": [
        {"type": "Health", "health": 50, "mode": "Angry"},
        {"type": "Wiring", "point": "@Enemy/Gun", "health": "@Enemy"}],
     "children": [{"name": "Gun", "position": [0, 1, 2]}]}
  ],
  "objects": [
    {"name": "World", "children": [
      {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Health", "isEnemy": false}]},
      {"name": "Hidden", "active": false}
    ]},
    {"instance": "@Enemy", "name": "Enemy01", "position": [10, 0, 0],
     "override": {"": {"Health": {"health": 75}}}},
    {"name": "Manager", "components": [
      {"type": "Wiring", "target": "World/Player", "point": "Enemy01/Gun", "health": "World/Player",
       "prefab": "@Enemy", "points": ["World/Player", "Enemy01"], "offset": [0, 0.5, 0],
       "onDone": [{"target": "Manager", "component": "Wiring", "method": "Ping"}]}
    ]}
  ]
})";

}  // namespace

TEST_F(SceneFiles, AGoodFileBuildsObjectsFieldsReferencesAndInstances) {
  SceneLoader::loadString(world, kGood, "good.json");
  EXPECT_DOUBLE_EQ(world.fixedDeltaTime(), 0.01);

  SceneObject* player = world.findObject("World/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_NEAR(player->transform().forward().x, 1, 1e-5);
  EXPECT_FALSE(player->getComponent<Health>()->isEnemy);
  EXPECT_FALSE(world.findObject("World/Hidden")->activeSelf());

  // The instance copies the template, with its override and its own references.
  SceneObject* enemy = world.findObject("Enemy01");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->getComponent<Health>()->health, 75);
  EXPECT_EQ(enemy->getComponent<Health>()->mode, Mode::Angry);
  EXPECT_EQ(enemy->getComponent<Wiring>()->point.get(), &world.findObject("Enemy01/Gun")->transform());
  EXPECT_EQ(enemy->getComponent<Wiring>()->health.get(), enemy->getComponent<Health>());
  EXPECT_EQ(world.findTemplate("Enemy")->getComponent<Health>()->health, 50);

  Wiring* w = world.findObject("Manager")->getComponent<Wiring>();
  EXPECT_EQ(w->target.get(), player);
  EXPECT_EQ(w->prefab.get(), world.findTemplate("Enemy"));
  ASSERT_EQ(w->points.size(), 2u);
  EXPECT_EQ(w->points[1].get(), &enemy->transform());
  EXPECT_EQ(w->offset, Vec3(0, 0.5f, 0));
  w->onDone.invoke();
  EXPECT_EQ(w->pings, 1);
  EXPECT_EQ(world.findWithTag("Enemy").size(), 1u);
}

TEST_F(SceneFiles, TheStateDumpListsObjectsWithPosesAndFields) {
  SceneLoader::loadString(world, kGood, "good.json");
  Json s = dumpState(world);
  EXPECT_EQ(s["timeScale"], 1.0);
  bool found = false;
  for (auto& o : s["objects"]) {
    if (o["path"] != "World/Player") continue;
    found = true;
    EXPECT_EQ(o["active"], true);
    EXPECT_NEAR(o["position"][2].get<double>(), 3, 1e-6);
    EXPECT_NEAR(o["euler"][1].get<double>(), 90, 1e-3);
    EXPECT_EQ(o["components"][0]["type"], "Health");
    EXPECT_EQ(o["components"][0]["isEnemy"], false);
  }
  EXPECT_TRUE(found);
}

TEST_F(SceneFiles, ABadFileStopsWithOneMessageNamingWhereAndWhy) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [ {"name": "A",} ]})", "bad.json:1:"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "bad.json: A: unknown component 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "hp": 3}]}]})",
       "bad.json: A: Health.hp: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "health": "lots"}]}]})",
       "bad.json: A: Health.health: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "lives": 3000000000}]}]})",
       "bad.json: A: Health.lives: expected an integer from -2147483648 to 2147483647"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "layers": -1}]}]})",
       "bad.json: A: Health.layers: expected an integer from 0 to 4294967295"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "layers": 4294967296}]}]})",
       "bad.json: A: Health.layers: expected an integer from 0 to 4294967295"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "mode": "Sleepy"}]}]})",
       "bad.json: A: Health.mode: unknown value 'Sleepy' (expected Calm, Angry)"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Wiring", "target": "A/C"}]}]}]})",
       "bad.json: A/B: Wiring.target: reference 'A/C' names no object"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Wiring", "health": "A"}]}]})",
       "bad.json: A: Wiring.health: reference 'A': the object has no Health"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Wiring", "onDone": [{"target": "A", "component": "Wiring", "method": "Pong"}]}]}]})",
       "bad.json: A: Wiring.onDone: listener 0: 'Wiring' has no bindable operation 'Pong'"},
      {R"({"objects": [{"instance": "@Ghost", "name": "G"}]})", "bad.json: G: instance of unknown template '@Ghost'"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "bad.json: A: colour: unknown key"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "bad.json: A: layer: must be within 0..31"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "bad.json: A: position: expected a 3-vector"},
      {R"({"weather": {}})", "bad.json: weather: unknown section"},
  };
  for (const Case& c : cases) {
    std::string msg = loadError(c.text);
    EXPECT_EQ(msg.rfind(c.expected, 0), 0u) << "got: " << msg << "\nexpected to start with: " << c.expected;
    // Nothing of a failed file stays behind.
    EXPECT_TRUE(world.roots().empty()) << c.text;
    EXPECT_TRUE(world.templates().empty()) << c.text;
  }
}

TEST_F(SceneFiles, AMissingFileIsReportedByName) {
  try {
    SceneLoader::loadFile(world, "/nonexistent/scene.json");
    FAIL() << "loaded a missing file";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/scene.json"), std::string::npos);
  }
}
