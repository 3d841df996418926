// Scene files: what loads, and how a bad file is reported.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/events.h"
#include "platform/scene_file.h"
#include "platform/world.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Feeds whole scene texts to the loader and checks either the world that results or the message
// that comes with a refusal. Health covers plain values (float, bool, enum, signed and unsigned
// integers), Wiring covers references, lists, vectors and events, and registering both lets scene
// text create them by type name. kGood is the accepted scene shared by the build and dump tests,
// while refused texts go through loadError. The failure tests also hold the loader to leaving no
// objects, templates or settings of a refused file in the world.
enum class Mode { Calm, Angry };
}  // namespace
// These strings are the only spellings scene text may use for a Mode. A refusal lists them in this
// order, as in "expected Calm, Angry", so renaming or reordering them changes a message checked
// below.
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
  // Every bit set is 4294967295, the top of the accepted range. Being unsigned, the field must
  // refuse -1 instead of letting it wrap round to this same value.
  std::uint32_t layers = 0xffffffffu;
};
PLAT_COMPONENT(Health)

struct Wiring : Component {
  PLAT_COMPONENT_BODY(Wiring)
  static void describe(TypeBuilder<Wiring>& t) {
    // One field for each way of pointing at something: an object, a transform, a component of a
    // given type, a template and a list. All are written as paths in the scene, and the field's
    // type decides what is taken from the object found there.
    t.field("target", &Wiring::target)
        .field("point", &Wiring::point)
        .field("health", &Wiring::health)
        .field("prefab", &Wiring::prefab)
        .field("points", &Wiring::points)
        .field("offset", &Wiring::offset)
        .field("onDone", &Wiring::onDone)
        .field("pings", &Wiring::pings)
        .method("Ping", &Wiring::Ping);
  }
  Ref<SceneObject> target;
  Ref<Transform> point;
  Ref<Health> health;
  // Filled from a path starting with @, which leads to the template itself and not to an instance
  // of it.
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
  // Passes no file name, yet the expected messages begin with bad.json, so that name comes from
  // the shared helper.
  std::string loadError(const std::string& text) { return vctest::loadErrorOf(world, text); }
};

// Enemy is a template whose Wiring points into the template itself (@Enemy/Gun and @Enemy), so
// placing it as Enemy01 has to retarget both references. The override changes health from 50 to 75
// and leaves mode at Angry. Several tests depend on these names and numbers.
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
  // Not a default: the settings section of kGood asks for 0.01.
  EXPECT_DOUBLE_EQ(world.fixedDeltaTime(), 0.01);

  SceneObject* player = world.findObject("World/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  // A turn of 90 degrees about y brings the forward direction onto +x. The tolerance absorbs the
  // rounding of the rotation.
  EXPECT_NEAR(player->transform().forward().x, 1, 1e-5);
  EXPECT_FALSE(player->getComponent<Health>()->isEnemy);
  // An inactive object is still found by its path; only its own active flag is off.
  EXPECT_FALSE(world.findObject("World/Hidden")->activeSelf());

  // The instance copies the template, with its override and its own references.
  SceneObject* enemy = world.findObject("Enemy01");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->getComponent<Health>()->health, 75);
  EXPECT_EQ(enemy->getComponent<Health>()->mode, Mode::Angry);
  // In the template this reference read @Enemy/Gun. The instance must point at its own Gun, or
  // every placed enemy would share the template's.
  EXPECT_EQ(enemy->getComponent<Wiring>()->point.get(), &world.findObject("Enemy01/Gun")->transform());
  EXPECT_EQ(enemy->getComponent<Wiring>()->health.get(), enemy->getComponent<Health>());
  // The override belongs to the instance alone, so the template keeps 50 for whatever is made from
  // it next.
  EXPECT_EQ(world.findTemplate("Enemy")->getComponent<Health>()->health, 50);

  Wiring* w = world.findObject("Manager")->getComponent<Wiring>();
  EXPECT_EQ(w->target.get(), player);
  EXPECT_EQ(w->prefab.get(), world.findTemplate("Enemy"));
  ASSERT_EQ(w->points.size(), 2u);
  EXPECT_EQ(w->points[1].get(), &enemy->transform());
  EXPECT_EQ(w->offset, Vec3(0, 0.5f, 0));
  // The listener targets Manager, the object that owns the list, so one invocation raises its own
  // counter from 0 to 1.
  w->onDone.invoke();
  EXPECT_EQ(w->pings, 1);
  // The template carries the Enemy tag as well, so a count of 1 shows that the search covers
  // placed objects and leaves templates out.
  EXPECT_EQ(world.findWithTag("Enemy").size(), 1u);
}

