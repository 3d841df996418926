/*
 * Draws the world's primitive meshes with sun, shadows, local lights and fog. Once a frame,
 * prepare turns the renderers into items and gives each a bit mask of the lights that reach it;
 * renderShadows then fills the depth map seen from the sun. For each camera, drawOpaque culls the
 * items and splits them into two sorted lists, and drawTransparent must follow with the same view
 * to draw the second. The lists hold pointers into the items, so they are only good until the next
 * prepare.
 */
#include "gl/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/matrix.hpp>

#include "gl/meshes.h"
#include "platform/light.h"
#include "platform/renderer.h"
#include "platform/scene_object.h"

namespace plat::gl {

namespace {

// Attribute locations 0 and 1 must agree with the vertex layout set up in the constructor.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
// Both lit programs draw a ground plane at the very same depths (see drawItems).
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  // A small push along the normal keeps lit faces from shadowing themselves.
  vShadow = uShadowMatrix * vec4(world.xyz + vNormal * 0.08, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// The w of uLightColorType is 1 for a point light, 2 for a spot and 3 for a directional one, as
// pickLights writes it, so the shader compares against 1.5 and 2.5. Falloff is squared: at 5 m
// from a light with range 10 it is 0.5 * 0.5 = 0.25. A spot fades in from its edge over the first
// quarter of the cosine range up to 1.
const char* kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadowMode;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowSpread;
uniform vec3 uCameraPosition;
// Compiled twice: with LOCAL_LIGHTS 0 for meshes that no further light
// reaches (the software renderer pays for a loop even when it runs no
// turn), and 1 for the rest.
uniform int uLightCount;
uniform vec4 uLightPositionRange[8];
uniform vec4 uLightColorType[8];
uniform vec4 uLightDirectionCos[8];
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

float sunShadow() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Each tap already blends the four nearest depth tests; soft shadows
  // spread four taps around the point for a wider penumbra.
  if (uShadowMode == 1) return texture(uShadowMap, p);
  vec3 dx = vec3(uShadowSpread.x, 0.0, 0.0);
  vec3 dy = vec3(0.0, uShadowSpread.y, 0.0);
  return 0.25 * (texture(uShadowMap, p - dx - dy) + texture(uShadowMap, p + dx - dy) +
                 texture(uShadowMap, p - dx + dy) + texture(uShadowMap, p + dx + dy));
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float shininess = mix(8.0, 96.0, uGloss);
  // Sky light from above, a little less from below.
  vec3 diffuse = uAmbient * (0.75 + 0.25 * n.y);
  vec3 specular = vec3(0.0);

  vec3 toSun = -uSunDirection;
  float sunLambert = dot(n, toSun);
  if (sunLambert > 0.0) {
    float shadow = uShadowMode == 0 ? 1.0 : sunShadow();
    diffuse += uSunColor * sunLambert * shadow;
    specular += uSunColor * pow(max(dot(n, normalize(toSun + toEye)), 0.0), shininess) * shadow;
  }

#if LOCAL_LIGHTS
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float falloff = 1.0;
    if (uLightColorType[i].w > 2.5) {  // a further directional light
      toLight = -uLightDirectionCos[i].xyz;
    } else {
      toLight = uLightPositionRange[i].xyz - vWorld;
      float distance = length(toLight);
      float range = uLightPositionRange[i].w;
      if (distance >= range) continue;
      toLight /= max(distance, 1e-4);
      falloff = 1.0 - distance / range;
      falloff *= falloff;
    }
    if (uLightColorType[i].w > 1.5 && uLightColorType[i].w < 2.5) {
      float cosAngle = dot(-toLight, uLightDirectionCos[i].xyz);
      float edge = uLightDirectionCos[i].w;
      falloff *= smoothstep(edge, mix(edge, 1.0, 0.25), cosAngle);
    }
    float lambert = max(dot(n, toLight), 0.0);
    diffuse += uLightColorType[i].rgb * lambert * falloff;
    specular += uLightColorType[i].rgb * pow(max(dot(n, normalize(toLight + toEye)), 0.0), shininess) *
                falloff * step(0.0, lambert);
  }
#endif

