// A line strip through world-space points, with widths and colours that run
// from the first point to the last.
#pragma once

#include <vector>

#include "platform/renderer.h"

namespace plat {

class LineRenderer : public Renderer {
 public:
  PLAT_COMPONENT_BODY(LineRenderer)
  static void describe(TypeBuilder<LineRenderer>& t);

  // World-space points; they stay put when the object moves.
  std::vector<Vec3> positions;
  float startWidth = 0.1f;  // metres
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  // Joins the last point back to the first.
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin or drops points from the end; negative counts as 0.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (set) or give the origin (get).
  void setPosition(int index, Vec3 p);
  Vec3 position(int index) const;

  // Width and colour at `t` along the strip (0 first point, 1 last), clamped.
  float widthAt(float t) const;
  Color colorAt(float t) const;
};

}  // namespace plat
