// Runs a scene file the way the executable does: the full engine, a replayed
// input script, fixed frame times. Checks can run between frames. Each run
// starts, and leaves, the game's process-wide state as a fresh process has it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/scene_file.h"
#include "support/game_state.h"

namespace vctest {

class SceneRun {
 public:
  explicit SceneRun(const std::string& scenePath = plat::defaultScenePath().string(),
                    const std::string& script = "") {
    resetGameState();
    plat::log::addSink(&logs);
    world = plat::createWorld(plat::EngineConfig{});
    plat::SceneLoader::loadFile(*world, scenePath);
    replay = std::make_unique<plat::ReplaySource>(plat::ReplaySource::fromString(script, "script"));
  }
  ~SceneRun() {
    world.reset();
    plat::log::removeSink(&logs);
    resetGameState();
  }

  // Runs frames up to (not including) `endFrame`; `check` runs before each
  // frame with its index.
  void runUntil(int endFrame, const std::function<void(int)>& check = {}) {
    for (; next < endFrame; ++next) {
      if (check) check(next);
      plat::runSessionFrame(*world, next, dt, replay.get(), nullptr);
    }
  }

  plat::SceneObject& object(const std::string& path) {
    plat::SceneObject* o = world->findObject(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }

  std::unique_ptr<plat::World> world;
  std::unique_ptr<plat::ReplaySource> replay;
  plat::CaptureSink logs;
  double dt = 1.0 / 60.0;
  int next = 0;
};

}  // namespace vctest
