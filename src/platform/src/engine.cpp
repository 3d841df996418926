#include "platform/engine.h"

#include <cstdlib>

namespace plat {

std::unique_ptr<World> createWorld(const EngineConfig& config) {
  WorldSettings settings;
  settings.seed = config.seed;
  auto world = std::make_unique<World>(settings);
  return world;
}

std::filesystem::path assetDir() {
  if (const char* env = std::getenv("VC_ASSET_DIR"); env && *env) return env;
  return VC_ASSET_DIR;
}

std::filesystem::path defaultScenePath() { return assetDir() / "scenes" / "base01.json"; }

void runSessionFrame(World& world, int index, double dt, InputSource* replay, InputRecorder* recorder,
                     const InputFrame* live) {
  InputFrame in;
  if (live) {
    in = *live;
  } else if (replay) {
    in = replay->next(index);
  }
  if (recorder) recorder->record(index, in);
  world.runFrame(dt, in);
}

}  // namespace plat
