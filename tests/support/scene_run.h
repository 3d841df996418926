// Runs a scene file the way the executable does: the full engine, a replayed
// input script, fixed frame times. Checks can run between frames. Each run
// starts, and leaves, the game's process-wide state as a fresh process has it.
//
// The game opens on the main menu with time frozen. A scene that has the menu
// gets the match started the way a player starts it: a click on the JOGAR
// button at frame 0, ahead of the script's own frame-0 events. The menu's
// first frame runs in that same frame, before the UI routes the click, and
// frame 0's clock step happens before either, so the match runs from frame 0
// on: a script's frame N and a check's frame index mean what they meant before
// the menu existed. Pass `startMatch = false` to look at the menu itself.
// A script click on a path that names no UI element throws
// plat::InputScriptError from the constructor, as the executable refuses it.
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
  // The path of the main menu's play button, as scripts click it.
  static constexpr const char* kPlayButton = "MenuCanvas/MainMenu/Jogar";

  explicit SceneRun(const std::string& scenePath = plat::defaultScenePath().string(),
                    const std::string& script = "", bool startMatch = true) {
    resetGameState();
    plat::log::addSink(&logs);
    world = plat::createWorld(plat::EngineConfig{});
    plat::SceneLoader::loadFile(*world, scenePath);
    std::string full = script;
    if (startMatch && world->findObject(kPlayButton))
      full = std::string("0 click ") + kPlayButton + "\n" + script;
    replay = std::make_unique<plat::ReplaySource>(plat::ReplaySource::fromString(full, "script"));
    // As the executable does: a click on a path the scene lacks fails the
    // run instead of pressing nothing.
    plat::checkScriptClicks(*replay, *world);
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

  // Runs one frame with the script's events for it followed by `live`, the
  // way a player's keys join whatever the script already sends.
  void runFrame(const plat::InputFrame& live) {
    plat::InputFrame frame = replay->next(next);
    for (const plat::InputEvent& e : live.events) frame.add(e);
    plat::runSessionFrame(*world, next, dt, nullptr, nullptr, &frame);
    ++next;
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
