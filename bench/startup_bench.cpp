// Windowed start-up of the game as a player launches it: the milliseconds
// from main() to the first frame shown (the game's own log line) and the
// process's peak memory, each run a fresh process on the default scene.
// Every iteration first launches the bare window beside it (SDL, a GL
// context, one cleared frame), the part of start-up that is the machine's
// and not the game's, so a noisy machine shows in both and the ratio holds.
// The environment is passed on untouched, so the sound device is tried as a
// player's machine would try it. Skipped without a display.
//
// VC_STARTUP_GAME names another build of the game to launch instead (an
// older one, to compare before and after in one session).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Launch {
  bool ok = false;
  double firstFrameMs = 0;
  double peakMegabytes = 0;
};

// Runs `argv` with its output in `outputFile`; the first frame's time is read
// from `logFile` (which may be the output itself).
Launch launch(const std::vector<std::string>& argv, const std::string& outputFile, const std::string& logFile) {
  Launch result;
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (!std::freopen(outputFile.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
  std::ifstream in(logFile);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("first frame shown ([0-9]+) ms after start"))) return result;
  result.ok = true;
  result.firstFrameMs = std::stod(m[1].str());
  result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return result;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void WindowedStartUp(benchmark::State& state) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) {
    state.SkipWithError("no display to open a window on (run under xvfb-run)");
    return;
  }
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("vc_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(tmp);
  const std::string log = (tmp / "game.log").string(), out = (tmp / "out.txt").string();
  const std::string prefs = (tmp / "prefs.json").string();
  const char* other = std::getenv("VC_STARTUP_GAME");
  const std::string exe = other && *other ? other : VC_GAME_EXE;
  state.SetLabel(exe);
  std::vector<double> game, bare, ratio, peak, barePeak;
  for (auto _ : state) {
    const Launch b = launch({VC_BARE_WINDOW_EXE}, out, out);
    const Launch g = launch({exe, "--frames", "1", "--log", log, "--prefs", prefs}, out, log);
    if (!b.ok || !g.ok) {
      state.SkipWithError(b.ok ? "the game did not start or logged no first frame"
                               : "the bare window did not open");
      break;
    }
    state.SetIterationTime(g.firstFrameMs / 1000.0);
    game.push_back(g.firstFrameMs);
    bare.push_back(b.firstFrameMs);
    ratio.push_back(g.firstFrameMs / std::max(1.0, b.firstFrameMs));
    peak.push_back(g.peakMegabytes);
    barePeak.push_back(b.peakMegabytes);
  }
  std::filesystem::remove_all(tmp);
  state.counters["first_frame_ms"] = median(game);
  state.counters["bare_ms"] = median(bare);
  state.counters["ratio"] = median(ratio);
  state.counters["peak_MB"] = *std::max_element(peak.begin(), peak.end());
  state.counters["bare_peak_MB"] = *std::max_element(barePeak.begin(), barePeak.end());
}

}  // namespace

// Medians of the launches; the peak is the largest of them.
BENCHMARK(WindowedStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
