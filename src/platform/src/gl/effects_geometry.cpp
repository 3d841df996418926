/*
 * Turns line strips and particles into plain triangles appended to the caller's vertex list, six
 * vertices for each segment or particle. A ribbon takes two passes: the first finds each point's
 * offset to the edges, the second joins neighbouring points. Segments that meet at a point share
 * its offset, so the ribbon has no gap at a bend.
 */
#include "gl/effects_geometry.h"

#include "platform/line_renderer.h"

namespace plat::gl {

Color tinted(Color c, Color tint, Color glow) {
  return {c.r * tint.r + glow.r, c.g * tint.g + glow.g, c.b * tint.b + glow.b, c.a * tint.a};
}

void appendLineRibbon(std::vector<EffectVertex>& out, const LineRenderer& line, Color tint, Color glow, Vec3 eye) {
  const std::vector<Vec3>& p = line.positions;
  const size_t n = p.size();
  if (n < 2) return;
  // With two points, a closing segment would lie on top of the first.
  const bool loop = line.loop && n > 2;
  const size_t segments = loop ? n : n - 1;
  // Each point's offset to the ribbon's edges: across the strip, square to the view.
  std::vector<Vec3> side(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs between its neighbours. At an open end the point stands in for
    // the missing one.
    const Vec3 prev = (i > 0) ? p[i - 1] : (loop ? p[n - 1] : p[i]);
    const Vec3 next = (i + 1 < n) ? p[i + 1] : (loop ? p[0] : p[i]);
    Vec3 tangent = (next - prev).normalised();
    Vec3 across = cross(tangent, (eye - p[i]).normalised()).normalised();
    // The cross product vanishes when the line points straight at the eye, so other directions
    // keep the ribbon's width.
    if (across.sqrLength() == 0) across = cross(tangent, Vec3::up()).normalised();
    if (across.sqrLength() == 0) across = Vec3::right();
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    side[i] = across * (line.widthAt(t) * 0.5f);
  }
  for (size_t s = 0; s < segments; ++s) {
    const size_t a = s, b = (s + 1) % n;
    // With 5 points, point 2 lies at 2 / 4 = 0.5.
    const float ta = static_cast<float>(a) / static_cast<float>(n - 1);
    // The closing segment of a loop runs back to the start colour.
    const float tb = (loop && b == 0) ? 0.0f : static_cast<float>(b) / static_cast<float>(n - 1);
    const Color ca = tinted(line.colorAt(ta), tint, glow), cb = tinted(line.colorAt(tb), tint, glow);
    const EffectVertex a0{p[a] - side[a], ca}, a1{p[a] + side[a], ca};
    const EffectVertex b0{p[b] - side[b], cb}, b1{p[b] + side[b], cb};
    out.insert(out.end(), {a0, a1, b1, a0, b1, b0});
  }
}

void appendBillboard(std::vector<EffectVertex>& out, Vec3 centre, float size, Color color, Vec3 right, Vec3 up) {
  const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  const EffectVertex v0{centre - r - u, color, -1, -1}, v1{centre + r - u, color, 1, -1};
  const EffectVertex v2{centre + r + u, color, 1, 1}, v3{centre - r + u, color, -1, 1};
  out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

}  // namespace plat::gl
