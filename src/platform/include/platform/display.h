// The game's window: an SDL2 window with an OpenGL 3.3 core context, the GL
// drawing back end installed into the World's RenderWorld, live input from
// keyboard, mouse and touch, the sound device, and the real clock that the
// windowed session loop runs on.
//
// Headless runs never open one; the null back ends keep drawing nothing
// there, so tests and CI need no display. A Display must be destroyed before
// its World: it takes its back ends out of the World when it goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"

namespace plat {

class World;

struct DisplayOptions {
  int width = 1280;  // window size in pixels (ignored when full screen)
  int height = 720;
  bool fullscreen = false;
  // Wait for the screen's refresh when presenting (off for measurements).
  bool vsync = true;
  // Open the sound device; without one the game is silent.
  bool sound = true;
  std::string title = "Vandel Combat";
};

// One drawing pass of a frame and the milliseconds it took.
struct RenderPassTime {
  std::string name;
  double ms = 0;
};

class Display {
 public:
  // Opens the window and installs the drawing (and sound) back ends into
  // `world`, sized to the window. Returns null, after logging an error, when
  // no display or no suitable GL context can be had.
  static std::unique_ptr<Display> open(World& world, const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Moves the window system's events into `out` (appended, in arrival
  // order) and follows size changes. False once the window has been closed.
  bool pollEvents(InputFrame& out);

  // Shows the frame that the World drew last.
  void present();

  // Writes the last frame drawn as a PNG (RGB). False, with an error in the
  // log, when nothing was drawn yet or the file cannot be written.
  bool screenshot(const std::filesystem::path& path);

  // Real seconds since the previous call (1/60 at the first), for the
  // session loop's frame time.
  double frameTime();

  // Drawable size in pixels (the World's screen size).
  int width() const;
  int height() const;
  // Frames the GL back end has drawn.
  uint64_t framesDrawn() const;

  // For measurements: while on, each pass of a frame (and presenting) waits
  // for the GL to finish, so that passTimes() can say what each one cost;
  // the waits slow every frame down. Off at the start.
  void setPassTiming(bool on);
  // The passes of the last frame drawn and presented, in the order they ran
  // (empty while pass timing is off).
  std::vector<RenderPassTime> passTimes() const;

 private:
  struct Impl;
  explicit Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
