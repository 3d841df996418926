// What the GL back end draws, checked on the CPU: the primitive meshes'
// shapes and winding, the ribbons and billboards of the effects, and the
// camera matrices against the camera model's own conversions.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <cmath>
#include <string>

#include "../../src/platform/src/gl/effects_geometry.h"
#include "../../src/platform/src/gl/meshes.h"
#include "../../src/platform/src/gl/view.h"
#include "platform/camera.h"
#include "platform/line_renderer.h"
#include "platform/render_world.h"
#include "platform/math_expect.h"
#include "support/world_fixture.h"

using namespace plat;
using plat::math_test::expectVecNear;

namespace {

struct MeshCase {
  PrimitiveMesh mesh;
  const char* name;
  Vec3 min, max;
  float volume;  // of the ideal shape; 0 for the open plane
};

const MeshCase kMeshes[] = {
    {PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
    {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f},
    {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2},
    {PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
     kPi * 0.25f * 1 + 4.0f / 3.0f * kPi * 0.125f},
    {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, 0},
};

TEST(PrimitiveMeshes, EachSpansItsDocumentedSize) {
  for (const MeshCase& c : kMeshes) {
    const gl::MeshData m = gl::buildPrimitive(c.mesh);
    ASSERT_FALSE(m.vertices.empty()) << c.name;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const gl::MeshVertex& v : m.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f) << c.name;
    }
    expectVecNear(lo, c.min, 1e-4f, std::string(c.name) + " min");
    expectVecNear(hi, c.max, 1e-4f, std::string(c.name) + " max");
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size()) << c.name;
  }
}

// Culling keeps the faces whose winding says they face the camera, so every
// triangle must wind out of the surface, along its vertex normals. For the
// closed shapes the signed volume that the triangles enclose checks winding
// and closure at once: a flipped or missing face changes it.
TEST(PrimitiveMeshes, EveryTriangleWindsOutwardAndTheClosedOnesEncloseTheirVolume) {
  for (const MeshCase& c : kMeshes) {
    const gl::MeshData m = gl::buildPrimitive(c.mesh);
    float volume = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const gl::MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                           &d = m.vertices[m.indices[t + 2]];
      const Vec3 face = cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(face.length(), 0) << c.name << " triangle " << t / 3 << " has no area";
      const Vec3 normals = a.normal + b.normal + d.normal;
      EXPECT_GT(dot(face, normals), 0) << c.name << " triangle " << t / 3 << " winds against its normals";
      if (c.volume > 0) {
        const Vec3 centroid = (a.position + b.position + d.position) / 3;
        EXPECT_GT(dot(face, centroid), 0) << c.name << " triangle " << t / 3 << " faces inward";
      }
      volume += dot(a.position, cross(b.position, d.position)) / 6;
    }
    if (c.volume > 0) {
      // Facets cut a little off the round shapes.
      EXPECT_NEAR(volume, c.volume, c.volume * 0.03f) << c.name;
      EXPECT_LE(volume, c.volume * 1.0001f) << c.name;
    } else {
      for (const gl::MeshVertex& v : m.vertices) expectVecNear(v.normal, Vec3::up(), 1e-6f, "plane normal");
    }
  }
}

class EffectGeometry : public vctest::WorldFixture {};

