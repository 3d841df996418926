// Data records in scene files: how a "records" section builds named, typed
// records, how component fields point at them, and how a bad record stops
// the load.
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/asset_refs.h"
#include "platform/records.h"
#include "platform/scene_file.h"
#include "platform/scene_object.h"
#include "support/world_fixture.h"
#include "platform/temp_folder.h"

using namespace plat;

namespace {

// Loads scenes with a "records" section and checks the store they fill, the component fields that
// point into it, and the messages for records that are refused. Loadout has one field for each
// kind a record can hold here, including a reference to another Loadout, and Armory is the
// component that refers to records by name. References end up as pointers into one store per
// world, so objects and clones share a record instead of copying it. Asset paths are checked while
// loading, so the fixture must have its folder and environment variable ready before a test loads
// anything.
struct Loadout : Record {
  PLAT_RECORD_BODY(Loadout)
  static void describe(RecordBuilder<Loadout>& t) {
    t.field("label", &Loadout::label)
        .field("rounds", &Loadout::rounds)
        .field("weight", &Loadout::weight)
        .field("picture", &Loadout::picture)
        .field("sound", &Loadout::sound)
        .field("model", &Loadout::model)
        .field("spare", &Loadout::spare);
  }
  std::string label;
  // This default and the weight below reappear in the checks: Heavy sets rounds but not weight,
  // and Light sets neither.
  int rounds = 30;
  float weight = 2.5f;
  Sprite picture;
  SoundClip sound;
  Ref<SceneObject> model;
  // Refers to the record's own type, so one record can name another, even one listed later in the
  // file.
  RecordRef<Loadout> spare;
};
PLAT_RECORD(Loadout)

struct Badge : Record {
  PLAT_RECORD_BODY(Badge)
  static void describe(RecordBuilder<Badge>& t) { t.field("title", &Badge::title); }
  // Badge exists to be the wrong type: a reference that wants a Loadout must refuse a Badge of the
  // right name.
  std::string title;
};
PLAT_RECORD(Badge)

struct Armory : Component {
  PLAT_COMPONENT_BODY(Armory)
  static void describe(TypeBuilder<Armory>& t) { t.field("main", &Armory::main).field("all", &Armory::all); }
  RecordRef<Loadout> main;
  std::vector<RecordRef<Loadout>> all;
};
PLAT_COMPONENT(Armory)

// Points the asset folder at a temporary one holding one picture and one
// sound, and back again afterwards.
class SceneRecords : public vctest::WorldFixture {
 protected:
  // A member, so the folder is deleted only when the fixture is destroyed, after TearDown has
  // pointed the variable elsewhere.
  plat_test::TempFolder assets;
  std::string previous;
  // Tells a variable that was not set from one set to an empty string, which previous alone could
  // not do.
  bool hadPrevious = false;

  void SetUp() override {
    WorldFixture::SetUp();
    std::filesystem::create_directories(assets / "images" / "crates");
    std::filesystem::create_directories(assets / "sounds");
    // The three bytes are no real picture. Loading a scene therefore needs the file to exist under
    // the right path, not to be readable as an image.
    plat_test::writeFile(assets / "images" / "crates" / "red.png", "png");
    plat_test::writeFile(assets / "sounds" / "clank.wav", "wav");
    if (const char* p = std::getenv("VC_ASSET_DIR")) {
      // Copied into a string, because the pointer from getenv may become invalid once setenv
      // replaces the value.
      previous = p;
      hadPrevious = true;
    }
    // The final 1 makes setenv replace a value that is already there.
    setenv("VC_ASSET_DIR", assets.path().c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a value left behind would point later tests
    // at a deleted folder.
    if (hadPrevious) setenv("VC_ASSET_DIR", previous.c_str(), 1);
    else unsetenv("VC_ASSET_DIR");
    WorldFixture::TearDown();
  }

  std::string loadError(const std::string& text) { return vctest::loadErrorOf(world, text); }
};

// Heavy names Light, which comes after it, and @Crate, which stands in a later section, so
// references can be resolved only once everything has been built. The third record has no name and
// is reached as NewLoadout.
const char* kArmory = R"({
  "records": [
    {"type": "Loadout", "name": "Heavy", "label": "Heavy kit", "rounds": 120, "picture": "images/crates/red.png",
     "sound": "sounds/clank.wav", "model": "@Crate", "spare": "Light"},
    {"type": "Loadout", "name": "Light"},
    {"type": "Loadout"}
  ],
  "templates": [
    {"name": "Crate", "components": [{"type": "Armory", "main": "Light"}]}
  ],
  "objects": [
    {"name": "Store", "components": [{"type": "Armory", "main": "Heavy", "all": ["Heavy", "Light", "NewLoadout"]}]},
    {"instance": "@Crate", "name": "Crate01"}
  ]
})";

}  // namespace