TEST_F(SceneFiles, TheStateDumpListsObjectsWithPosesAndFields) {
  SceneLoader::loadString(world, kGood, "good.json");
  Json s = dumpState(world);
  EXPECT_EQ(s["timeScale"], 1.0);
  // Without this flag the test would pass with nothing checked if the dump did not list the
  // player.
  bool found = false;
  for (auto& o : s["objects"]) {
    if (o["path"] != "World/Player") continue;
    found = true;
    EXPECT_EQ(o["active"], true);
    EXPECT_NEAR(o["position"][2].get<double>(), 3, 1e-6);
    // Looser than the position check, because the angle is turned into a rotation and worked back
    // out of it.
    EXPECT_NEAR(o["euler"][1].get<double>(), 90, 1e-3);
    EXPECT_EQ(o["components"][0]["type"], "Health");
    EXPECT_EQ(o["components"][0]["isEnemy"], false);
  }
  EXPECT_TRUE(found);
}

TEST_F(SceneFiles, ABadFileStopsWithOneMessageNamingWhereAndWhy) {
  struct Case {
    // A std::string and not a pointer, because the last two cases contain a NUL byte. They pass
    // their length explicitly (3 and 18), as construction from a bare literal would stop at the
    // NUL.
    std::string text;
    const char* expected;
  };
  // Where a fault is found decides how it is located. Broken syntax and numbers too large for a
  // double, such as 1e380, give line and column and quote the number as written. Later checks give
  // the object's path and field and print the parsed value, so 1e300, which fits a double but no
  // float, appears as 1e+300. Integers must be checked before narrowing: layer 4294967296 cut to
  // 32 bits would be 0 and pass the 0..31 check.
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
      // Numbers that no double or float can hold, and integers past their type.
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "health": 1e380}]}]})",
       "bad.json:1:72: A: Health.health: number 1e380 is out of range"},
      {R"({"templates": [{"name": "T", "children": [{"name": "C", "scale": [1, -1e999, 1]}]}]})",
       "bad.json:1:70: @T/C: scale.1: number -1e999 is out of range"},
      {R"({"settings": {"timeScale": 1e400}})", "bad.json:1:28: settings: timeScale: number 1e400 is out of range"},
      {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
       "bad.json: A: position: number 1e+300 is out of the range of a float"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Health", "health": -4e38}]}]})",
       "bad.json: A: Health.health: number -4e+38 is out of the range of a float"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Wiring", "pings": 4294967296}]}]})",
       "bad.json: A: Wiring.pings: expected an integer from -2147483648 to 2147483647"},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "bad.json: A: layer: must be within 0..31"},
      // Settings outside their ranges.
      {R"({"settings": {"timeScale": 1e300}})", "bad.json: settings: timeScale: must be within 0..10, got 1e+300"},
      {R"({"settings": {"timeScale": -1}})", "bad.json: settings: timeScale: must be within 0..10, got -1"},
      {R"({"settings": {"fixedDeltaTime": 1e-300}})",
       "bad.json: settings: fixedDeltaTime: must be within 0.001..1, got 1e-300"},
      {R"({"settings": {"maxFrameTime": -1}})", "bad.json: settings: maxFrameTime: must be within 0.001..1, got -1"},
      {R"({"settings": {"maxFrameTime": "long"}})", "bad.json: settings: maxFrameTime: expected a number"},
      // Bytes that are no JSON text say so, wherever they stand.
      {std::string("\0{}", 3), "bad.json:1:1: a NUL byte: this is not a text file"},
      {std::string("{\n \"objects\": []\0}", 18), "bad.json:2:15: a NUL byte: this is not a text file"},
  };
  for (const Case& c : cases) {
    std::string msg = loadError(c.text);
    // Only the start is compared, so a case such as "bad.json:1:" can leave the column and the
    // parser's wording open.
    EXPECT_EQ(msg.rfind(c.expected, 0), 0u) << "got: " << msg << "\nexpected to start with: " << c.expected;
    // Nothing of a failed file stays behind.
    EXPECT_TRUE(world.roots().empty()) << c.text;
    // Templates need their own check, as they are kept apart from the roots: a fault inside @T/C
    // must not leave T registered.
    EXPECT_TRUE(world.templates().empty()) << c.text;
  }
}

