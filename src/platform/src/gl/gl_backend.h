// The OpenGL drawing back end of a windowed World.
//
// One frame: the sun's shadow map, then the cameras worth drawing (see
// camera_plan.h) in ascending depth — those with a target image into that
// image, the others into the frame — each clearing as its clear mode says
// (sky, solid colour or depth only) and drawing the lit meshes, the blended
// meshes and the effects; last the UI over the frame. The frame is an
// offscreen image, so it stays readable (screenshots) after the window's
// buffers have been swapped.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "effects_pass.h"
#include "image_cache.h"
#include "mesh_pass.h"
#include "pass_timer.h"
#include "render_target.h"
#include "sky_pass.h"
#include "ui_pass.h"
#include "platform/render_backend.h"

namespace plat::gl {

class GlRenderBackend final : public RenderBackend {
 public:
  // Needs a current GL context. `assetDir` holds images/ (sprites).
  GlRenderBackend(int width, int height, const std::filesystem::path& assetDir,
                  const std::filesystem::path& fontFile);
  // Every program, mesh and target could be made.
  bool ok() const { return ok_; }

  void drawFrame(RenderWorld& world) override;

  // The pointer over the window (screen pixels, bottom-left origin), or none.
  void setPointer(std::optional<Vec2> p) { pointer_ = p; }
  // The last frame drawn (empty before the first).
  const RenderTarget& frame() const { return frame_; }
  uint64_t framesDrawn() const { return frames_; }
  int drawCalls() const { return meshes_.drawCalls(); }
  // Per-pass timing of the frames drawn (off unless a measurement asks).
  PassTimer& passTimer() { return timer_; }

  // Largest side of a camera's target image, in pixels.
  static constexpr int kMaxImageSide = 512;

 private:
  // `timed`: each of its passes is marked on the pass timer (screen cameras);
  // otherwise the caller marks the camera as a whole.
  void drawCamera(const Camera& camera, const RenderFrame& frame, const View& view, RenderWorld& world,
                  bool timed);
  ImageTexture renderImage(std::string_view name) const;

  MeshPass meshes_;
  SkyPass sky_;
  EffectsPass effects_;
  ImageCache images_;
  UiPass ui_;
  RenderTarget frame_;
  std::map<std::string, RenderTarget, std::less<>> targets_;
  std::optional<Vec2> pointer_;
  // Camera images the UI shows this frame, and the largest share of the
  // screen's size that it shows each at.
  struct ShownImage {
    std::string name;
    float scale;
  };
  std::vector<ShownImage> shownImages_;
  PassTimer timer_;
  uint64_t frames_ = 0;
  bool ok_ = false;
};

}  // namespace plat::gl
