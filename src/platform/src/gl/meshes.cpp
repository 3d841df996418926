#include "gl/meshes.h"

#include <cmath>

namespace plat::gl {

namespace {

constexpr float kRadius = 0.5f;
constexpr int kSlices = 24;  // around Y
constexpr int kStacks = 16;  // pole to pole (even, so the capsule splits at its equator)

class Builder {
 public:
  MeshData data;

  std::uint16_t vertex(Vec3 p, Vec3 n) {
    data.vertices.push_back({p, n.normalised()});
    return static_cast<std::uint16_t>(data.vertices.size() - 1);
  }
  // Adds the triangle facing `outward`; zero-area triangles (at poles) are dropped.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward) {
    const Vec3 pa = data.vertices[a].position, pb = data.vertices[b].position, pc = data.vertices[c].position;
    const Vec3 n = cross(pb - pa, pc - pa);
    if (n.sqrLength() < 1e-12f) return;
    if (dot(n, outward) < 0) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }
  // A quad a-b-c-d (in order around its edge).
  void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
};

MeshData box() {
  Builder b;
  struct Face {
    Vec3 n, u, v;  // cross(u, v) == n
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    const Vec3 c = f.n * 0.5f, u = f.u * 0.5f, v = f.v * 0.5f;
    auto p0 = b.vertex(c - u - v, f.n), p1 = b.vertex(c + u - v, f.n);
    auto p2 = b.vertex(c + u + v, f.n), p3 = b.vertex(c - u + v, f.n);
    b.quad(p0, p1, p2, p3, f.n);
  }
  return b.data;
}

Vec3 onSphere(int stack, int slice) {
  const float theta = kPi * static_cast<float>(stack) / kStacks;
  const float phi = 2 * kPi * static_cast<float>(slice) / kSlices;
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Rows of a sphere from the top pole down; each row is kSlices + 1 vertices
// (the seam is doubled). `lift` moves a row up or down (the capsule's halves).
void sphereRows(Builder& b, const std::vector<std::pair<int, float>>& rows) {
  std::vector<std::uint16_t> previous;
  float previousLift = 0;
  for (auto [stack, lift] : rows) {
    std::vector<std::uint16_t> row;
    for (int j = 0; j <= kSlices; ++j) {
      const Vec3 n = onSphere(stack, j);
      row.push_back(b.vertex(n * kRadius + Vec3(0, lift, 0), n));
    }
    if (!previous.empty()) {
      for (int j = 0; j < kSlices; ++j) {
        // Outward from the axis point at the quad's height.
        const auto a = previous[j], bb = previous[j + 1], c = row[j + 1], d = row[j];
        const Vec3 mid = (b.data.vertices[a].position + b.data.vertices[c].position) * 0.5f;
        const Vec3 centre{0, (lift + previousLift) * 0.5f, 0};
        b.quad(a, bb, c, d, mid - centre);
      }
    }
    previous = std::move(row);
    previousLift = lift;
  }
}

MeshData sphere() {
  Builder b;
  std::vector<std::pair<int, float>> rows;
  for (int i = 0; i <= kStacks; ++i) rows.push_back({i, 0.0f});
  sphereRows(b, rows);
  return b.data;
}

MeshData capsule() {
  // Two hemispheres of radius 0.5 centred 0.5 above and below the middle,
  // joined by the band between the two copies of the equator.
  Builder b;
  std::vector<std::pair<int, float>> rows;
  for (int i = 0; i <= kStacks / 2; ++i) rows.push_back({i, 0.5f});
  for (int i = kStacks / 2; i <= kStacks; ++i) rows.push_back({i, -0.5f});
  sphereRows(b, rows);
  return b.data;
}

MeshData cylinder() {
  Builder b;
  std::vector<std::uint16_t> top, bottom;
  for (int j = 0; j <= kSlices; ++j) {
    const float phi = 2 * kPi * static_cast<float>(j) / kSlices;
    const Vec3 n{std::cos(phi), 0, std::sin(phi)};
    top.push_back(b.vertex(n * kRadius + Vec3(0, 1, 0), n));
    bottom.push_back(b.vertex(n * kRadius + Vec3(0, -1, 0), n));
  }
  for (int j = 0; j < kSlices; ++j) {
    const Vec3 mid = (b.data.vertices[top[j]].position + b.data.vertices[bottom[j + 1]].position) * 0.5f;
    b.quad(top[j], top[j + 1], bottom[j + 1], bottom[j], Vec3(mid.x, 0, mid.z));
  }
  for (float y : {1.0f, -1.0f}) {
    const Vec3 n{0, y, 0};
    const auto centre = b.vertex({0, y, 0}, n);
    std::vector<std::uint16_t> rim;
    for (int j = 0; j <= kSlices; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / kSlices;
      rim.push_back(b.vertex({std::cos(phi) * kRadius, y, std::sin(phi) * kRadius}, n));
    }
    for (int j = 0; j < kSlices; ++j) b.triangle(centre, rim[j], rim[j + 1], n);
  }
  return b.data;
}

MeshData plane() {
  Builder b;
  const Vec3 n{0, 1, 0};
  auto p0 = b.vertex({-5, 0, -5}, n), p1 = b.vertex({5, 0, -5}, n);
  auto p2 = b.vertex({5, 0, 5}, n), p3 = b.vertex({-5, 0, 5}, n);
  b.quad(p0, p1, p2, p3, n);
  return b.data;
}

}  // namespace

MeshData buildPrimitive(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box: return box();
    case PrimitiveMesh::Sphere: return sphere();
    case PrimitiveMesh::Cylinder: return cylinder();
    case PrimitiveMesh::Capsule: return capsule();
    case PrimitiveMesh::Plane: return plane();
  }
  return box();
}

}  // namespace plat::gl
