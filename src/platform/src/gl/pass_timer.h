// Wall-clock time of each drawing pass, for measurements. While it is on,
// every mark waits for the GL to finish the work queued so far, so a pass's
// time is the time the driver took to carry it out (under a software
// renderer: the pixel work itself). That wait slows the frame down, so it is
// off unless a benchmark asks for it; off, a mark costs nothing.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/display.h"

namespace plat::gl {

class PassTimer {
 public:
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // Starts a frame's timing (drops the previous frame's).
  void begin();
  // Ends the pass that ran since the previous mark (or begin), adding its time
  // to `name`'s total for this frame: a pass that runs once per camera sums.
  void mark(const char* name);
  // This frame's passes in the order they first ran, milliseconds each.
  const std::vector<RenderPassTime>& times() const { return times_; }

 private:
  bool enabled_ = false;
  std::chrono::steady_clock::time_point last_{};
  std::vector<RenderPassTime> times_;
};

}  // namespace plat::gl
