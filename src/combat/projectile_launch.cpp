/*
 * Clones the template within its own world, sets the motion of the clone's rigid body and
 * schedules its removal before returning it.
 */
#include "combat/projectile_launch.h"

#include "platform/physics_body.h"
#include "platform/world.h"

plat::SceneObject& launchProjectile(const plat::SceneObject& projectileTemplate, const plat::Transform& firePoint,
                                    plat::Vec3 direction, float speed) {
  plat::World& world = projectileTemplate.world();
  plat::SceneObject& shot =
      world.clone(projectileTemplate, firePoint.position(), plat::Quat::lookRotation(direction, plat::Vec3::up()));
  if (auto* body = shot.getComponent<plat::RigidBody>()) {
    // Direction (0, 0, 1) at speed 40 gives 40 m/s along +Z.
    body->setVelocity(direction * speed);
    body->setAngularVelocity(plat::Vec3::zero());
  }
  world.remove(shot, kProjectileLifetime);
  return shot;
}
