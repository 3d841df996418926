// Assembling a World with every engine system, and the session loop that
// feeds it input. The executable and the scene-level tests share these, so a
// test runs the game exactly as a player's session does.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/world.h"

namespace plat {

struct EngineConfig {
  int screenWidth = 1280;
  int screenHeight = 720;
  uint64_t seed = 1;
  // Headless worlds draw nothing and play no sound; everything else is the same.
  bool headless = true;
};

// A World with physics, UI, rendering and sound models installed.
std::unique_ptr<World> createWorld(const EngineConfig& config);

// The folder of the shipped assets (scenes, sounds, images); the environment
// variable VC_ASSET_DIR overrides the built-in location.
std::filesystem::path assetDir();
std::filesystem::path defaultScenePath();

// Runs frame `index` of a session: the frame's input comes from `live` when
// given, else from `replay` (either may be null), is recorded into
// `recorder` when given, and the World runs one frame of `dt` seconds.
void runSessionFrame(World& world, int index, double dt, InputSource* replay, InputRecorder* recorder,
                     const InputFrame* live = nullptr);

// Checks, once the scene has loaded, that every click of `replay` names an
// object with a UI rectangle. Throws InputScriptError with the script's name
// and the line of the first click that does not.
void checkScriptClicks(const ReplaySource& replay, const World& world);

}  // namespace plat
