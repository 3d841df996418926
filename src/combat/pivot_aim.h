// The turn a gun pivot needs so that its aim line swings onto a target, as
// the side guns and the turret measure it: both lines are seen in the plane
// the pivot turns in.
#pragma once

#include <optional>

#include "platform/math.h"

// The signed angle in degrees (-180..180) from `aimLine` to `toTarget` about
// `axis`, both projected onto the plane perpendicular to `axis` (left
// unprojected when the axis has no length); positive when `axis` ·
// (aimLine × toTarget) is not negative. Empty when either projection is
// shorter than about 0.032 m: the target lies along the axis, or the aim line
// does, and no turn about it would help.
std::optional<float> pivotAimAngle(plat::Vec3 axis, plat::Vec3 aimLine, plat::Vec3 toTarget);
