// Unlit, blended effects drawn after the meshes: line strips as ribbons that
// turn their face to the camera, and particles as camera-facing soft discs.
//
// A line's colour runs from startColor to endColor along its points and its
// width from startWidth to endWidth; its material's "_Color" tints it and
// "_EmissionColor" brightens it. A particle's colour is its own colour
// tinted by its system's material.
#pragma once

#include <vector>

#include "effects_geometry.h"
#include "gl_util.h"
#include "view.h"
#include "platform/render_backend.h"

namespace plat {
class MaterialLibrary;
}

namespace plat::gl {

class EffectsPass {
 public:
  EffectsPass();
  bool ok() const { return static_cast<bool>(program_); }

  // Builds and draws this view's effects into the bound target (depth-tested
  // against what is there, without writing depth).
  void draw(const View& view, const RenderFrame& frame, const MaterialLibrary& materials);

 private:
  Program program_;
  VertexArray vao_;
  Buffer vbo_;
  GLint uViewProjection_ = -1;
  std::vector<EffectVertex> vertices_;
};

}  // namespace plat::gl