  vec3 c = uColor.rgb * diffuse + specular * (uGloss * 0.6) + uEmission;
  float fog = 1.0 - exp(-uFogDensity * length(uCameraPosition - vWorld));
  fragColor = vec4(mix(c, uFogColor, fog), uColor.a);
}
)";

// Needs positions only, at the same location as in the lit shader, so the same vertex arrays serve
// both.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Writes no colour: the shadow framebuffer has a depth attachment only.
const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Half the sun's shadow box in metres, and how far it reaches toward the sun.
constexpr float kShadowHalfSize = 45;
// This is the full depth of the box: renderShadowMap puts the eye half of it, 200 m, sunward of
// the centre, and the other half lies beyond.
constexpr float kShadowDepth = 400;
// How far (metres) from the shaded point the soft shadow's taps lie.
constexpr float kSoftShadowSpread = 0.055f;
// Bounding radius (metres) above which a mesh is drawn after the others.
constexpr float kLargeRadius = 20;
// Exponential fog per metre.
constexpr float kFogDensity = 0.0018f;

// Radius of the sphere around each unit primitive.
float boundingRadius(PrimitiveMesh m) {
  // Each value has to cover the mesh that buildPrimitive makes, or visible meshes would be culled.
  // A cube of side 1 reaches 0.866 from its centre, for example, so 0.87 encloses it.
  switch (m) {
    case PrimitiveMesh::Box: return 0.87f;
    case PrimitiveMesh::Sphere: return 0.5f;
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule: return 1.12f;
    case PrimitiveMesh::Plane: return 7.08f;
  }
  return 1;
}

// Tests a world-space sphere against the view volume. It may keep a sphere that lies just outside
// a corner, but does not drop one that reaches inside.
bool sphereVisible(const View& v, Vec3 centre, float radius) {
  const glm::vec4 c = v.view * glm::vec4(centre.x, centre.y, centre.z, 1);
  if (c.z + radius < v.nearClip || c.z - radius > v.farClip) return false;
  // Side planes from the projection's scale factors.
  const float sx = v.projection[0][0], sy = v.projection[1][1];
  // A perspective matrix has 1 here, since its clip w is the view depth.
  if (v.projection[2][3] == 0) {  // orthographic
    return std::abs(c.x) <= 1 / sx + radius && std::abs(c.y) <= 1 / sy + radius;
  }
  const float kx = 1 / sx, ky = 1 / sy;  // tangents of the half angles
  // The left side is the distance to the side plane times sqrt(1 + k * k), so the radius is scaled
  // the same way. With a 90 degree view k is 1: a centre at x = 12, z = 10 exceeds the plane by 2,
  // which culls radius 1 (1.41) but keeps radius 2 (2.83). The absolute value covers both sides at
  // once.
  return std::abs(c.x) - c.z * kx <= radius * std::sqrt(1 + kx * kx) &&
         std::abs(c.y) - c.z * ky <= radius * std::sqrt(1 + ky * ky);
}

Color rgbSum(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, 1}; }

}  // namespace

