// The lit pass: primitive meshes with their materials, the ambient light, the
// sun with its shadow map and up to kMaxLights further lights (directional,
// point and spot), fogged toward the sky's horizon colour.
//
// Material properties read: "_Color" (the main colour; alpha below 1 draws
// blended after the opaque meshes), "_EmissionColor" and "_EmissiveColor"
// (added glow), "_Glossiness" (0..1, highlight sharpness and strength).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>

#include "body_poses.h"
#include "gl_util.h"
#include "view.h"
#include "platform/render_backend.h"

namespace plat {
class MeshRenderer;
}

namespace plat::gl {

class MeshPass {
 public:
  static constexpr int kMaxLights = 8;
  // Texels along each side of the sun's shadow map: about 9 cm each over
  // the 90 m box it covers.
  static constexpr int kShadowMapSize = 1024;

  MeshPass();
  bool ok() const { return ok_; }

  // Per frame: picks the meshes and lights (those nearest `mainView`).
  void prepare(const RenderFrame& frame, const View& mainView);
  // Then renders the sun's shadow map around the main view (which must be
  // the first screen camera's), when the sun casts shadows.
  void renderShadows(const View& mainView);
  // Draws into the bound target. `fogColor` is the horizon colour of the sky.
  void drawOpaque(const View& view, Color fogColor);
  void drawTransparent(const View& view, Color fogColor);

  int drawCalls() const { return drawCalls_; }

 private:
  struct Mesh {
    VertexArray vao;
    Buffer vbo, ibo;
    GLsizei indexCount = 0;
  };
  struct Item {
    int mesh;
    glm::mat4 model;
    glm::mat3 normalMatrix;
    Color color;
    Color emission;
    float gloss;
    bool castShadows;
    bool mirrored;  // negative determinant: the winding flips
    Vec3 centre;
    float radius;  // of a sphere around the scaled mesh
    std::uint8_t lights = 0;  // which of lights_ reach it, bit by bit
  };
  struct LightUniforms {
    int count = 0;
    std::array<float, kMaxLights * 4> positionRange{};
    std::array<float, kMaxLights * 4> colorType{};
    std::array<float, kMaxLights * 4> directionCos{};
  };

  void renderShadowMap(const View& mainView);
  void pickLights(const RenderFrame& frame, const View& mainView);
  void drawItems(const View& view, Color fogColor, const std::vector<const Item*>& items, bool opaque);
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // from the bottom left; x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // The pixels of `view` that the point and spot lights of `mask` can reach
  // (empty when they are all off the screen). False when there is no tighter
  // bound than the whole view.
  bool lightsRect(const View& view, std::uint8_t mask, PixelRect& rect) const;
  // Uniform locations of one lit program.
  struct LitUniforms {
    GLint model, normalMatrix, viewProjection, shadowMatrix, color, emission, gloss, ambient, sunDirection,
        sunColor, shadowMode, shadowMap, shadowSpread, cameraPosition, lightCount, lightPositionRange,
        lightColorType, lightDirectionCos, fogColor, fogDensity;
  };
  // Sets the lights of `mask` in the lit-with-lights program (in use).
  void uploadLights(std::uint8_t mask);
  void drawMesh(const Item& item, const LitUniforms& u);

  bool ok_ = false;
  std::array<Mesh, 5> meshes_;
  // The lit program without further lights, and with them.
  std::array<Program, 2> lit_;
  Program depth_;
  Texture shadowMap_;
  Framebuffer shadowFbo_;

  BodyPoses bodyPoses_;
  std::vector<Item> items_;
  std::vector<const Item*> opaque_, transparent_, casters_;
  // What the shadow map was last rendered from: the sun's matrix, then each
  // caster's mesh and model matrix.
  std::vector<float> shadowKey_, shadowKeyScratch_;
  LightUniforms lights_;
  glm::mat4 shadowMatrix_{1.0f};
  int shadowMode_ = 0;  // 0 none, 1 hard, 2 soft
  Vec3 sunDirection_{0, -1, 0};
  Color sunColor_ = Color::black();
  Color ambient_ = Color::black();
  int drawCalls_ = 0;

  std::array<LitUniforms, 2> litUniforms_{};
  GLint depthModel_ = -1, depthViewProjection_ = -1;
};

}  // namespace plat::gl
