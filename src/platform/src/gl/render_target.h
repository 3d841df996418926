// An offscreen colour + depth framebuffer: the frame the screen cameras and
// the UI draw into (blitted to the window and read back for screenshots), and
// the images that cameras with a target image draw into.
#pragma once

#include <cstdint>
#include <vector>

#include "gl_util.h"

namespace plat::gl {

class RenderTarget {
 public:
  // Makes (or remakes, when the size changed) the attachments. False when the
  // framebuffer is incomplete (logged).
  bool ensure(int width, int height);
  void bind() const;
  GLuint framebuffer() const { return fbo_.get(); }
  GLuint colorTexture() const { return color_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return fbo_ && width_ > 0; }

  // The colour pixels, RGBA8, top row first (as image files store them).
  std::vector<std::uint8_t> readPixels() const;

 private:
  Framebuffer fbo_;
  Texture color_;
  Renderbuffer depth_;
  int width_ = 0, height_ = 0;
};

}  // namespace plat::gl
