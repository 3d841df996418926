#include "gl/camera_plan.h"

#include <algorithm>

#include "platform/camera.h"

namespace plat::gl {

namespace {

// Depth-only cameras draw over what is there; the other clear modes replace
// every pixel (the sky fills all that the meshes leave).
bool clearsPicture(const Camera& c) { return c.clearMode != CameraClear::DepthOnly; }

// The cameras of `all` that draw into `target`, from the last that clears it.
void keepVisible(const std::vector<const Camera*>& all, std::string_view target, std::vector<const Camera*>& out,
                 bool& cleared) {
  const size_t from = out.size();
  for (const Camera* c : all) {
    if (c->targetImage != target) continue;
    if (clearsPicture(*c)) {
      out.resize(from);
      cleared = true;
    }
    out.push_back(c);
  }
}

}  // namespace

CameraPlan planCameras(const std::vector<const Camera*>& cameras,
                       const std::function<bool(std::string_view)>& shown) {
  CameraPlan plan;
  std::vector<std::string_view> targets;
  for (const Camera* c : cameras)
    if (!c->targetImage.empty() && std::find(targets.begin(), targets.end(), c->targetImage) == targets.end())
      targets.push_back(c->targetImage);
  std::vector<const Camera*> kept;
  for (std::string_view target : targets) {
    if (!shown(target)) continue;
    bool cleared = false;
    keepVisible(cameras, target, kept, cleared);
  }
  // Back in drawing order across images.
  for (const Camera* c : cameras)
    if (std::find(kept.begin(), kept.end(), c) != kept.end()) plan.images.push_back(c);
  bool cleared = false;
  keepVisible(cameras, "", plan.screen, cleared);
  plan.clearFrame = !cleared;
  return plan;
}

}  // namespace plat::gl
