#include "platform/engine.h"

#include <cstdlib>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render_world.h"
#include "platform/ui_rect.h"
#include "platform/ui_system.h"

namespace plat {

std::unique_ptr<World> createWorld(const EngineConfig& config) {
  WorldSettings settings;
  settings.seed = config.seed;
  auto world = std::make_unique<World>(settings);
  // The drawing and sound back ends start as the null ones; a window swaps in
  // the real ones, so headless and windowed runs share every other step.
  world->addSystem(std::make_unique<PhysicsWorld>(*world));
  RenderWorld::install(*world).setScreenSize(config.screenWidth, config.screenHeight);
  // The shipped sound effects, by file name ("gunshot", "explosion", ...).
  AudioWorld::install(*world).loadFolder(assetDir() / "sounds");
  world->addSystem(std::make_unique<UiSystem>(*world)).setScreenSize(config.screenWidth, config.screenHeight);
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

void checkScriptClicks(const ReplaySource& replay, const World& world) {
  for (const ScriptClick& c : replay.clicks()) {
    const SceneObject* o = world.findObject(c.path);
    if (!o) throw InputScriptError(replay.sourceName(), c.line, "click on '" + c.path + "': no object has this path");
    if (!o->getComponent<UiRect>())
      throw InputScriptError(replay.sourceName(), c.line,
                             "click on '" + c.path + "': the object has no UiRect, so it is no UI element to press");
  }
}

}  // namespace plat
