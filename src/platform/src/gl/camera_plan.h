// Which of a frame's cameras are worth drawing. Every camera covers its whole
// target, so one that clears its picture (to the sky or to a colour) hides
// everything that cameras before it drew there: those are not drawn at all.
// A camera drawing into a render image that nothing on screen shows this
// frame is not drawn either (its image keeps its last picture until it is
// shown again, and is redrawn in the frame it is).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace plat {
class Camera;
}

namespace plat::gl {

struct CameraPlan {
  // Cameras with a target image that is shown, in drawing order.
  std::vector<const Camera*> images;
  // Screen cameras, in drawing order.
  std::vector<const Camera*> screen;
  // No screen camera clears the whole picture: the frame starts black.
  bool clearFrame = true;
};

// `cameras` in drawing order (ascending depth); `shown` says whether the UI
// shows the render image of that name in this frame.
CameraPlan planCameras(const std::vector<const Camera*>& cameras,
                       const std::function<bool(std::string_view)>& shown);

}  // namespace plat::gl
