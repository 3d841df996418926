/*
 * Paints a gradient sky with a sun disc, its glow and drifting-free noise clouds behind the opaque
 * meshes. The constructor builds the program and the noise texture once; prepare() turns a
 * material and the sun into colours and angles, and draw() uploads those for one view. prepare()
 * therefore runs before the draws that should show its values, and several views can share one
 * call.
 */
#include "gl/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/matrix.hpp>

namespace plat::gl {

namespace {

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip space, so the corners beyond 1
// are clipped and the screen is filled without a vertex buffer.
const char* kSkyVertex = R"(
uniform mat4 uInverse;
uniform float uRotation;
out vec3 vDir;
out vec3 vCloudDir;
void main() {
  // One triangle that covers the screen, at the far plane: drawn after the
  // opaque meshes, it only fills what they left empty.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearPoint = uInverse * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverse * vec4(p, 1.0, 1.0);
  // Linear across the screen, so the corners' directions interpolate exactly.
  vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  float s = sin(uRotation), k = cos(uRotation);
  vCloudDir = vec3(k * vDir.x - s * vDir.z, vDir.y, s * vDir.x + k * vDir.z);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is complete at up = -1/6. Both noise weights sum to 1, so n
// stays within 0..1: a cover of 0.35 fades clouds in from 0.65 to 0.9, and a cover of 0 starts at
// 1 and shows none. The 0.08 added to up keeps the cloud coordinates bounded near the horizon,
// where the second smoothstep also fades the layer out.
const char* kSkyFragment = R"(
precision highp float;
in vec3 vDir;
in vec3 vCloudDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunEdge;
uniform float uCloudCover;
uniform sampler2D uNoise;
out vec4 fragColor;

void main() {
  float len = length(vDir);
  vec3 dir = vDir / len;
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up)) : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));

  float sunCos = dot(dir, uToSun);
  c += uSunColor * smoothstep(uSunEdge - 0.0025, uSunEdge, sunCos);
  float glow = max(sunCos, 0.0);
  glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow;  // ^64
  c += uSunColor * 0.25 * glow;

  if (up > 0.01) {
    // Clouds on a flat layer overhead, turned with the sky.
    vec2 p = vCloudDir.xz / (len * (up + 0.08));
    float n = texture(uNoise, p * 0.05).r * 0.65 + texture(uNoise, p * 0.14 + 0.37).g * 0.35;
    float cloud = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.25, n) * smoothstep(0.01, 0.2, up);
    c = mix(c, mix(uHorizon, vec3(1.0), 0.6) * (0.85 + 0.15 * up), cloud * 0.8);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Side of the cloud noise image; filtered, its random texels make smooth value noise.
constexpr int kNoiseSize = 64;

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

SkyPass::SkyPass() {
  program_.reset(buildProgram("sky", kSkyVertex, kSkyFragment));
  // Holds no attributes, as the shader works from gl_VertexID, but a core profile still refuses to
  // draw without a bound vertex array.
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  vao_.reset(vao);
  // Fixed-seed noise, so every run shows the same clouds.
  std::vector<unsigned char> noise(kNoiseSize * kNoiseSize * 2);
  // The xorshift state must start nonzero, because zero would only ever produce zero.
  std::uint32_t state = 0x9e3779b9u;
  for (unsigned char& n : noise) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    n = static_cast<unsigned char>(state >> 24);
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  noise_.reset(tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kNoiseSize, kNoiseSize, 0, GL_RG, GL_UNSIGNED_BYTE, noise.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Cloud coordinates run far outside 0..1, so the noise has to tile.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (!program_) return;
  const GLuint p = program_.get();
  uInverse_ = glGetUniformLocation(p, "uInverse");
  uZenith_ = glGetUniformLocation(p, "uZenith");
  uHorizon_ = glGetUniformLocation(p, "uHorizon");
  uGround_ = glGetUniformLocation(p, "uGround");
  uToSun_ = glGetUniformLocation(p, "uToSun");
  uSunColor_ = glGetUniformLocation(p, "uSunColor");
  uSunEdge_ = glGetUniformLocation(p, "uSunEdge");
  uNoise_ = glGetUniformLocation(p, "uNoise");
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
  // Derived from the zenith before exposure is applied, so that the scaling below reaches each
  // colour once. The default red of 0.30 gives a horizon red of 0.685.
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
  // Only where no opaque mesh was drawn: the depth there is still the cleared far plane.
  glEnable(GL_DEPTH_TEST);
  // The triangle's depth equals the cleared far plane exactly, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The triangle winds counter-clockwise, a back face under the clockwise front faces the meshes
  // use.
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uInverse_, 1, GL_FALSE, &inverse[0][0]);
  const Vec3 z = rgb(zenith_), h = rgb(horizon_), g = rgb(ground_), s = rgb(sunColor_);
  glUniform3f(uZenith_, z.x, z.y, z.z);
  glUniform3f(uHorizon_, h.x, h.y, h.z);
  glUniform3f(uGround_, g.x, g.y, g.z);
  glUniform3f(uToSun_, toSun_.x, toSun_.y, toSun_.z);
  glUniform3f(uSunColor_, s.x, s.y, s.z);
  // The size is the disc's full angle in radians, hence the half: 0.04 gives cos(0.02), about
  // 0.9998. The shader compares cosines, so a smaller value means a larger disc.
  glUniform1f(uSunEdge_, std::cos(sunSize_ * 0.5f));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, noise_.get());
  glUniform1i(uNoise_, 0);
  glUniform1f(uCloudCover_, cloudCover_);
  glUniform1f(uRotation_, rotation_);
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // The depth mask also governs glClear, so leaving it off would stop a later depth clear from
  // working.
  glDepthMask(GL_TRUE);
}

}  // namespace plat::gl
