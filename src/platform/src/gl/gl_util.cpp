/*
 * Builds shader programs, deletes GL objects and computes the matrices that the passes send to
 * their shaders. buildProgram runs compile for both stages and links the result, giving 0 after
 * logging any failure. The matrix functions share one convention, in which view z grows away from
 * the camera, so they must be changed together.
 */
#include "gl/gl_util.h"

#include <string>
#include <vector>

#include "platform/log.h"

namespace plat::gl {

namespace {

// The version line goes in front because GLSL wants it before any other code; bodies must
// therefore not carry their own. A failed shader is deleted here, so a result of 0 leaves nothing
// to free.
GLuint compile(std::string_view label, GLenum stage, std::string_view body) {
  const std::string source = std::string(kShaderVersion) + std::string(body);
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, length, nullptr, info.data());
    log::error(std::string("shader '") + std::string(label) + "' (" +
               (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + info.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint buildProgram(std::string_view label, std::string_view vertexSource, std::string_view fragmentSource) {
  GLuint vs = compile(label, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this check, so one run reports the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(p, length, nullptr, info.data());
    log::error(std::string("shader '") + std::string(label) + "' does not link: " + info.data());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Handle takes its delete function as a template argument, so each needs a plain function with
// this one signature.
void deleteProgram(GLuint id) { glDeleteProgram(id); }
void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

// Scale is applied first, then rotation, then translation: with scale 2 on x, no rotation and
// position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 modelMatrix(Vec3 p, Quat q, Vec3 s) {
  // Columns are the rotated, scaled basis vectors, then the translation.
  const Vec3 x = q * Vec3(s.x, 0, 0);
  const Vec3 y = q * Vec3(0, s.y, 0);
  const Vec3 z = q * Vec3(0, 0, s.z);
  glm::mat4 m(1.0f);
  m[0] = {x.x, x.y, x.z, 0};
  m[1] = {y.x, y.y, y.z, 0};
  m[2] = {z.x, z.y, z.z, 0};
  m[3] = {p.x, p.y, p.z, 1};
  return m;
}

glm::mat4 viewMatrix(Vec3 p, Quat q) {
  // The inverse of the camera's rigid pose: transpose the rotation.
  const Vec3 x = q * Vec3::right();
  const Vec3 y = q * Vec3::up();
  const Vec3 z = q * Vec3::forward();
  glm::mat4 v(1.0f);
  v[0] = {x.x, y.x, z.x, 0};
  v[1] = {x.y, y.y, z.y, 0};
  v[2] = {x.z, y.z, z.z, 0};
  // Moves the camera to the origin along its own axes: an unrotated camera at z = -10 sees the
  // world origin at view z = 10.
  v[3] = {-dot(x, p), -dot(y, p), -dot(z, p), 1};
  return v;
}

glm::mat4 perspective(float fovDeg, float aspect, float n, float f) {
  // Left-handed: view z grows into the screen, so clip w = z and depth runs
  // -1 at the near plane to +1 at the far plane.
  const float t = 1.0f / std::tan(fovDeg * 0.5f * kDegToRad);
  glm::mat4 m(0.0f);
  m[0][0] = t / aspect;
  m[1][1] = t;
  // With n = 1 and f = 3 this is 2 and the offset below is -3: z = 1 gives -1 / 1 = -1, and z = 3
  // gives 3 / 3 = 1. The planes must differ.
  m[2][2] = (f + n) / (f - n);
  m[2][3] = 1;
  m[3][2] = -2 * f * n / (f - n);
  return m;
}

// Clip w stays 1 because m[2][3] is 0, which is also how the mesh pass recognises this projection.
glm::mat4 orthographic(float hw, float hh, float n, float f) {
  glm::mat4 m(1.0f);
  m[0][0] = 1 / hw;
  m[1][1] = 1 / hh;
  m[2][2] = 2 / (f - n);
  m[3][2] = -(f + n) / (f - n);
  return m;
}

}  // namespace plat::gl
