// A small electric vehicle for the KVolt tests: a body with its own collider,
// the two sockets, three trim parts and a plain body part, built off-line so
// that its fields are set before its creation runs; and receivers that count
// their events.
#pragma once

#include <memory>
#include <string>

#include "combat/kvolt_combat.h"
#include "combat/kvolt_emp_receiver.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "support/world_fixture.h"

namespace vctest {

struct EmpCounter {
  int disabled = 0;
  int recovered = 0;
};

class KVoltFixture : public WorldFixture {
 protected:
  plat::PhysicsWorld& physics = world.addSystem(std::make_unique<plat::PhysicsWorld>(world));

  void SetUp() override {
    WorldFixture::SetUp();
    physics.setGravity({0, 0, 0});
    world.setMaxFrameTime(1);
  }

  // Frames of a quarter second: sums of them are exact, so charge fractions are too.
  static constexpr double kStep = 0.25;
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.runFrame(kStep);
  }

  // The vehicle at `position` facing +Z. The muzzle sits 3 m ahead of the
  // origin, past the vehicle's own 2 × 1 × 4 m collider; the EMP socket 1 m up.
  // `configure` runs before the creation moments.
  template <class Configure>
  plat::SceneObject& makeKVolt(plat::Vec3 position, Configure&& configure, bool withMuzzle = true) {
    plat::SceneObject& root = world.createDetachedObject("KVolt", nullptr, false);
    root.transform().setPosition(position);
    auto& rb = root.addComponent<plat::RigidBody>();
    rb.setKinematic(true);
    rb.setUseGravity(false);
    root.addComponent<plat::BoxCollider>().setSize({2, 1, 4});
    part(root, "Body", "BuggyBlue");
    part(root, "FAIXA_Lateral", "NeonCiano");
    plat::SceneObject& roof = part(root, "Roof", "BuggyBlue");
    part(roof, "detalhes_violeta_teto", "neon_Violeta");  // any case glows
    part(roof, "DETALHES_VIOLETA_Grade", "Metal");        // its material says cyan
    if (withMuzzle) world.createDetachedObject("SOCKET_DISPARO", &root, false).transform().setLocalPosition({0, 0, 3});
    world.createDetachedObject("SOCKET_EMP", &root, false).transform().setLocalPosition({0, 1, 0});
    auto& combat = root.addComponent<VandelCombat::KVoltCombat>();
    combat.effectMaterial = "KVoltEffect";
    configure(combat);
    world.makeLive(root);
    return root;
  }
  plat::SceneObject& makeKVolt(plat::Vec3 position = {0, 0, 0}) {
    return makeKVolt(position, [](VandelCombat::KVoltCombat&) {});
  }

  // A static target with a receiver on its root and a 1 m box collider.
  VandelCombat::KVoltEmpReceiver& makeReceiver(const std::string& name, plat::Vec3 position,
                                                std::shared_ptr<EmpCounter> counter) {
    plat::SceneObject& o = make(name);
    o.transform().setPosition(position);
    o.addComponent<plat::BoxCollider>().setSize({1, 1, 1});
    auto& r = o.addComponent<VandelCombat::KVoltEmpReceiver>();
    count(r, counter);
    return r;
  }
  static void count(VandelCombat::KVoltEmpReceiver& r, std::shared_ptr<EmpCounter> counter) {
    r.onDisabledByEMP.addListener([counter] { ++counter->disabled; });
    r.onRecoveredFromEMP.addListener([counter] { ++counter->recovered; });
  }

  // Direct children of `o` with the given name.
  static std::vector<plat::SceneObject*> childrenNamed(plat::SceneObject& o, const std::string& name) {
    std::vector<plat::SceneObject*> out;
    for (size_t i = 0; i < o.transform().childCount(); ++i) {
      plat::SceneObject& c = o.transform().child(i).object();
      if (c.name() == name && !c.isRemovalPending()) out.push_back(&c);
    }
    return out;
  }

 private:
  plat::SceneObject& part(plat::SceneObject& parent, const std::string& name, const std::string& material) {
    plat::SceneObject& o = world.createDetachedObject(name, &parent, false);
    o.addComponent<plat::MeshRenderer>().material = material;
    return o;
  }
};

}  // namespace vctest
