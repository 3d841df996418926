/*
 * Totals wall-clock milliseconds per pass name, each mark() closing the interval the previous one
 * opened; begin() runs first in a frame to clear the totals.
 */
#include "gl/pass_timer.h"

#include <epoxy/gl.h>

namespace plat::gl {

void PassTimer::begin() {
  times_.clear();
  if (!enabled_) return;
  glFinish();
  last_ = std::chrono::steady_clock::now();
}

void PassTimer::mark(const char* name) {
  if (!enabled_) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
  for (RenderPassTime& t : times_)
    if (t.name == name) {
      t.ms += ms;
      return;
    }
  times_.push_back({name, ms});
}

}  // namespace plat::gl
