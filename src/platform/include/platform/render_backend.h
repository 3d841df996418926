// What a drawing back end receives, and the interface it implements.
//
// The RenderWorld decides what is visible; a back end only turns that into
// pixels. The null back end draws nothing, so the headless game (tests, CI)
// runs the very same scene logic as the windowed one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace plat {

class Camera;
class Light;
class Material;
class ParticleSystem;
class RenderWorld;
class Renderer;

// Everything one frame shows. Pointers are valid until the frame's
// end-of-frame removals; a back end must not keep them past drawFrame.
struct RenderFrame {
  // Active-and-enabled cameras, by ascending depth (creation order among equals).
  std::vector<const Camera*> cameras;
  // Active-and-enabled renderers (meshes, lines), in creation order.
  std::vector<const Renderer*> renderers;
  // Active-and-enabled lights, in creation order.
  std::vector<const Light*> lights;
  // Active-and-enabled particle systems that have live particles.
  std::vector<const ParticleSystem*> particleSystems;
  const Material* sky = nullptr;  // null: no sky, cameras clear to their colour
  const Light* sun = nullptr;
  Color ambient;
  int screenWidth = 0, screenHeight = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Called once per frame, in the drawing phase.
  virtual void drawFrame(RenderWorld& world) = 0;
};

// Draws nothing and gathers nothing; counts the frames it was asked to draw.
class NullRenderBackend : public RenderBackend {
 public:
  void drawFrame(RenderWorld&) override { ++frames_; }
  uint64_t framesDrawn() const { return frames_; }

 private:
  uint64_t frames_ = 0;
};

}  // namespace plat
