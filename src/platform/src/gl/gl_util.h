// Small OpenGL helpers shared by the drawing passes: shader programs, the
// GLSL header, owned GL objects and the matrices of our left-handed world.
//
// Every shader of the game is written in the common subset of GLSL 3.30 core
// and GLSL ES 3.00: explicit precision in fragment shaders, `in`/`out`, no
// geometry shaders, no doubles. Building with VC_GLES swaps the version line
// (and the context profile in display.cpp) for OpenGL ES 3.0.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>

#include <glm/mat4x4.hpp>

#include "platform/math.h"

namespace plat::gl {

#ifdef VC_GLES
inline constexpr const char* kShaderVersion = "#version 300 es\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

// A linked program, or 0 when compiling or linking failed (logged as an
// error naming `label`). Vertex attributes are bound by layout qualifiers in
// the sources; the version line is prepended here.
GLuint buildProgram(std::string_view label, std::string_view vertexSource, std::string_view fragmentSource);

// Owns one GL object name and deletes it with the matching call.
template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint id) : id_(id) {}
  Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ~Handle() { reset(); }
  void reset(GLuint id = 0) {
    if (id_) Delete(id_);
    id_ = id;
  }
  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
};

void deleteProgram(GLuint id);
void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);

using Program = Handle<deleteProgram>;
using Buffer = Handle<deleteBuffer>;
using VertexArray = Handle<deleteVertexArray>;
using Texture = Handle<deleteTexture>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;

// --- matrices ------------------------------------------------------------------
// Column vectors, as GL takes them. View space is the camera's own frame
// (x right, y up, z forward); clip w is the distance in front of the camera.
glm::mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale);
glm::mat4 viewMatrix(Vec3 position, Quat rotation);
glm::mat4 perspective(float verticalFovDeg, float aspect, float nearClip, float farClip);
// Half-width and half-height in metres; depth from nearClip to farClip.
glm::mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);

}  // namespace plat::gl
