// A combat world with physics: factories for vehicles with bodies and box
// colliders, walls, and the projectile template the guns clone.
#pragma once

#include <memory>
#include <string>

#include "combat/bullet_damage.h"
#include "combat/combat_fixture.h"
#include "platform/physics_body.h"
#include "platform/physics_colliders.h"
#include "platform/physics_world.h"

namespace vctest {

class CombatPhysicsFixture : public CombatFixture {
 protected:
  plat::PhysicsWorld& physics = world.addSystem(std::make_unique<plat::PhysicsWorld>(world));

  void SetUp() override {
    CombatFixture::SetUp();
    // Vehicles and shots fly level in these tests unless a test says otherwise.
    physics.setGravity({0, 0, 0});
  }

  // A vehicle root carrying its body and health, with its 2 × 1.2 × 4 m box
  // collider and renderer on a child "Body" (as the scene's vehicles are built).
  TargetHealth& makeBodyVehicle(const std::string& name, plat::Vec3 position, bool enemy, float health = 100) {
    TargetHealth& h = makeVehicle(name, position, enemy, health);
    auto& rb = h.object().addComponent<plat::RigidBody>();
    rb.setMass(1200);
    rb.setUseGravity(false);
    auto& box = h.transform().find("Body")->object().addComponent<plat::BoxCollider>();
    box.setSize({2, 1.2f, 4});
    return h;
  }

  // A static wall of `size` metres.
  plat::SceneObject& makeWall(const std::string& name, plat::Vec3 position, plat::Vec3 size) {
    plat::SceneObject& w = make(name);
    w.transform().setPosition(position);
    w.addComponent<plat::BoxCollider>().setSize(size);
    return w;
  }

  // The projectile template: body, 0.15 m sphere, BulletDamage.
  plat::SceneObject& makeProjectileTemplate(float damage = 10) {
    plat::SceneObject& t = world.createDetachedObject("Bullet", nullptr, true);
    auto& rb = t.addComponent<plat::RigidBody>();
    rb.setMass(0.2f);
    rb.setUseGravity(false);
    t.addComponent<plat::SphereCollider>().setRadius(0.15f);
    t.addComponent<BulletDamage>().damage = damage;
    return t;
  }

  // Live clones of the projectile template.
  std::vector<plat::SceneObject*> projectiles() const {
    std::vector<plat::SceneObject*> out;
    for (plat::SceneObject* o : world.roots())
      if (o->name() == "Bullet(Clone)" && !o->isRemovalPending()) out.push_back(o);
    return out;
  }
  // Projectiles alive now that were not in `known` (a snapshot of projectileRefs()).
  std::vector<plat::Ref<plat::SceneObject>> projectileRefs() const {
    std::vector<plat::Ref<plat::SceneObject>> out;
    for (plat::SceneObject* p : projectiles()) out.push_back(p->ref());
    return out;
  }
  size_t newProjectiles(const std::vector<plat::Ref<plat::SceneObject>>& known) const {
    size_t n = 0;
    for (plat::SceneObject* p : projectiles()) {
      bool old = false;
      for (auto& k : known) old = old || k.get() == p;
      if (!old) ++n;
    }
    return n;
  }
};

}  // namespace vctest
