// vandel-combat: loads a scene and runs the game loop.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "options.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_file.h"

namespace {

int run(const app::Options& opt) {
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

  if (!opt.headless) {
    std::fprintf(stderr, "vandel-combat: this build has no window yet; run with --headless\n");
    return 1;
  }

  plat::EngineConfig config;
  config.screenWidth = opt.width;
  config.screenHeight = opt.height;
  config.seed = opt.seed;
  config.headless = opt.headless;
  auto world = plat::createWorld(config);

  plat::PreferenceStore prefs(opt.prefsPath.empty() ? plat::PreferenceStore::defaultPath()
                                                    : std::filesystem::path(opt.prefsPath));
  world->setPreferences(&prefs);

  std::filesystem::path scene = opt.scene.empty() ? plat::defaultScenePath() : std::filesystem::path(opt.scene);
  try {
    plat::SceneLoader::loadFile(*world, scene);
  } catch (const plat::SceneLoadError& e) {
    plat::log::error(e.what());
    return 1;
  }

  plat::InputRecorder recorder;
  plat::InputRecorder* rec = opt.recordPath.empty() ? nullptr : &recorder;
  // Without --frames a headless replay stops after its last scripted frame.
  long long frames = opt.frames;
  if (frames < 0 && replay) frames = replay->lastFrame() + 2;
  if (frames < 0) frames = 600;
  for (long long f = 0; f < frames && !world->quitRequested(); ++f)
    plat::runSessionFrame(*world, static_cast<int>(f), opt.dt, replay.get(), rec);

  int status = 0;
  if (rec && !recorder.saveTo(opt.recordPath)) {
    plat::log::error("cannot write the input recording " + opt.recordPath);
    status = 1;
  }
  if (!opt.dumpStatePath.empty()) {
    std::ofstream out(opt.dumpStatePath);
    out << plat::dumpState(*world).dump(2) << "\n";
    if (!out) {
      plat::log::error("cannot write the state dump " + opt.dumpStatePath);
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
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
  return run(*opt);
}
