/*
 * Draws a frame by gathering it from the world, preparing the passes, then running them for the
 * planned cameras and the overlay. drawFrame fixes the order: shadows come first, then target
 * images are created so the UI layout can refer to them. That layout records which images are
 * shown and how large, which settles their size and feeds the camera plan. drawCamera runs the
 * passes for one camera into whatever target is bound. Targets are kept by name between frames.
 */
#include "gl/gl_backend.h"

#include "gl/camera_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/light.h"
#include "platform/render_world.h"

namespace plat::gl {

GlRenderBackend::GlRenderBackend(int width, int height, const std::filesystem::path& assetDir,
                                 const std::filesystem::path& fontFile)
    : images_(assetDir / "images"), ui_(fontFile, images_) {
  // The checks stop at the first failure, so the frame target is only made once the passes are
  // ready.
  ok_ = meshes_.ok() && sky_.ok() && effects_.ok() && ui_.ok() && frame_.ensure(width, height);
}

// Gives an empty texture for a name without a valid target; otherwise the target's colour image,
// marked as bottom-up.
ImageTexture GlRenderBackend::renderImage(std::string_view name) const {
  auto it = targets_.find(name);
  if (it == targets_.end() || !it->second.valid()) return {};
  return {it->second.colorTexture(),
          {static_cast<float>(it->second.width()), static_cast<float>(it->second.height())}, true};
}

void GlRenderBackend::drawFrame(RenderWorld& world) {
  if (!ok_) return;
  timer_.begin();
  const RenderFrame frame = world.gatherFrame();
  const int width = frame.screenWidth, height = frame.screenHeight;
  // A failed resize leaves before the counter at the end moves, so framesDrawn() counts finished
  // frames only.
  if (!frame_.ensure(width, height)) return;

  // Shadows follow the main camera (else the first that draws to the screen).
  const Camera* main = Camera::main(world.world());
  if (!main || !main->targetImage.empty()) {
    main = nullptr;
    for (const Camera* c : frame.cameras)
      if (c->targetImage.empty()) {
        main = c;
        break;
      }
  }
  // When every camera draws to an image, the first of them steers the shadow box and the choice of
  // lights.
  if (!main && !frame.cameras.empty()) main = frame.cameras.front();
  const View mainView = main ? View::of(*main, width, height) : View{};
  meshes_.prepare(frame, mainView);
  const Light* sun = frame.sun && frame.sun->isLit() ? frame.sun : nullptr;
  sky_.prepare(frame.sky, sun ? sun->direction() : Vec3::down(),
               sun ? sun->color * std::min(sun->intensity, 1.5f) : Color::black());
  timer_.mark("gather");
  meshes_.renderShadows(mainView);
  timer_.mark("shadow map");

  // Camera images first, so the UI shows this frame's picture. An image is
  // drawn with the screen's shape, at the size the UI shows it (at most
  // kMaxImageSide a side); a new image starts at that most.
  const float screenW = static_cast<float>(width), screenH = static_cast<float>(height);
  // On a 1920x1080 screen this is 512 / 1920, so an image is at most 512x288; a 400x300 screen
  // keeps scale 1.
  const float maxScale = std::min(1.0f, static_cast<float>(kMaxImageSide) / std::max(screenW, screenH));
  auto imageSize = [&](float scale, int& w, int& h) {
    // The small subtraction keeps a rounding error from turning 512.00001 into 513 pixels.
    w = std::max(1, static_cast<int>(std::ceil(screenW * scale - 1e-3f)));
    h = std::max(1, static_cast<int>(std::ceil(screenH * scale - 1e-3f)));
  };
  for (const Camera* c : frame.cameras) {
    if (c->targetImage.empty()) continue;
    RenderTarget& target = targets_[c->targetImage];
    if (target.valid()) continue;
    int w = 0, h = 0;
    imageSize(maxScale, w, h);
    target.ensure(w, h);
  }
  // World-space canvases are drawn by every camera, the overlay at the end.
  // Laying the UI out first tells which camera images it shows, and how big.
  shownImages_.clear();
  ui_.build(
      world.world(), width, height, pointer_ ? &*pointer_ : nullptr,
      [this](std::string_view name) { return renderImage(name); },
      [&](std::string_view name, Vec2 pixels) {
        // The larger ratio covers the shown area both ways: 192x216 pixels on a 1920x1080 screen
        // give max(0.1, 0.2), hence a 384x216 image. A negative width asks for the largest scale.
        const float scale = pixels.x < 0 ? maxScale
                                         : std::min(maxScale, std::max(pixels.x / screenW, pixels.y / screenH));
        auto it = std::find_if(shownImages_.begin(), shownImages_.end(),
                               [&](const ShownImage& s) { return s.name == name; });
        if (it == shownImages_.end()) shownImages_.push_back({std::string(name), scale});
        else it->scale = std::max(it->scale, scale);
      });
  timer_.mark("ui layout");
  for (const ShownImage& s : shownImages_) {
    auto it = targets_.find(s.name);
    // Looking up with find adds no empty target for a name that no camera draws to.
    if (it == targets_.end()) continue;
    int w = 0, h = 0;
    imageSize(s.scale, w, h);
    it->second.ensure(w, h);
  }
  const CameraPlan plan = planCameras(frame.cameras, [this](std::string_view name) {
    return std::any_of(shownImages_.begin(), shownImages_.end(), [&](const ShownImage& s) { return s.name == name; });
  });
  for (const Camera* c : plan.images) {
    RenderTarget& target = targets_[c->targetImage];
    if (!target.valid()) continue;
    target.bind();
    drawCamera(*c, frame, View::of(*c, target.width(), target.height()), world, false);
  }
  timer_.mark("camera images");

  // The image cameras bound their own targets, so the frame has to be bound again here.
  frame_.bind();
  if (plan.clearFrame) {
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* c : plan.screen) drawCamera(*c, frame, View::of(*c, width, height), world, true);

  ui_.drawOverlay();
  timer_.mark("ui overlay");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++frames_;
}

// Expects the target to be bound already. drawOpaque must run before drawTransparent with the same
// view, because it also fills the transparent list. The blended meshes write no depth, so the sky
// has to be in place before them.
void GlRenderBackend::drawCamera(const Camera& camera, const RenderFrame& frame, const View& view,
                                 RenderWorld& world, bool timed) {
  auto mark = [&](const char* pass) {
    if (timed) timer_.mark(pass);
  };
  // glClear leaves the depth buffer untouched while the depth mask is off.
  glDepthMask(GL_TRUE);
  const bool sky = camera.clearMode == CameraClear::Skybox && frame.sky;
  Color fog = camera.clearColor;
  switch (camera.clearMode) {
    case CameraClear::Skybox:
      if (sky) {
        // The sky goes in after the opaque meshes, into what they leave.
        glClear(GL_DEPTH_BUFFER_BIT);
        fog = sky_.horizonColor();
        break;
      }
      // Skybox mode without a sky in the frame is cleared like a solid colour.
      [[fallthrough]];
    case CameraClear::SolidColor:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      // The colours stay, so this camera is laid over what earlier ones drew.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
  mark("clear");
  meshes_.drawOpaque(view, fog);
  mark("opaque");
  if (sky) sky_.draw(view);
  mark("sky");
  ui_.drawWorld(view);
  mark("world ui");
  meshes_.drawTransparent(view, fog);
  mark("transparent");
  effects_.draw(view, frame, world.materials());
  mark("effects");
}

}  // namespace plat::gl
