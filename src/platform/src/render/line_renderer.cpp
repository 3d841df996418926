/*
 * Stores the points of a line and blends its width and colour between the two ends. Writing a
 * point never grows the list, so setPositionCount has to make room before setPosition can fill it.
 */
#include "platform/line_renderer.h"

#include <algorithm>

namespace plat {

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
  describeRenderer(t);
  t.field("positions", &LineRenderer::positions);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("loop", &LineRenderer::loop);
}

// A negative count empties the line. Otherwise existing points up to the new count are kept.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
  // A bad index yields the origin, which looks the same as a real point there; compare with
  // positionCount to tell them apart.
  if (index < 0 || index >= positionCount()) return Vec3::zero();
  return positions[static_cast<size_t>(index)];
}

float LineRenderer::widthAt(float t) const { return lerpScalar(startWidth, endWidth, t); }

Color LineRenderer::colorAt(float t) const { return lerp(startColor, endColor, t); }

}  // namespace plat

PLAT_COMPONENT(plat::LineRenderer)
