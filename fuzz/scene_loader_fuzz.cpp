// Scene files from anywhere: whatever the bytes, the loader either loads them
// or throws one SceneLoadError, and a failed load leaves the world as it was.
// Any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/engine.h"
#include "platform/records.h"
#include "platform/scene_file.h"

namespace {

// What a failed load must leave untouched.
struct Snapshot {
  std::size_t roots, templates, records;
  double fixedDeltaTime, maxFrameTime, timeScale;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const plat::World& w) {
  const plat::RecordStore* store = plat::RecordStore::of(w);
  return {w.roots().size(), w.templates().size(), store ? store->all().size() : 0,
          w.fixedDeltaTime(), w.maxFrameTime(), w.timeScale()};
}

std::unique_ptr<plat::World> freshWorld() { return plat::createWorld(plat::EngineConfig{}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One world serves every failed load, which must leave it as it was; a
  // load that succeeds changes it, so the next input gets a new one.
  static std::unique_ptr<plat::World> world = freshWorld();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Snapshot before = snapshot(*world);
  try {
    plat::SceneLoader::loadString(*world, text, "fuzz.json");
  } catch (const plat::SceneLoadError&) {
    if (!(snapshot(*world) == before)) std::abort();  // a failed load left something behind
    return 0;
  }
  world = freshWorld();
  return 0;
}
