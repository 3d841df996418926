// Shared test fixture: a World stepped at a fixed frame time, with small
// factories. Physics and other systems are added by the fixtures that need them.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/records.h"
#include "platform/reflect.h"
#include "platform/scene_file.h"
#include "platform/world.h"

namespace vctest {

// Resolves the object paths and record names of hand-written field values
// against a live world, as the scene loader does against the file's objects;
// a path that names nothing fails the test.
struct WorldLoadContext : plat::LoadContext {
  plat::World& w;
  explicit WorldLoadContext(plat::World& world) : w(world) {}
  void resolveObjectLater(const std::string& path, std::function<std::string(plat::SceneObject&)> fn) override {
    plat::SceneObject* o = w.findObject(path);
    ASSERT_NE(o, nullptr) << "no object at " << path;
    EXPECT_EQ(fn(*o), "") << path;
  }
  const plat::Record* findRecord(std::string_view name) const override {
    const plat::RecordStore* store = plat::RecordStore::of(w);
    return store ? store->find(name) : nullptr;
  }
};

// The message of the load error that `text` gives, or "(loaded)" when it loads.
inline std::string loadErrorOf(plat::World& world, const std::string& text, const std::string& file = "bad.json") {
  try {
    plat::SceneLoader::loadString(world, text, file);
  } catch (const plat::SceneLoadError& e) {
    return e.what();
  }
  return "(loaded)";
}

class WorldFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  plat::World world;
  plat::CaptureSink logs;

  void SetUp() override { plat::log::addSink(&logs); }
  void TearDown() override { plat::log::removeSink(&logs); }

  // Runs frames of kFrame seconds until `seconds` of real time have passed;
  // `beforeFrame` runs before each frame with the frame's index.
  void simulate(double seconds, const std::function<void(int)>& beforeFrame = {}) {
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (beforeFrame) beforeFrame(i);
      world.runFrame(kFrame);
    }
  }
  void frame(const plat::InputFrame& in = {}) { world.runFrame(kFrame, in); }

  plat::SceneObject& make(const std::string& name, plat::SceneObject* parent = nullptr) {
    return world.createObject(name, parent ? &parent->transform() : nullptr);
  }

  // Sets each field of `fields` through the component's own field
  // descriptions, exactly as a scene file would (a field the type forgot to
  // describe fails loudly); reference fields take object paths in this world,
  // record references the names of its records.
  void wire(plat::Component& c, const plat::Json& fields) {
    WorldLoadContext ctx(world);
    for (auto& [name, value] : fields.items()) {
      const plat::FieldInfo* f = c.componentType().findField(name);
      ASSERT_NE(f, nullptr) << c.componentType().name << " describes no field " << name;
      f->load(c, value, ctx);
    }
  }
};

}  // namespace vctest