TEST_F(SceneRecords, RecordsAreBuiltByTypeWithTheirDefaultsAndComponentsPointAtThemByName) {
  SceneLoader::loadString(world, kArmory, "armory.json");
  RecordStore* store = RecordStore::of(world);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->all().size(), 3u);

  // Set fields take the file's values; the rest keep the constructor's.
  auto* heavy = dynamic_cast<Loadout*>(store->find("Heavy"));
  // The cast gives null both when no record has the name and when it has another type, so the null
  // checks below cover both.
  auto* light = dynamic_cast<Loadout*>(store->find("Light"));
  ASSERT_NE(heavy, nullptr);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(heavy->label, "Heavy kit");
  EXPECT_EQ(heavy->rounds, 120);
  EXPECT_FLOAT_EQ(heavy->weight, 2.5f);
  // The image name drops the leading images/ but keeps subfolder and ending: images/crates/red.png
  // becomes crates/red.png.
  EXPECT_EQ(heavy->picture.imageName(), "crates/red.png");
  // The clip name drops the ending as well, so sounds/clank.wav becomes clank.
  EXPECT_EQ(heavy->sound.clipName(), "clank");
  // A record can hold a template, and the reference leads to the template itself, not to Crate01
  // made from it.
  EXPECT_EQ(heavy->model.get(), world.findTemplate("Crate"));
  EXPECT_EQ(heavy->spare.get(), light);  // a record may name one further down
  EXPECT_EQ(light->rounds, 30);
  EXPECT_TRUE(light->picture.empty());
  EXPECT_TRUE(light->sound.empty());
  // A record given no name is called after its type.
  EXPECT_NE(dynamic_cast<Loadout*>(store->find("NewLoadout")), nullptr);

  Armory* armory = world.findObject("Store")->getComponent<Armory>();
  EXPECT_EQ(armory->main.get(), heavy);
  ASSERT_EQ(armory->all.size(), 3u);
  EXPECT_EQ(armory->all[1].get(), light);
  EXPECT_EQ(armory->all[2].get(), store->find("NewLoadout"));
}

TEST_F(SceneRecords, ClonesShareTheRecordsOfTheirTemplate) {
  SceneLoader::loadString(world, kArmory, "armory.json");
  // Held as a pointer, so the checks below compare identity; a copy with equal fields would fail
  // them.
  const Record* light = RecordStore::of(world)->find("Light");
  // Placed by the file and cloned at run time alike: the same record, not a copy.
  EXPECT_EQ(world.findObject("Crate01")->getComponent<Armory>()->main.get(), light);
  SceneObject& clone = world.clone(*world.findTemplate("Crate"));
  EXPECT_EQ(clone.getComponent<Armory>()->main.get(), light);
  // Still the three records of the file: neither the placed instance nor the clone has added one.
  EXPECT_EQ(RecordStore::of(world)->all().size(), 3u);
}

TEST_F(SceneRecords, TheStateDumpNamesReferencedRecordsAndListsTheRecords) {
  SceneLoader::loadString(world, kArmory, "armory.json");
  Json s = dumpState(world);
  bool found = false;
  for (auto& o : s["objects"]) {
    if (o["path"] != "Store") continue;
    found = true;
    // A reference is dumped as the record's name, the same text the scene uses. The record's own
    // fields appear once, in the records list.
    EXPECT_EQ(o["components"][0]["main"], "Heavy");
    EXPECT_EQ(o["components"][0]["all"], Json::array({"Heavy", "Light", "NewLoadout"}));
  }
  EXPECT_TRUE(found);
  ASSERT_EQ(s["records"].size(), 3u);
  EXPECT_EQ(s["records"][0]["type"], "Loadout");
  EXPECT_EQ(s["records"][0]["name"], "Heavy");
  // The dump gives the full path as the scene wrote it, not the shortened image name.
  EXPECT_EQ(s["records"][0]["picture"], "images/crates/red.png");
  EXPECT_EQ(s["records"][0]["spare"], "Light");
  // Light has no picture, which is dumped as null and not left out.
  EXPECT_EQ(s["records"][1]["picture"], nullptr);
}

