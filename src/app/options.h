// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string scene;          // empty: the built-in Base 01 scene
  bool headless = false;
  bool fullscreen = false;
  std::string inputScript;    // replay
  std::string recordPath;
  long long frames = -1;      // stop after N frames; -1 runs until quit
  double dt = 1.0 / 60.0;     // headless frame time in seconds
  std::string logPath;
  std::string dumpStatePath;
  std::string screenshotPath;
  int width = 1280, height = 720;
  uint64_t seed = 1;
  std::string prefsPath;
  bool help = false;
};

// Parses argv; on a bad command line returns nullopt and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
