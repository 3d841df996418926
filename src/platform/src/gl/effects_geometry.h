// The triangles of the blended effects, built on the CPU each frame (no GL
// here, so the shapes can be checked without a display).
#pragma once

#include <vector>

#include "platform/math.h"

namespace plat {
class LineRenderer;
}

namespace plat::gl {

struct EffectVertex {
  Vec3 position;
  Color color;
  float u = 0, v = 0;  // -1..1 across a particle (its soft disc); 0 on lines
};

// `c` times `tint`, plus `glow` (alpha from c and tint only).
Color tinted(Color c, Color tint, Color glow);

// A line strip as a ribbon that turns its face toward `eye`: per segment two
// triangles, its width and colour at each point following the line's
// widthAt/colorAt by the point's index along the strip, tinted and glowing
// as given. A loop adds the segment from the last point back to the first,
// which ends in the first point's colour.
void appendLineRibbon(std::vector<EffectVertex>& out, const LineRenderer& line, Color tint, Color glow, Vec3 eye);

// A square of side `size` centred on `centre`, spanned by the camera's right
// and up directions, as two triangles.
void appendBillboard(std::vector<EffectVertex>& out, Vec3 centre, float size, Color color, Vec3 right, Vec3 up);

}  // namespace plat::gl
