/*
 * Collects a view's lines and particles into one vertex list and draws it with a single blended
 * call. The constructor builds the shader and the vertex layout; if the shader fails, ok() is
 * false and draw() returns at once. Lines enter the list before particles, and blending follows
 * that order.
 */
#include "gl/effects_pass.h"

#include <cstddef>

#include "platform/line_renderer.h"
#include "platform/material.h"
#include "platform/particles.h"
#include "platform/scene_object.h"

namespace plat::gl {

namespace {

// The locations must match the attribute numbers set in the constructor. Positions arrive in world
// space, so no model matrix is applied.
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

// Alpha is full up to a radius of 0.45, half at 0.725 and zero from 1 on, so a square's corners,
// at about 1.41, are discarded.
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

// The material's tint and glow for effects that name one.
void lookOf(const Material* m, Color& tint, Color& glow) {
  // Without a material, white and clear leave the effect's own colour unchanged. The two emission
  // properties are added, so either one is enough to make it glow.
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
  // Must come before the attribute pointers, which record the buffer bound at the time of the
  // call.
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  // Two floats starting at u take in v, which follows it in EffectVertex.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<const void*>(offsetof(EffectVertex, u)));
  glBindVertexArray(0);
}

void EffectsPass::draw(const View& view, const RenderFrame& frame, const MaterialLibrary& materials) {
  if (!ok()) return;
  // Clearing keeps the vector's memory for the next view.
  vertices_.clear();
  Color tint, glow;
  for (const Renderer* r : frame.renderers) {
    const auto* line = dynamic_cast<const LineRenderer*>(r);
    if (!line) continue;
    lookOf(line->sharedMaterial(), tint, glow);
    if (line->hasPropertyBlock()) {
      // The renderer's own properties win over the material's, whose values serve as defaults.
      tint = line->effectiveColor(Material::kMainColor, tint);
      glow = line->effectiveColor("_EmissionColor", glow);
    }
    appendLineRibbon(vertices_, *line, tint, glow, view.position);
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
  // Meshes still hide effects, but effects leave no depth that would hide one another.
  glDepthMask(GL_FALSE);
  // A ribbon's winding changes with the line's direction and the eye, so both faces are drawn.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(EffectVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes must be on again for later drawing and for depth clears, which obey this mask
  // too.
  glDepthMask(GL_TRUE);
}

}  // namespace plat::gl
