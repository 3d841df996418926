// A world with physics, and factories for ground and bodies.
#pragma once

#include "platform/physics.h"
#include "support/world_fixture.h"

namespace vctest {

class PhysicsFixture : public WorldFixture {
 protected:
  plat::PhysicsWorld& physics = world.addSystem(std::make_unique<plat::PhysicsWorld>(world));

  // A static slab whose top face is at height `top`, tilted by `tiltDeg` about X.
  plat::SceneObject& makeGround(float top = 0, float tiltDeg = 0, float size = 400) {
    auto& g = make("Ground");
    g.transform().setRotation(plat::Quat::euler(tiltDeg, 0, 0));
    g.transform().setPosition(g.transform().up() * (top - 0.5f));
    auto& box = g.addComponent<plat::BoxCollider>();
    box.setSize({size, 1, size});
    return g;
  }

  plat::SceneObject& makeBox(const std::string& name, plat::Vec3 pos, plat::Vec3 size, float mass) {
    auto& o = make(name);
    o.transform().setPosition(pos);
    auto& rb = o.addComponent<plat::RigidBody>();
    rb.setMass(mass);
    o.addComponent<plat::BoxCollider>().setSize(size);
    return o;
  }
};

}  // namespace vctest