TEST_F(SceneFiles, AMissingFileIsReportedByName) {
  try {
    SceneLoader::loadFile(world, "/nonexistent/scene.json");
    // Reached only if the loader returns normally. An exception of another type is not caught here
    // and fails the test as well.
    FAIL() << "loaded a missing file";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/scene.json"), std::string::npos);
  }
}

TEST_F(SceneFiles, AFolderIsNamedAsAFolder) {
  try {
    SceneLoader::loadFile(world, VC_TEST_DIR);
    FAIL() << "loaded a folder";
  } catch (const SceneLoadError& e) {
    // A folder does exist, so a check for a missing file alone would not catch it. The whole
    // message is compared, with the path standing in front as the file name does elsewhere.
    EXPECT_EQ(std::string(e.what()), std::string(VC_TEST_DIR) + ": is a folder, not a scene file");
  }
}

TEST_F(SceneFiles, NestingIsRefusedPastItsLimitBeforeAnythingWalksIt) {
  // Objects nested as children: each level is a list and an object. A file at
  // the limit loads; one level more, and a file far past it, are refused at
  // the bracket that goes too deep.
  auto nested = [](int levels) {
    // For one level this gives {"objects": [{"name": "L", "children": [{"name": "Leaf"}]}]}, which
    // opens five brackets deep at the leaf.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  // The file object and "objects" take 2 levels, the leaf 1, each parent 2.
  const int fits = (SceneLoader::kMaxNesting - 3) / 2;
  // With a limit of 256, fits is (256 - 3) / 2 = 126, and 126 parents reach 2 + 1 + 252 = 255
  // levels. One parent more reaches 257, so no file of this shape lands on 256 exactly.
  SceneLoader::loadString(world, nested(fits), "deep.json");
  std::string leaf;
  // Every parent is called L, so the path to the leaf repeats it once per level.
  for (int i = 0; i < fits; ++i) leaf += "L/";
  EXPECT_NE(world.findObject(leaf + "Leaf"), nullptr);
  // The whole chain hangs from one root, so removing that root empties the world for the checks on
  // roots below.
  world.removeImmediately(*world.roots().front());

  // 127 levels is the nearest refusal. 50000 levels open 100003 brackets, a depth at which code
  // that recursed through the text could exhaust the stack, so the limit has to act first.
  for (int levels : {fits + 1, 50000}) {
    const std::string msg = loadError(nested(levels));
    EXPECT_NE(msg.find("bad.json:1:"), std::string::npos) << msg;
    EXPECT_NE(msg.find("nested deeper than 256 levels"), std::string::npos) << msg;
    EXPECT_TRUE(world.roots().empty());
  }
  // Brackets inside strings are text, not nesting.
  SceneLoader::loadString(world, R"({"objects": [{"name": ")" + std::string(1000, '[') + R"("}]})", "brackets.json");
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(SceneFiles, AFailedFileLeavesTheSettingsAsTheyWere) {
  // Read from the world instead of written as numbers, so the test holds whatever the defaults
  // are.
  const double step = world.fixedDeltaTime(), frame = world.maxFrameTime(), scale = world.timeScale();
  // Settings come first in the file, the fault after them.
  loadError(R"({"settings": {"fixedDeltaTime": 0.005, "maxFrameTime": 0.05, "timeScale": 2},
                "objects": [{"name": "A", "layer": 99}]})");
  // All three refused settings are within their ranges, so the load fails on layer 99 alone, after
  // the settings have been read. They may therefore be applied only once the whole file has been
  // accepted.
  EXPECT_EQ(world.fixedDeltaTime(), step);
  EXPECT_EQ(world.maxFrameTime(), frame);
  EXPECT_EQ(world.timeScale(), scale);
  // The same settings in a good file take effect.
  SceneLoader::loadString(world, R"({"settings": {"fixedDeltaTime": 0.005, "maxFrameTime": 0.05, "timeScale": 2}})",
                          "good.json");
  // Shows that these values do work, so the unchanged settings above come from the refusal and not
  // from settings being ignored. Exact comparison holds because both sides are the same double.
  EXPECT_EQ(world.fixedDeltaTime(), 0.005);
  EXPECT_EQ(world.maxFrameTime(), 0.05);
  EXPECT_EQ(world.timeScale(), 2);
}
