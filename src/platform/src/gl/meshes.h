// Geometry of the primitive meshes, built on the CPU (no GL here, so the
// shapes can be checked without a display).
//
// Sizes follow renderer.h: Box 1×1×1, Sphere of diameter 1, Cylinder and
// Capsule of diameter 1 and height 2 along Y, Plane 10×10 in XZ facing +Y,
// all centred on the origin.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of
// the surface, along its vertex normals. In our left-handed world that is
// clockwise as seen from outside, so the drawing code culls with
// glFrontFace(GL_CW).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/renderer.h"

namespace plat::gl {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit length
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
};

MeshData buildPrimitive(PrimitiveMesh mesh);

}  // namespace plat::gl
