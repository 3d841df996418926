// The one way every gun puts a projectile into the world.
#pragma once

#include "platform/math.h"

namespace plat {
class SceneObject;
class Transform;
}  // namespace plat

// Seconds of game time a projectile lives when it touches nothing.
inline constexpr double kProjectileLifetime = 3;

// Clones `projectileTemplate` at the fire point's world position, turned to
// look along `direction` with world up and without a parent; gives the rigid
// body on the clone's root (if any) the velocity direction × speed (m/s) and
// no spin; and removes the clone kProjectileLifetime seconds later whatever
// happens to it. `direction` is a unit vector or zero (a shot that stays
// put). No owner, layer or spread is set: keeping a fresh shot clear of its
// own vehicle is the fire point's placement's job.
plat::SceneObject& launchProjectile(const plat::SceneObject& projectileTemplate, const plat::Transform& firePoint,
                                    plat::Vec3 direction, float speed);