MeshPass::MeshPass() {
  lit_[0].reset(buildProgram("lit", kLitVertex, std::string("#define LOCAL_LIGHTS 0\n") + kLitFragment));
  lit_[1].reset(buildProgram("lit with lights", kLitVertex, std::string("#define LOCAL_LIGHTS 1\n") + kLitFragment));
  depth_.reset(buildProgram("shadow depth", kDepthVertex, kDepthFragment));
  // Leaves before ok_ is set at the end, so no buffers are made for a pass that cannot draw.
  if (!lit_[0] || !lit_[1] || !depth_) return;

  // Locations belong to one linked program, so each variant has its own set. Uniforms that a
  // variant does not use come back as -1, which the glUniform calls ignore.
  for (size_t v = 0; v < 2; ++v) {
    LitUniforms& u_ = litUniforms_[v];
    const GLuint p = lit_[v].get();
    u_.model = glGetUniformLocation(p, "uModel");
    u_.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    u_.viewProjection = glGetUniformLocation(p, "uViewProjection");
    u_.shadowMatrix = glGetUniformLocation(p, "uShadowMatrix");
    u_.color = glGetUniformLocation(p, "uColor");
    u_.emission = glGetUniformLocation(p, "uEmission");
    u_.gloss = glGetUniformLocation(p, "uGloss");
    u_.ambient = glGetUniformLocation(p, "uAmbient");
    u_.sunDirection = glGetUniformLocation(p, "uSunDirection");
    u_.sunColor = glGetUniformLocation(p, "uSunColor");
    u_.shadowMode = glGetUniformLocation(p, "uShadowMode");
    u_.shadowMap = glGetUniformLocation(p, "uShadowMap");
    u_.shadowSpread = glGetUniformLocation(p, "uShadowSpread");
    u_.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    u_.lightCount = glGetUniformLocation(p, "uLightCount");
    u_.lightPositionRange = glGetUniformLocation(p, "uLightPositionRange");
    u_.lightColorType = glGetUniformLocation(p, "uLightColorType");
    u_.lightDirectionCos = glGetUniformLocation(p, "uLightDirectionCos");
    u_.fogColor = glGetUniformLocation(p, "uFogColor");
    u_.fogDensity = glGetUniformLocation(p, "uFogDensity");
  }
  depthModel_ = glGetUniformLocation(depth_.get(), "uModel");
  depthViewProjection_ = glGetUniformLocation(depth_.get(), "uViewProjection");

  // The enum value is the index into meshes_, and an item's mesh number is the same value. A new
  // primitive needs this count raised as well as a bounding radius.
  for (int i = 0; i < 5; ++i) {
    const MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(i));
    Mesh& m = meshes_[static_cast<size_t>(i)];
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    m.vao.reset(id);
    glBindVertexArray(id);
    glGenBuffers(1, &id);
    m.vbo.reset(id);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &id);
    m.ibo.reset(id);
    // The vertex array records this binding, so it must be bound already. Draws then need only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
    // The 16-bit indices match GL_UNSIGNED_SHORT in the draw calls and limit a mesh to 65536
    // vertices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment. The null offset
    // means that the position opens MeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    m.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  glBindVertexArray(0);

  GLuint id = 0;
  glGenTextures(1, &id);
  shadowMap_.reset(id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of a depth comparison, as sampler2DShadow requires: 1 where
  // the point is no farther from the sun than the stored depth. With linear filtering,
  // neighbouring results are blended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &id);
  shadowFbo_.reset(id);
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
  // Without a colour attachment, the draw and read buffers have to be switched off, or desktop GL
  // may call the framebuffer incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Must run once per frame before any shadow or camera drawing. It also restarts the draw call
// count, which the shadow map and all cameras then add to.
void MeshPass::prepare(const RenderFrame& frame, const View& mainView) {
  items_.clear();
  bodyPoses_.beginFrame();
  drawCalls_ = 0;
  for (const Renderer* r : frame.renderers) {
    const auto* mr = dynamic_cast<const MeshRenderer*>(r);
    if (!mr) continue;
    const Transform& t = mr->transform();
    const Vec3 s = t.lossyScale();
    Item it;
    it.mesh = static_cast<int>(mr->mesh);
    it.model = modelMatrix(t.position(), t.rotation(), s);
    // Multiplied from the left, so the correction acts in world space after the mesh has been
    // placed. The normal matrix and centre below are taken from the corrected result.
    if (const glm::mat4* moved = bodyPoses_.correctionFor(mr->object())) it.model = *moved * it.model;
    // The inverse transpose keeps normals at right angles to their faces under uneven scale: a
    // stretch of 2 along x shrinks the normal's x to a half.
    it.normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
    // A mesh with neither a material nor property overrides is drawn light grey.
    const bool hasMaterial = mr->sharedMaterial() != nullptr || mr->hasPropertyBlock();
    it.color = hasMaterial ? mr->effectiveColor(Material::kMainColor, Color::white()) : Color(0.75f, 0.75f, 0.75f);
    it.emission = rgbSum(mr->effectiveColor("_EmissionColor", Color::clear()),
                         mr->effectiveColor("_EmissiveColor", Color::clear()));
    it.gloss = std::clamp(mr->effectiveFloat("_Glossiness", 0.2f), 0.0f, 1.0f);
    // Meshes less than half opaque cast no shadow, since the map can only store full blocking.
    it.castShadows = mr->castShadows && it.color.a >= 0.5f;
    // An odd number of negative axes mirrors: (-1, 1, 1) does, while (-1, -1, 1) is only a half
    // turn.
    it.mirrored = s.x * s.y * s.z < 0;
    it.centre = Vec3(it.model[3].x, it.model[3].y, it.model[3].z);
    // The largest axis decides: a box scaled (1, 4, 2) gets 0.87 * 4 = 3.48. An unscaled plane has
    // 7.08, so it counts as large from a scale of about 2.83.
    it.radius = boundingRadius(mr->mesh) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    items_.push_back(it);
  }
  ambient_ = frame.ambient;
  if (frame.sun && frame.sun->isLit()) {
    sunDirection_ = frame.sun->direction().normalised();
    sunColor_ = frame.sun->color * frame.sun->intensity;
    // The numbers are those of uShadowMode: 0 for none, 1 for one tap, 2 for four taps.
    shadowMode_ = frame.sun->shadows == LightShadows::None ? 0 : frame.sun->shadows == LightShadows::Hard ? 1 : 2;
  } else {
    sunDirection_ = {0, -1, 0};
    sunColor_ = Color::black();
    shadowMode_ = 0;
  }
  // The shadow box and the shader both need a real direction, so a zero vector falls back to
  // straight down.
  if (sunDirection_.sqrLength() == 0) sunDirection_ = {0, -1, 0};
  // Has to come before the loop below, whose mask bits are positions in the list that this fills.
  pickLights(frame, mainView);
  // A point or spot light adds nothing beyond its range: each mesh takes
  // only the lights whose reach meets its bounding sphere.
  for (Item& it : items_) {
    // Bit i stands for light i, so lights 0 and 2 together give 5. The 8-bit mask has room for
    // eight lights.
    it.lights = 0;
    for (int i = 0; i < lights_.count; ++i) {
      const size_t k = static_cast<size_t>(i) * 4;
      const bool directional = lights_.colorType[k + 3] > 2.5f;
      const Vec3 p{lights_.positionRange[k], lights_.positionRange[k + 1], lights_.positionRange[k + 2]};
      // A light with range 10 at distance 12 reaches a mesh of radius 3, because 12 < 13. The spot
      // cone is not considered, which can only add a light needlessly.
      if (directional || distance(p, it.centre) < lights_.positionRange[k + 3] + it.radius)
        it.lights |= static_cast<std::uint8_t>(1u << i);
    }
  }
}

// With shadows off the old map stays in place; the shader does not sample it in mode 0.
void MeshPass::renderShadows(const View& mainView) {
  if (shadowMode_ != 0) renderShadowMap(mainView);
}

void MeshPass::pickLights(const RenderFrame& frame, const View& mainView) {
  // Every light but the sun: directional ones first, then the point and
  // spot lights whose reach comes nearest to the camera.
  std::vector<const Light*> local;
  for (const Light* l : frame.lights) {
    // Written as a negated comparison so that a NaN intensity is dropped too.
    if (l == frame.sun || !(l->intensity > 0)) continue;
    if (l->lightType == LightType::Directional || l->range > 0) local.push_back(l);
  }
  auto reachGap = [&](const Light* l) {
    // The gap runs from the camera to the edge of the light's reach: 30 m away with range 20 gives
    // 10 and goes before 15 m away with range 2, which gives 13. The huge negative value puts
    // directional lights first.
    return l->lightType == LightType::Directional ? -1e30f
                                                  : distance(l->transform().position(), mainView.position) - l->range;
  };
  // A stable sort keeps equal lights in frame order, so ties at the cut-off do not swap at random.
  std::stable_sort(local.begin(), local.end(),
                   [&](const Light* a, const Light* b) { return reachGap(a) < reachGap(b); });
  // Lights past the limit are left out for the whole frame and for every camera.
  lights_.count = std::min<int>(static_cast<int>(local.size()), kMaxLights);
  for (int i = 0; i < lights_.count; ++i) {
    const Light& l = *local[static_cast<size_t>(i)];
    const Vec3 p = l.transform().position();
    const Vec3 d = l.direction().normalised();
    const Color c = l.color * l.intensity;
    // Each light takes four floats in each of the three arrays, so light 2 starts at index 8.
    const size_t k = static_cast<size_t>(i) * 4;
    lights_.positionRange[k] = p.x, lights_.positionRange[k + 1] = p.y, lights_.positionRange[k + 2] = p.z;
    lights_.positionRange[k + 3] = l.range;
    lights_.colorType[k] = c.r, lights_.colorType[k + 1] = c.g, lights_.colorType[k + 2] = c.b;
    lights_.colorType[k + 3] = l.lightType == LightType::Directional ? 3.0f : l.lightType == LightType::Spot ? 2.0f : 1.0f;
    lights_.directionCos[k] = d.x, lights_.directionCos[k + 1] = d.y, lights_.directionCos[k + 2] = d.z;
    // Stores the cosine of half the cone: a 60 degree spot gives cos 30 = 0.866. The clamp keeps
    // the half angle between 0.5 and 89.5 degrees. Only spots read the value.
    lights_.directionCos[k + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
  }
}

void MeshPass::renderShadowMap(const View& mainView) {
  // A box around the ground in front of the main camera, seen from the sun.
  const Quat lightRotation = Quat::lookRotation(sunDirection_, std::abs(sunDirection_.y) > 0.99f ? Vec3::forward()
                                                                                               : Vec3::up());
  // The centre lies 27 m ahead of the camera, so the box of 90 m reaches farther in front than
  // behind.
  Vec3 centre = mainView.position + mainView.forward() * (kShadowHalfSize * 0.6f);
  // Snap the box to whole shadow texels so the edges do not crawl as the camera moves.
  const float texel = 2 * kShadowHalfSize / kShadowMapSize;
  const Vec3 r = lightRotation * Vec3::right(), u = lightRotation * Vec3::up(), f = lightRotation * Vec3::forward();
  // The position is measured along the sun's own right and up axes and rounded down: with texels
  // of 0.1 m, 12.34 becomes 12.3. The part along the sun's direction stays exact, as it moves no
  // edge within the map.
  const float cr = std::floor(dot(centre, r) / texel) * texel, cu = std::floor(dot(centre, u) / texel) * texel;
  centre = r * cr + u * cu + f * dot(centre, f);
  const Vec3 eye = centre - sunDirection_ * (kShadowDepth * 0.5f);
  const glm::mat4 lightViewProjection =
      orthographic(kShadowHalfSize, kShadowHalfSize, 0, kShadowDepth) * viewMatrix(eye, lightRotation);
  // Takes clip coordinates from -1..1 to the 0..1 of texture lookups: -1 becomes 0 and 1 becomes
  // 1.
  glm::mat4 bias(0.5f);
  bias[3] = {0.5f, 0.5f, 0.5f, 1};
  shadowMatrix_ = bias * lightViewProjection;

  // Only the fields that sphereVisible reads are filled in.
  View lightView;
  lightView.view = viewMatrix(eye, lightRotation);
  lightView.projection = orthographic(kShadowHalfSize, kShadowHalfSize, 0, kShadowDepth);
  lightView.nearClip = 0;
  lightView.farClip = kShadowDepth;
  casters_.clear();
  for (const Item& it : items_)
    if (it.castShadows && sphereVisible(lightView, it.centre, it.radius)) casters_.push_back(&it);

  // The map only changes when the sun, its box or a caster does: while
  // nothing moves (a frozen world behind a menu) the last one still holds.
  std::vector<float>& key = shadowKeyScratch_;
  // The key is the sun's 16 matrix values, then 17 per caster: mesh number and model matrix. Two
  // casters make 50 floats. The comparison is exact, so the slightest movement redraws the map.
  // Anything new that shapes the shadows has to be added here, or the map would go stale.
  key.assign(&lightViewProjection[0][0], &lightViewProjection[0][0] + 16);
  for (const Item* it : casters_) {
    key.push_back(static_cast<float>(it->mesh));
    key.insert(key.end(), &it->model[0][0], &it->model[0][0] + 16);
  }
  if (key == shadowKey_) return;
  // Swapping keeps the memory of both vectors for the next frame.
  std::swap(shadowKey_, shadowKeyScratch_);

  // From here on the shadow framebuffer and its viewport stay set, so the caller must bind its own
  // target before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of a face are drawn, so a flat plane casts from either side and mirrored meshes
  // need no special winding.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more on sloping faces, so that surfaces do not
  // shadow themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depth_.get());
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, &lightViewProjection[0][0]);
  for (const Item* it : casters_) {
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &it->model[0][0]);
    const Mesh& m = meshes_[static_cast<size_t>(it->mesh)];
    glBindVertexArray(m.vao.get());
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
  }
  // Left on, the offset would also shift the depths of filled polygons drawn later.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

// Sorts this view's visible items into both lists, so it has to be called even when only
// transparent meshes are of interest.
void MeshPass::drawOpaque(const View& view, Color fogColor) {
  opaque_.clear();
  transparent_.clear();
  for (const Item& it : items_) {
    if (!sphereVisible(view, it.centre, it.radius)) continue;
    (it.color.a < 0.999f ? transparent_ : opaque_).push_back(&it);
  }
  // Near to far, so that hidden pixels fail the depth test before they are
  // shaded (the renderer is bound by pixels, not by draw calls); very large
  // things (ground planes) last, since their centres say little.
  const Vec3 eye = view.position;
  auto key = [&](const Item* it) {
    // Squared distances give the same order as distances without the root. The added 1e12 equals a
    // distance of 1000 km, which puts large meshes behind ordinary ones.
    return it->radius > kLargeRadius ? 1e12f + it->radius : (it->centre - eye).sqrLength();
  };
  std::stable_sort(opaque_.begin(), opaque_.end(), [&](const Item* a, const Item* b) { return key(a) < key(b); });
  glEnable(GL_DEPTH_TEST);
  // Equality must pass: the second, lit drawing of a split ground plane has the very same depths
  // as the first.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // With blending off, that second drawing replaces the first instead of adding to it.
  glDisable(GL_BLEND);
  drawItems(view, fogColor, opaque_, true);
}

// Relies on the list that drawOpaque left for this same view.
void MeshPass::drawTransparent(const View& view, Color fogColor) {
  if (transparent_.empty()) return;
  // Far to near, so nearer glass lies over farther glass.
  const Vec3 eye = view.position;
  std::stable_sort(transparent_.begin(), transparent_.end(), [&](const Item* a, const Item* b) {
    return (a->centre - eye).sqrLength() > (b->centre - eye).sqrLength();
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so walls hide glass, but not written, so one pane does not cut away
  // another.
  glDepthMask(GL_FALSE);
  drawItems(view, fogColor, transparent_, false);
  // Restored because a later depth clear would have no effect with the mask off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws the items in the given order. `opaque` allows large meshes to be drawn in two steps; a
// blended mesh drawn twice would show its colour twice.
void MeshPass::drawItems(const View& view, Color fogColor, const std::vector<const Item*>& items, bool opaque) {
  if (items.empty()) return;
  // From metres to a share of the map's width: 0.055 / 90 is about 0.0006.
  const float spread = kSoftShadowSpread / (2 * kShadowHalfSize);
  // Uniform values belong to a program, so both variants need them. The loop ends with variant 1
  // in use, which `program` below depends on.
  for (size_t v = 0; v < 2; ++v) {
    const LitUniforms& u_ = litUniforms_[v];
    glUseProgram(lit_[v].get());
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform3f(u_.ambient, ambient_.r, ambient_.g, ambient_.b);
    glUniform3f(u_.sunDirection, sunDirection_.x, sunDirection_.y, sunDirection_.z);
    glUniform3f(u_.sunColor, sunColor_.r, sunColor_.g, sunColor_.b);
    glUniform1i(u_.shadowMode, shadowMode_);
    glUniform1i(u_.shadowMap, 0);
    glUniform2f(u_.shadowSpread, spread, spread);
    glUniform3f(u_.cameraPosition, view.position.x, view.position.y, view.position.z);
    glUniform3f(u_.fogColor, fogColor.r, fogColor.g, fogColor.b);
    // Density 0 gives exp(0) = 1 and so no fog. At the usual density, about 16 % of the fog colour
    // is mixed in at 100 m.
    glUniform1f(u_.fogDensity, view.fog ? kFogDensity : 0.0f);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  int boundMesh = -1;
  size_t program = 1;  // the last one set up above is in use
  // No mask equals -1, so the first lit mesh always uploads its lights.
  int uploaded = -1;   // light set in the lit-with-lights program's uniforms
  auto use = [&](size_t want) {
    if (want != program) glUseProgram(lit_[want].get());
    program = want;
  };
  for (const Item* it : items) {
    if (it->mesh != boundMesh) {
      glBindVertexArray(meshes_[static_cast<size_t>(it->mesh)].vao.get());
      boundMesh = it->mesh;
    }
    // Lights reach only small parts of a ground plane, but the renderer
    // pays for them on every pixel it shades: an opaque plane is drawn
    // without them, then again with them, at the same depths, only inside
    // the screen rectangle that their reach can cover.
    PixelRect rect;
    // lightsRect comes last because it does the most work, and it fills rect only when reached. If
    // it returns false, the whole mesh is drawn once with lights.
    const bool split = opaque && it->lights && it->radius > kLargeRadius && lightsRect(view, it->lights, rect);
    if (!it->lights || split) {
      use(0);
      drawMesh(*it, litUniforms_[0]);
      // Without lights, or with an empty rectangle, the plain drawing is already the final
      // picture.
      if (!split || rect.empty()) continue;
      glEnable(GL_SCISSOR_TEST);
      // The rectangle's upper ends are exclusive, so the difference is the size: 100 to 300 is 200
      // pixels wide.
      glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    use(1);
    // Neighbouring items often share a mask, and then the uniforms already hold the right lights.
    if (it->lights != uploaded) {
      uploadLights(it->lights);
      uploaded = it->lights;
    }
    drawMesh(*it, litUniforms_[1]);
    // Left on, the scissor would cut off the following meshes and later clears.
    if (split) glDisable(GL_SCISSOR_TEST);
  }
  // The last mesh may have been mirrored, so the usual winding is put back.
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

// Finds the pixels that the masked lights can reach. Returns false when no rectangle helps, and
// true with an empty one when nothing in view is lit.
bool MeshPass::lightsRect(const View& view, std::uint8_t mask, PixelRect& rect) const {
  float minX = 1, minY = 1, maxX = -1, maxY = -1;  // normalised device coordinates
  bool any = false;
  for (int i = 0; i < lights_.count; ++i) {
    if (!(mask & (1u << i))) continue;
    const size_t k = static_cast<size_t>(i) * 4;
    if (lights_.colorType[k + 3] > 2.5f) return false;  // a directional light reaches everything
    const float r = lights_.positionRange[k + 3];
    // The cube around the light's reach, cut where it passes behind the
    // camera: the screen bounds of what is left bound the lit pixels.
    std::array<glm::vec4, 8> corner;
    // The bits of c choose the sides: c = 5 is +x, -y, +z.
    for (size_t c = 0; c < 8; ++c)
      corner[c] = view.viewProjection * glm::vec4(lights_.positionRange[k] + ((c & 1) ? r : -r),
                                                  lights_.positionRange[k + 1] + ((c & 2) ? r : -r),
                                                  lights_.positionRange[k + 2] + ((c & 4) ? r : -r), 1);
    // Divides by w, so it must only get points in front of the camera.
    auto add = [&](const glm::vec4& p) {
      minX = std::min(minX, p.x / p.w), maxX = std::max(maxX, p.x / p.w);
      minY = std::min(minY, p.y / p.w), maxY = std::max(maxY, p.y / p.w);
      any = true;
    };
    constexpr float kInFront = 1e-3f;  // clip w
    for (size_t c = 0; c < 8; ++c) {
      if (corner[c].w > kInFront) add(corner[c]);
      for (size_t axis = 1; axis < 8; axis <<= 1) {  // the three edges to corners with a higher index
        const size_t d = c | axis;
        // The bit was already set, so this edge belongs to the other corner. Corner 1, for
        // instance, leads to 3 and 5, and each of the twelve edges is met once.
        if (d == c) continue;
        const glm::vec4 &a = corner[c], &b = corner[d];
        if ((a.w > kInFront) == (b.w > kInFront)) continue;
        // Finds the point on the edge where w equals kInFront: from w = -1 to w = 3 it lies (0.001
        // + 1) / 4, about a quarter, of the way along.
        add(a + (b - a) * ((kInFront - a.w) / (b.w - a.w)));
      }
    }
  }
  if (!any) {  // all behind the camera: they light nothing in view
    rect = {};
    return true;
  }
  // Whole pixels, one more on each side for the rasteriser's rounding.
  auto pixel = [](float ndc, int size) {
    // The middle of an 800 pixel side, 0, gives (0 * 0.5 + 0.5) * 800 = 400. Clamping first keeps
    // points far off the screen from overflowing the int.
    return static_cast<int>(std::floor((std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size)));
  };
  rect.x0 = std::max(pixel(minX, view.width) - 1, 0);
  // One pixel makes the end exclusive and one is the margin: bounds in pixels 100 and 200 give 99
  // to 202, which covers 99 through 201.
  rect.x1 = std::min(pixel(maxX, view.width) + 2, view.width);
  rect.y0 = std::max(pixel(minY, view.height) - 1, 0);
  rect.y1 = std::min(pixel(maxY, view.height) + 2, view.height);
  // Entirely off the screen on one side.
  if (maxX < -1 || minX > 1 || maxY < -1 || minY > 1) rect = {};
  return true;
}

// Packs the chosen lights to the front, so lights 0 and 2 go to slots 0 and 1. The lit-with-lights
// program must be in use, because glUniform writes to the current one.
void MeshPass::uploadLights(std::uint8_t mask) {
  LightUniforms chosen;
  for (int i = 0; i < lights_.count; ++i) {
    if (!(mask & (1u << i))) continue;
    const size_t from = static_cast<size_t>(i) * 4, to = static_cast<size_t>(chosen.count) * 4;
    std::copy_n(&lights_.positionRange[from], 4, &chosen.positionRange[to]);
    std::copy_n(&lights_.colorType[from], 4, &chosen.colorType[to]);
    std::copy_n(&lights_.directionCos[from], 4, &chosen.directionCos[to]);
    ++chosen.count;
  }
  const LitUniforms& u_ = litUniforms_[1];
  glUniform1i(u_.lightCount, chosen.count);
  // The whole array is sent, but the shader stops at the count.
  glUniform4fv(u_.lightPositionRange, kMaxLights, chosen.positionRange.data());
  glUniform4fv(u_.lightColorType, kMaxLights, chosen.colorType.data());
  glUniform4fv(u_.lightDirectionCos, kMaxLights, chosen.directionCos.data());
}

// The caller must have bound this mesh's vertex array and the program that u_ belongs to. A split
// ground plane passes through here twice and counts as two draw calls.
void MeshPass::drawMesh(const Item& it, const LitUniforms& u_) {
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, &it.model[0][0]);
  glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, &it.normalMatrix[0][0]);
  glUniform4f(u_.color, it.color.r, it.color.g, it.color.b, it.color.a);
  glUniform3f(u_.emission, it.emission.r, it.emission.g, it.emission.b);
  glUniform1f(u_.gloss, it.gloss);
  // Our meshes wind clockwise seen from outside (left-handed world); a
  // mirroring scale turns that around.
  glFrontFace(it.mirrored ? GL_CCW : GL_CW);
  glDrawElements(GL_TRIANGLES, meshes_[static_cast<size_t>(it.mesh)].indexCount, GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
}

}  // namespace plat::gl
