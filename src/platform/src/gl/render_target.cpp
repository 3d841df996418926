/*
 * Keeps a colour texture and a depth-stencil renderbuffer behind one framebuffer, sized on demand
 * and read back to memory. ensure() comes before bind() and readPixels(), which rely on the size
 * and framebuffer it stored. It leaves framebuffer 0 bound whenever it rebuilds, so drawing needs
 * a bind() afterwards.
 */
#include "gl/render_target.h"

#include <cstring>

#include "platform/log.h"

namespace plat::gl {

bool RenderTarget::ensure(int width, int height) {
  // A failed attempt drops the framebuffer, so the same size is tried again on the next call
  // instead of being taken as ready.
  if (fbo_ && width == width_ && height == height_) return true;
  width_ = width;
  height_ = height;
  // A new size keeps the GL names: whoever holds the colour texture (a draw
  // list of the UI) still shows this target.
  GLuint id = color_.get();
  if (!id) {
    glGenTextures(1, &id);
    color_.reset(id);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists; the default minifying filter expects mipmaps and would leave the texture
  // incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  id = depth_.get();
  if (!id) {
    glGenRenderbuffers(1, &id);
    depth_.reset(id);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);

  if (!fbo_) {
    glGenFramebuffers(1, &id);
    fbo_.reset(id);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::error("an offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
               " is incomplete (status " + std::to_string(status) + ")");
    fbo_.reset();
    return false;
  }
  return true;
}

void RenderTarget::bind() const {
  // The viewport is context state, not part of the framebuffer, so it would otherwise keep the
  // last target's size.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (!valid()) return {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up.
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from both ends towards the middle: of 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 is already in place.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<size_t>(y) * stride;
    std::uint8_t* b = pixels.data() + static_cast<size_t>(height_ - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  return pixels;
}

}  // namespace plat::gl
