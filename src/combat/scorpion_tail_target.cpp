/*
 * Keeps a running minimum over the colliders the physics query returns, comparing the health
 * components they lead to.
 */
#include "combat/scorpion_tail_target.h"

#include <limits>

#include "platform/physics_colliders.h"
#include "platform/physics_world.h"

TargetHealth* nearestTailTarget(plat::World& world, plat::Vec3 center, float radius,
                                const plat::Transform* excludedRoot) {
  auto* physics = world.system<plat::PhysicsWorld>();
  if (!physics) return nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  TargetHealth* best = nullptr;
  for (plat::Collider* c : physics->overlapSphere(center, radius)) {
    // A target with several colliders comes up once for each; its repeats measure the same
    // distance and so change nothing.
    auto* health = c->object().getComponentInParent<TargetHealth>();
    if (!health) continue;
    if (&health->transform().root() == excludedRoot) continue;
    const float distance = (health->transform().position() - center).length();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = health;
    }
  }
  return best;
}
