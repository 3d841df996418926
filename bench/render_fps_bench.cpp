// Frames per second of the windowed game on the Base 01 map (or, when that
// map does not load, the small render scene) at 1280x720 under Mesa's
// software renderer: one iteration is one whole frame — input, the World's
// frame with its drawing, and presenting. Skipped without a display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"

namespace {

bool loadScene(plat::World& world, const std::string& name, std::string& why) {
  try {
    plat::SceneLoader::loadFile(world, plat::assetDir() / "scenes" / name);
    return true;
  } catch (const plat::SceneLoadError& e) {
    why = e.what();
    return false;
  }
}

void WindowedFrame1280x720(benchmark::State& state) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) {
    state.SkipWithError("no display to open a window on (run under xvfb-run)");
    return;
  }
  // Both must be set before the first GL and sound calls of the process.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  plat::EngineConfig config;
  config.screenWidth = 1280;
  config.screenHeight = 720;
  config.headless = false;
  std::unique_ptr<plat::World> world = plat::createWorld(config);
  plat::DisplayOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;  // measure drawing, not the refresh rate
  options.sound = false;
  std::unique_ptr<plat::Display> display = plat::Display::open(*world, options);
  if (!display) {
    state.SkipWithError("the window could not be opened");
    return;
  }
  std::string why;
  std::string scene = "base01.json";
  if (!loadScene(*world, scene, why)) {
    state.SetLabel("render_test.json (base01.json: " + why + ")");
    scene = "render_test.json";
    if (!loadScene(*world, scene, why)) {
      state.SkipWithError(("no scene loads: " + why).c_str());
      return;
    }
  } else {
    state.SetLabel(scene);
  }

  constexpr double kDt = 1.0 / 60.0;
  for (int i = 0; i < 30; ++i) {  // first frames build caches and shadow maps
    plat::InputFrame in;
    display->pollEvents(in);
    world->runFrame(kDt, in);
    display->present();
  }
  for (auto _ : state) {
    plat::InputFrame in;
    display->pollEvents(in);
    world->runFrame(kDt, in);
    display->present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Display before World, as it requires.
  display.reset();
}

}  // namespace

BENCHMARK(WindowedFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
