// Frames per second of the windowed game on the Base 01 map at 1280x720
// under Mesa's software renderer, in two views: the main menu as the game
// opens on it, and a match (started by a click on JOGAR, as a player starts
// it) two seconds in. One iteration is one whole frame: input, the World's
// frame with its drawing, and presenting. After the frames per second, each
// view runs further frames with per-pass timing and prints what each pass
// cost on average (those frames wait for the GL after every pass, so their
// sum is above the plain frame time). Skipped without a display; when
// Base 01 does not load, the small render scene stands in (its label says).
//
// The renderer's threads are llvmpipe's: set LP_NUM_THREADS to compare.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/input_script.h"
#include "platform/scene_file.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr const char* kPlayButton = "MenuCanvas/MainMenu/Jogar";
// Frames timed pass by pass after the frames-per-second run.
constexpr int kTimedFrames = 60;

bool loadScene(plat::World& world, const std::string& name, std::string& why) {
  try {
    plat::SceneLoader::loadFile(world, plat::assetDir() / "scenes" / name);
    return true;
  } catch (const plat::SceneLoadError& e) {
    why = e.what();
    return false;
  }
}

void printPassTable(const char* view, const std::vector<plat::RenderPassTime>& sums, int frames) {
  double total = 0;
  for (const plat::RenderPassTime& p : sums) total += p.ms;
  std::printf("\n%s: ms per frame by pass (%d frames, each pass waited for)\n", view, frames);
  for (const plat::RenderPassTime& p : sums)
    std::printf("  %-14s %7.2f\n", p.name.c_str(), p.ms / frames);
  std::printf("  %-14s %7.2f\n\n", "sum", total / frames);
  std::fflush(stdout);
}

void addTimes(std::vector<plat::RenderPassTime>& sums, const std::vector<plat::RenderPassTime>& frame) {
  for (const plat::RenderPassTime& p : frame) {
    bool found = false;
    for (plat::RenderPassTime& s : sums)
      if (s.name == p.name) {
        s.ms += p.ms;
        found = true;
      }
    if (!found) sums.push_back(p);
  }
}

void windowedFrames(benchmark::State& state, bool match) {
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
  const bool canStart = world->findObject(kPlayButton) != nullptr;
  if (match && !canStart) {
    state.SkipWithError("the scene has no JOGAR button to start a match with");
    return;
  }
  plat::ReplaySource script =
      plat::ReplaySource::fromString(match ? std::string("0 click ") + kPlayButton + "\n" : std::string());

  int f = 0;
  auto frame = [&] {
    plat::InputFrame live;
    display->pollEvents(live);
    plat::runSessionFrame(*world, f++, kDt, &script, nullptr);
    display->present();
  };
  // The first frames build caches and shadow maps; a match settles in.
  for (int i = 0; i < (match ? 120 : 30); ++i) frame();
  for (auto _ : state) frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

  display->setPassTiming(true);
  std::vector<plat::RenderPassTime> sums;
  for (int i = 0; i < kTimedFrames; ++i) {
    frame();
    addTimes(sums, display->passTimes());
  }
  display->setPassTiming(false);
  printPassTable(match ? "match" : "main menu", sums, kTimedFrames);
  // Display before World, as it requires.
  display.reset();
}

void MainMenu1280x720(benchmark::State& state) { windowedFrames(state, false); }
void Match1280x720(benchmark::State& state) { windowedFrames(state, true); }

}  // namespace

// A fixed count runs each view once, so its pass table prints once. The CPU
// column is the whole process's (the software renderer's threads included):
// on a machine shared with other work it says more than the frame rate does.
BENCHMARK(MainMenu1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(240);
BENCHMARK(Match1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(240);