TEST_F(SceneRecords, ABadRecordOrRecordReferenceStopsTheLoadNamingWhereAndWhy) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A record is located by name once it has one and by its position, counted from 0, before that.
  // Two unnamed Loadouts both become NewLoadout, so the second is refused as a duplicate. The path
  // images/../images/crates/red.png would lead to an existing file and is still refused, so being
  // able to open the file is not enough.
  const Case cases[] = {
      {R"({"records": [{"type": "Spaceship", "name": "X"}]})", "bad.json: records: item 0: unknown record type 'Spaceship'"},
      {R"({"records": [{"name": "X"}]})", "bad.json: records: item 0: each record needs a \"type\""},
      {R"({"records": [{"type": "Loadout", "name": "X", "colour": 3}]})", "bad.json: records: X: Loadout.colour: unknown field"},
      {R"({"records": [{"type": "Loadout", "name": "X", "rounds": 1.5}]})", "bad.json: records: X: Loadout.rounds: expected an integer"},
      {R"({"records": [{"type": "Loadout", "name": "X", "label": 7}]})", "bad.json: records: X: Loadout.label: expected a string"},
      {R"({"records": [{"type": "Loadout"}, {"type": "Loadout"}]})",
       "bad.json: records: NewLoadout: another record is already named 'NewLoadout'"},
      {R"({"records": [{"type": "Loadout", "name": "X", "picture": "images/crates/blue.png"}]})",
       "bad.json: records: X: Loadout.picture: no file at 'images/crates/blue.png'"},
      {R"({"records": [{"type": "Loadout", "name": "X", "picture": "sounds/clank.wav"}]})",
       "bad.json: records: X: Loadout.picture: 'sounds/clank.wav' is no .png file under images/"},
      {R"({"records": [{"type": "Loadout", "name": "X", "picture": "images/../images/crates/red.png"}]})",
       "bad.json: records: X: Loadout.picture: 'images/../images/crates/red.png' is no .png file under images/"},
      {R"({"records": [{"type": "Loadout", "name": "X", "sound": "sounds/boom.wav"}]})",
       "bad.json: records: X: Loadout.sound: no file at 'sounds/boom.wav'"},
      {R"({"records": [{"type": "Loadout", "name": "X", "model": "@Nothing"}]})",
       "bad.json: records: X: Loadout.model: reference '@Nothing' names no object"},
      {R"({"records": [{"type": "Loadout", "name": "X", "spare": "Y"}]})",
       "bad.json: records: X: Loadout.spare: no record is named 'Y'"},
      {R"({"records": [{"type": "Loadout", "name": "X"}], "objects": [{"name": "A", "components": [{"type": "Armory", "main": "Z"}]}]})",
       "bad.json: A: Armory.main: no record is named 'Z'"},
      {R"({"records": [{"type": "Loadout", "name": "X"}], "objects": [{"name": "A", "components": [{"type": "Armory", "all": ["X", 4]}]}]})",
       "bad.json: A: Armory.all: item 1: expected the name of a record or null"},
      {R"({"records": [{"type": "Badge", "name": "Gold"}], "objects": [{"name": "A", "components": [{"type": "Armory", "main": "Gold"}]}]})",
       "bad.json: A: Armory.main: the record 'Gold' is a Badge, not a Loadout"},
      {R"({"records": {"type": "Loadout"}})", "bad.json: records: expected a list"},
  };
  for (const Case& c : cases) {
    std::string msg = loadError(c.text);
    EXPECT_EQ(msg.rfind(c.expected, 0), 0u) << "got: " << msg << "\nexpected to start with: " << c.expected;
    // Nothing of a failed file stays behind, its records included.
    EXPECT_TRUE(world.roots().empty()) << c.text;
    // Either outcome counts as clean: no store was ever made for this world, or there is one and
    // it is empty.
    const RecordStore* store = RecordStore::of(world);
    EXPECT_TRUE(!store || store->all().empty()) << c.text;
  }
}

TEST_F(SceneRecords, AnEmptyAssetPathLeavesTheFieldEmpty) {
  SceneLoader::loadString(world, R"({"records": [{"type": "Loadout", "name": "X", "picture": "", "sound": null}]})",
                          "empty.json");
  auto* x = dynamic_cast<Loadout*>(RecordStore::of(world)->find("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->picture.empty());
  // A null sound is accepted and leaves the field empty, whereas a path that names no existing
  // file stops the load.
  EXPECT_TRUE(x->sound.empty());
}
