#include "gl/effects_pass.h"

#include <cstddef>

#include "platform/line_renderer.h"
#include "platform/material.h"
#include "platform/particles.h"
#include "platform/scene_object.h"

namespace plat::gl {

namespace {

const char* kEffectsVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aDisc;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vDisc;
void main() {
  vColor = aColor;
  vDisc = aDisc;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kEffectsFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vDisc;
out vec4 fragColor;
void main() {
  // Particles fade out toward their rim; lines carry (0, 0) and stay solid.
  float r = length(vDisc);
  float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
  if (alpha <= 0.003) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

Color tinted(Color c, Color tint, Color glow) {
  return {c.r * tint.r + glow.r, c.g * tint.g + glow.g, c.b * tint.b + glow.b, c.a * tint.a};
}

// The material's tint and glow for effects that name one.
void lookOf(const Material* m, Color& tint, Color& glow) {
  tint = m ? m->color() : Color::white();
  glow = m ? m->getColor("_EmissionColor", Color::clear()) + m->getColor("_EmissiveColor", Color::clear())
           : Color::clear();
}

}  // namespace

EffectsPass::EffectsPass() {
  program_.reset(buildProgram("effects", kEffectsVertex, kEffectsFragment));
  if (!program_) return;
  uViewProjection_ = glGetUniformLocation(program_.get(), "uViewProjection");
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  vao_.reset(id);
  glBindVertexArray(id);
  glGenBuffers(1, &id);
  vbo_.reset(id);
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glBindVertexArray(0);
}

void EffectsPass::appendLine(std::vector<Vertex>& out, const LineRenderer& line, Color tint, Color glow, Vec3 eye) {
  const std::vector<Vec3>& p = line.positions;
  const size_t n = p.size();
  if (n < 2) return;
  const bool loop = line.loop && n > 2;
  const size_t segments = loop ? n : n - 1;
  // Each point's offset to the ribbon's edges: across the strip, square to the view.
  std::vector<Vec3> side(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 prev = (i > 0) ? p[i - 1] : (loop ? p[n - 1] : p[i]);
    const Vec3 next = (i + 1 < n) ? p[i + 1] : (loop ? p[0] : p[i]);
    Vec3 tangent = (next - prev).normalised();
    Vec3 across = cross(tangent, (eye - p[i]).normalised()).normalised();
    if (across.sqrLength() == 0) across = cross(tangent, Vec3::up()).normalised();
    if (across.sqrLength() == 0) across = Vec3::right();
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    side[i] = across * (line.widthAt(t) * 0.5f);
  }
  for (size_t s = 0; s < segments; ++s) {
    const size_t a = s, b = (s + 1) % n;
    const float ta = static_cast<float>(a) / static_cast<float>(n - 1);
    // The closing segment of a loop runs back to the start colour.
    const float tb = (loop && b == 0) ? 0.0f : static_cast<float>(b) / static_cast<float>(n - 1);
    const Color ca = tinted(line.colorAt(ta), tint, glow), cb = tinted(line.colorAt(tb), tint, glow);
    const Vertex a0{p[a] - side[a], ca}, a1{p[a] + side[a], ca};
    const Vertex b0{p[b] - side[b], cb}, b1{p[b] + side[b], cb};
    out.insert(out.end(), {a0, a1, b1, a0, b1, b0});
  }
}

void EffectsPass::appendBillboard(std::vector<Vertex>& out, Vec3 centre, float size, Color color, Vec3 right, Vec3 up) {
  const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  const Vertex v0{centre - r - u, color, -1, -1}, v1{centre + r - u, color, 1, -1};
  const Vertex v2{centre + r + u, color, 1, 1}, v3{centre - r + u, color, -1, 1};
  out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

void EffectsPass::draw(const View& view, const RenderFrame& frame, const MaterialLibrary& materials) {
  if (!ok()) return;
  vertices_.clear();
  Color tint, glow;
  for (const Renderer* r : frame.renderers) {
    const auto* line = dynamic_cast<const LineRenderer*>(r);
    if (!line) continue;
    lookOf(line->sharedMaterial(), tint, glow);
    if (line->hasPropertyBlock()) {
      tint = line->effectiveColor(Material::kMainColor, tint);
      glow = line->effectiveColor("_EmissionColor", glow);
    }
    appendLine(vertices_, *line, tint, glow, view.position);
  }
  const Vec3 right = view.right(), up = view.up();
  for (const ParticleSystem* ps : frame.particleSystems) {
    lookOf(ps->material.empty() ? nullptr : materials.find(ps->material), tint, glow);
    for (const ParticleSystem::Particle& part : ps->particles())
      appendBillboard(vertices_, part.position, part.size, tinted(part.color, tint, glow), right, up);
  }
  if (vertices_.empty()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace plat::gl
