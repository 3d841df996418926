#include "gl/sky_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace plat::gl {

namespace {

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverse;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uCloudCover;
uniform float uRotation;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), u.x), u.y);
}

void main() {
  vec4 nearPoint = uInverse * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverse * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);

  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55))
                     : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));

  float sunCos = dot(dir, uToSun);
  float edge = cos(uSunSize * 0.5);
  c += uSunColor * smoothstep(edge - 0.0025, edge, sunCos);
  c += uSunColor * 0.25 * pow(max(sunCos, 0.0), 64.0);

  if (up > 0.01) {
    // Clouds on a flat layer overhead, turned with the sky.
    float s = sin(uRotation), k = cos(uRotation);
    vec2 p = dir.xz / (up + 0.08);
    p = vec2(k * p.x - s * p.y, s * p.x + k * p.y) * 1.6;
    float n = noise(p) * 0.6 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.1 + 3.7) * 0.1;
    float cloud = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.25, n);
    cloud *= smoothstep(0.01, 0.2, up);
    c = mix(c, mix(uHorizon, vec3(1.0), 0.6) * (0.85 + 0.15 * up), cloud * 0.8);
  }
  fragColor = vec4(c, 1.0);
}
)";

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

SkyPass::SkyPass() {
  program_.reset(buildProgram("sky", kSkyVertex, kSkyFragment));
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  vao_.reset(vao);
  if (!program_) return;
  const GLuint p = program_.get();
  uInverse_ = glGetUniformLocation(p, "uInverse");
  uZenith_ = glGetUniformLocation(p, "uZenith");
  uHorizon_ = glGetUniformLocation(p, "uHorizon");
  uGround_ = glGetUniformLocation(p, "uGround");
  uToSun_ = glGetUniformLocation(p, "uToSun");
  uSunColor_ = glGetUniformLocation(p, "uSunColor");
  uSunSize_ = glGetUniformLocation(p, "uSunSize");
  uCloudCover_ = glGetUniformLocation(p, "uCloudCover");
  uRotation_ = glGetUniformLocation(p, "uRotation");
}

void SkyPass::prepare(const Material* sky, Vec3 sunDirection, Color sunColor) {
  const Color defaultZenith{0.30f, 0.50f, 0.85f, 1};
  Color zenith = defaultZenith;
  float exposure = 1;
  if (sky) {
    if (auto c = sky->findColor("_SkyTint")) zenith = *c;
    else if (auto m = sky->findColor(Material::kMainColor)) zenith = *m;
    exposure = std::max(0.0f, sky->getFloat("_Exposure", 1));
  }
  horizon_ = sky && sky->hasColor("_HorizonColor") ? sky->getColor("_HorizonColor") : lerp(zenith, Color::white(), 0.55f);
  ground_ = sky && sky->hasColor("_GroundColor") ? sky->getColor("_GroundColor") : Color(0.36f, 0.34f, 0.31f);
  zenith_ = zenith * exposure;
  horizon_ = horizon_ * exposure;
  ground_ = ground_ * exposure;
  sunSize_ = std::clamp(sky ? sky->getFloat("_SunSize", 0.04f) : 0.04f, 0.0f, 1.0f);
  cloudCover_ = std::clamp(sky ? sky->getFloat("_CloudCover", 0.35f) : 0.35f, 0.0f, 1.0f);
  rotation_ = (sky ? sky->getFloat("_Rotation", 0) : 0) * kDegToRad;
  toSun_ = (-sunDirection).normalised();
  sunColor_ = sunColor;
}

void SkyPass::draw(const View& view) {
  if (!ok()) return;
  // Rotation only: the sky is infinitely far.
  const glm::mat4 inverse = glm::inverse(view.projection * viewMatrix(Vec3::zero(), view.rotation));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uInverse_, 1, GL_FALSE, &inverse[0][0]);
  const Vec3 z = rgb(zenith_), h = rgb(horizon_), g = rgb(ground_), s = rgb(sunColor_);
  glUniform3f(uZenith_, z.x, z.y, z.z);
  glUniform3f(uHorizon_, h.x, h.y, h.z);
  glUniform3f(uGround_, g.x, g.y, g.z);
  glUniform3f(uToSun_, toSun_.x, toSun_.y, toSun_.z);
  glUniform3f(uSunColor_, s.x, s.y, s.z);
  glUniform1f(uSunSize_, sunSize_);
  glUniform1f(uCloudCover_, cloudCover_);
  glUniform1f(uRotation_, rotation_);
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace plat::gl