TEST_F(EffectGeometry, ALineRibbonTakesItsWidthsAndColoursPointByPoint) {
  auto& line = make("Beam").addComponent<LineRenderer>();
  line.positions = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
  line.startWidth = 2;
  line.endWidth = 0;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  // Seen from straight above, the ribbon lies flat across X.
  std::vector<gl::EffectVertex> v;
  gl::appendLineRibbon(v, line, Color::white(), Color::clear(), {0, 50, 10});
  ASSERT_EQ(v.size(), 12u);  // two segments of two triangles
  // Segment 0: a0 a1 b1, a0 b1 b0.
  EXPECT_NEAR(std::abs(v[0].position.x), 1, 1e-4f) << "the full width at the start";
  expectVecNear(v[1].position, -v[0].position, 1e-4f, "the other edge, across the line");
  EXPECT_NEAR(std::abs(v[2].position.x), 0.5f, 1e-4f) << "half the width in the middle";
  EXPECT_NEAR(v[2].position.z, 10, 1e-4f);
  expectVecNear(v[8].position, {0, 0, 20}, 1e-4f, "no width at the end");
  for (const auto& x : v) EXPECT_NEAR(x.position.y, 0, 1e-4f) << "flat, facing the eye above";
  EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(v[2].color, Color(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(v[8].color, Color(0, 0, 1, 1));
  for (const auto& x : v) EXPECT_EQ(x.u, 0) << "lines are solid, not discs";

  // The material's tint multiplies and its glow adds.
  v.clear();
  gl::appendLineRibbon(v, line, {0.5f, 1, 1, 0.5f}, {0, 0.25f, 0, 0}, {0, 50, 10});
  EXPECT_EQ(v[0].color, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(EffectGeometry, ALoopClosesBackToItsFirstPointAndColour) {
  auto& ring = make("Ring").addComponent<LineRenderer>();
  ring.positions = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  ring.loop = true;
  ring.startColor = {1, 1, 1, 1};
  ring.endColor = {0, 0, 0, 1};
  std::vector<gl::EffectVertex> v;
  gl::appendLineRibbon(v, ring, Color::white(), Color::clear(), {5, 30, 5});
  ASSERT_EQ(v.size(), 18u);  // three segments
  // The closing segment starts at the last point (end colour) and returns to
  // the first (start colour).
  const gl::EffectVertex& from = v[12];
  const gl::EffectVertex& to = v[14];
  EXPECT_NEAR(distance(from.position, {10, 0, 10}), ring.widthAt(1) * 0.5f, 1e-4f);
  EXPECT_NEAR(distance(to.position, {0, 0, 0}), ring.widthAt(0) * 0.5f, 1e-4f);
  EXPECT_EQ(from.color, Color(0, 0, 0, 1));
  EXPECT_EQ(to.color, Color(1, 1, 1, 1));

  // Two points make no loop, and one point no line at all.
  ring.positions = {{0, 0, 0}, {1, 0, 0}};
  v.clear();
  gl::appendLineRibbon(v, ring, Color::white(), Color::clear(), {0, 5, 0});
  EXPECT_EQ(v.size(), 6u);
  ring.positions = {{0, 0, 0}};
  v.clear();
  gl::appendLineRibbon(v, ring, Color::white(), Color::clear(), {0, 5, 0});
  EXPECT_TRUE(v.empty());
}

TEST(EffectBillboards, AParticleIsASquareOfItsSizeFacingTheCamera) {
  const Quat view = Quat::euler(20, 35, 0);
  const Vec3 right = view * Vec3::right(), up = view * Vec3::up(), toCamera = -(view * Vec3::forward());
  std::vector<gl::EffectVertex> v;
  gl::appendBillboard(v, {3, 2, 1}, 0.8f, {1, 0.5f, 0, 0.7f}, right, up);
  ASSERT_EQ(v.size(), 6u);
  for (const auto& x : v) {
    EXPECT_NEAR(dot(x.position - Vec3(3, 2, 1), toCamera), 0, 1e-5f) << "in the plane facing the camera";
    EXPECT_NEAR(std::abs(dot(x.position - Vec3(3, 2, 1), right)), 0.4f, 1e-5f);
    EXPECT_NEAR(std::abs(dot(x.position - Vec3(3, 2, 1), up)), 0.4f, 1e-5f);
    EXPECT_EQ(std::abs(x.u), 1.0f);
    EXPECT_EQ(std::abs(x.v), 1.0f);
    EXPECT_EQ(x.color, Color(1, 0.5f, 0, 0.7f));
  }
}

// What the back end draws must land where game code computes it (health
// bars over enemies, aiming marks): the view-projection matrix and the
// camera model's worldToViewportPoint agree, for both kinds of camera.
class CameraView : public vctest::WorldFixture {
 protected:
  RenderWorld& rw = RenderWorld::install(world);
};

TEST_F(CameraView, MatricesPutWorldPointsWhereTheCameraModelSaysTheyAre) {
  rw.setScreenSize(1280, 720);
  SceneObject& o = make("Cam");
  o.transform().setPositionAndRotation({4, 3, -7}, Quat::euler(15, -25, 5));
  auto& cam = o.addComponent<Camera>();
  cam.fieldOfView = 50;
  cam.nearClip = 0.5f;
  cam.farClip = 300;
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    cam.orthographicSize = 6;
    const gl::View view = gl::View::of(cam, 1280, 720);
    for (Vec3 p : {Vec3(4, 3, 10), Vec3(0, 0, 0), Vec3(9, -2, 20), Vec3(-3, 6, 2)}) {
      const glm::vec4 clip = view.viewProjection * glm::vec4(p.x, p.y, p.z, 1);
      const Vec3 expected = cam.worldToViewportPoint(p);
      ASSERT_GT(expected.z, 0) << "test point behind the camera";
      EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, expected.x, 1e-4f) << (ortho ? "ortho" : "perspective");
      EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, expected.y, 1e-4f) << (ortho ? "ortho" : "perspective");
      EXPECT_GT(clip.z / clip.w, -1);
      EXPECT_LT(clip.z / clip.w, 1);
    }
    // Depth runs from -1 at the near plane to +1 at the far plane.
    for (auto [distanceAhead, depth] : {std::pair{0.5f, -1.0f}, std::pair{300.0f, 1.0f}}) {
      const Vec3 p = o.transform().position() + o.transform().forward() * distanceAhead;
      const glm::vec4 clip = view.viewProjection * glm::vec4(p.x, p.y, p.z, 1);
      EXPECT_NEAR(clip.z / clip.w, depth, 1e-3f) << (ortho ? "ortho" : "perspective") << " at " << distanceAhead;
    }
  }
}

}  // namespace
