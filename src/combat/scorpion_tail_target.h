// The scorpion tail's target search, shared by its aim and its strike: the
// nearest health component (enemy or not) whose collider overlaps a sphere,
// other than those under an excluded top-level object.
#pragma once

#include "combat/target_health.h"
#include "platform/math.h"
#include "platform/world.h"

// Every collider overlapping the sphere of `radius` around `center`, on all
// layers (trigger volumes as the physics world's global setting says), is
// followed up its parents to the first health component. One whose top-level
// object is `excludedRoot` is skipped. Distances are measured to the health
// component's object, not to the collider, so the winner may lie outside the
// sphere; on equal distances the first met keeps its place. Null when there
// is none, or when the world has no physics.
TargetHealth* nearestTailTarget(plat::World& world, plat::Vec3 center, float radius,
                                const plat::Transform* excludedRoot);
