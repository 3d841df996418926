// vandel-combat: loads a scene and runs the game loop.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "options.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_file.h"

namespace {

using Clock = std::chrono::steady_clock;

int run(const app::Options& opt, Clock::time_point started) {
  plat::TerminalSink terminal;
  plat::ScopedLogSink terminalScope(terminal);
  std::unique_ptr<plat::FileSink> fileSink;
  std::unique_ptr<plat::ScopedLogSink> fileScope;
  if (!opt.logPath.empty()) {
    fileSink = std::make_unique<plat::FileSink>(opt.logPath);
    if (!fileSink->ok()) {
      std::fprintf(stderr, "vandel-combat: cannot write the log file %s\n", opt.logPath.c_str());
      return 1;
    }
    fileScope = std::make_unique<plat::ScopedLogSink>(*fileSink);
  }

  std::unique_ptr<plat::ReplaySource> replay;
  if (!opt.inputScript.empty()) {
    try {
      replay = std::make_unique<plat::ReplaySource>(plat::ReplaySource::fromFile(opt.inputScript));
    } catch (const plat::InputScriptError& e) {
      std::fprintf(stderr, "vandel-combat: %s\n", e.what());
      return 1;
    }
  }

  // Outlives the World, which only points at it.
  plat::PreferenceStore prefs(opt.prefsPath.empty() ? plat::PreferenceStore::defaultPath()
                                                    : std::filesystem::path(opt.prefsPath));

  plat::EngineConfig config;
  config.screenWidth = opt.width;
  config.screenHeight = opt.height;
  config.seed = opt.seed;
  config.headless = opt.headless;
  auto world = plat::createWorld(config);

  // Opened before the scene loads, so that objects see the real screen size
  // from their first moment. Declared after the World: it must go first.
  std::unique_ptr<plat::Display> display;
  if (!opt.headless) {
    plat::DisplayOptions options;
    options.width = opt.width;
    options.height = opt.height;
    options.fullscreen = opt.fullscreen;
    display = plat::Display::open(*world, options);
    if (!display) {
      plat::log::error("the game needs a window to play; --headless runs without one");
      return 1;
    }
  } else if (!opt.screenshotPath.empty()) {
    plat::log::warning("--screenshot needs a window: a headless run draws nothing, so none is written");
  }

  world->setPreferences(&prefs);

  std::filesystem::path scene = opt.scene.empty() ? plat::defaultScenePath() : std::filesystem::path(opt.scene);
  try {
    plat::SceneLoader::loadFile(*world, scene);
  } catch (const plat::SceneLoadError& e) {
    plat::log::error(e.what());
    return 1;
  }
  if (replay) {
    try {
      plat::checkScriptClicks(*replay, *world);
    } catch (const plat::InputScriptError& e) {
      std::fprintf(stderr, "vandel-combat: %s\n", e.what());
      return 1;
    }
  }

  plat::InputRecorder recorder;
  plat::InputRecorder* rec = opt.recordPath.empty() ? nullptr : &recorder;
  int status = 0;
  if (display) {
    // Runs on the real clock until the window closes (or --frames). A replay
    // script stands in for the live devices; closing the window still ends
    // the run. Escape belongs to the game (pause), not to the loop.
    for (long long f = 0; (opt.frames < 0 || f < opt.frames) && !world->quitRequested(); ++f) {
      plat::InputFrame live;
      if (!display->pollEvents(live)) break;
      const double dt = display->frameTime();
      plat::runSessionFrame(*world, static_cast<int>(f), dt, replay.get(), rec, replay ? nullptr : &live);
      display->present();
      if (f == 0) {
        // Start-up time as a player feels it: from launch to the first picture.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        plat::log::info("first frame shown " + std::to_string(ms) + " ms after start");
      }
    }
    if (!opt.screenshotPath.empty() && !display->screenshot(opt.screenshotPath)) status = 1;
  } else {
    // Without --frames a headless replay stops after its last scripted frame.
    long long frames = opt.frames;
    // One frame past the last event; script frames stop short of the int
    // limit, so every frame index still fits an int.
    if (frames < 0 && replay) frames = static_cast<long long>(replay->lastFrame()) + 2;
    if (frames < 0) frames = 600;
    for (long long f = 0; f < frames && !world->quitRequested(); ++f)
      plat::runSessionFrame(*world, static_cast<int>(f), opt.dt, replay.get(), rec);
  }

  if (rec && !recorder.saveTo(opt.recordPath)) {
    plat::log::error("cannot write the input recording " + opt.recordPath);
    status = 1;
  }
  if (!opt.dumpStatePath.empty()) {
    std::ofstream out(opt.dumpStatePath);
    out << plat::dumpStateText(*world) << "\n";
    if (!out) {
      plat::log::error("cannot write the state dump " + opt.dumpStatePath);
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opt = app::parseOptions(args, error);
  if (!opt) {
    std::fprintf(stderr, "vandel-combat: %s\n\n%s", error.c_str(), app::usageText());
    return 2;
  }
  if (opt->help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }
  return run(*opt, started);
}
