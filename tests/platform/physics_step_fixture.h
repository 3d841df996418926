// Shared fixture of the engine's physics tests: a World with a PhysicsWorld, stepped
// one physics step per frame, with factories for bodies, colliders and
// report listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/world_fixture.h"

namespace vcphys {

// Records every physics report its object hears, as "contact Other",
// "enter Other" and "exit Other" (Other: the other collider's object name).
struct PhysicsReportLog : plat::Component {
  PLAT_COMPONENT_BODY(PhysicsReportLog)
  std::vector<std::string> events;
  std::vector<plat::Contact> contacts;
  std::function<void(plat::Collider&)> onEntry;  // optional extra action on entries
  void onContactBegin(const plat::Contact& c) override {
    events.push_back("contact " + c.otherCollider->object().name());
    contacts.push_back(c);
  }
  void onTriggerEntry(plat::Collider& other) override {
    events.push_back("enter " + other.object().name());
    if (onEntry) onEntry(other);
  }
  void onTriggerExit(plat::Collider& other) override { events.push_back("exit " + other.object().name()); }
  size_t count(const std::string& e) const {
    size_t n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
};

// Runs a function in every physics step, before the simulation (as game
// code's onPhysicsStep does).
struct PhysicsStepHook : plat::Component {
  PLAT_COMPONENT_BODY(PhysicsStepHook)
  std::function<void()> fn;
  void onPhysicsStep() override {
    if (fn) fn();
  }
};

class PhysicsStepFixture : public vctest::WorldFixture {
 protected:
  plat::PhysicsWorld* physics = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    world.setFixedDeltaTime(kFrame);  // one physics step per frame
    physics = &world.addSystem(std::make_unique<plat::PhysicsWorld>(world));
    hook_ = &make("StepHook").addComponent<PhysicsStepHook>();
    world.runFrame(0);  // a frame without a step: the hook starts
  }

  static constexpr float dt() { return static_cast<float>(kFrame); }

  // Runs `steps` frames, each with exactly one physics step; `beforeStep`
  // runs inside each step before the simulation.
  void steps(int steps, const std::function<void()>& beforeStep = {}) {
    hook_->fn = beforeStep;
    for (int i = 0; i < steps; ++i) frame();
    hook_->fn = nullptr;
  }
  void seconds(double s, const std::function<void()>& beforeStep = {}) {
    steps(static_cast<int>(s / kFrame + 0.5), beforeStep);
  }

  plat::SceneObject& makeAt(const std::string& name, plat::Vec3 pos, plat::SceneObject* parent = nullptr) {
    plat::SceneObject& o = make(name, parent);
    o.transform().setLocalPosition(pos);
    return o;
  }
  // A box; with a mass above 0 it carries a rigid body, otherwise it is static.
  plat::SceneObject& makeBox(plat::Vec3 pos, plat::Vec3 size, float mass = 1, const std::string& name = "Box") {
    plat::SceneObject& o = makeAt(name, pos);
    if (mass > 0) o.addComponent<plat::RigidBody>().setMass(mass);
    o.addComponent<plat::BoxCollider>().setSize(size);
    return o;
  }
  plat::SceneObject& makeSphere(plat::Vec3 pos, float radius, float mass = 1, const std::string& name = "Ball") {
    plat::SceneObject& o = makeAt(name, pos);
    if (mass > 0) o.addComponent<plat::RigidBody>().setMass(mass);
    o.addComponent<plat::SphereCollider>().setRadius(radius);
    return o;
  }
  // A static slab whose top face lies at height `top`.
  plat::SceneObject& makeGround(float top = 0, float size = 200, const std::string& name = "Ground") {
    return makeBox({0, top - 0.5f, 0}, {size, 1, size}, 0, name);
  }
  plat::SceneObject& makeTrigger(plat::Vec3 pos, plat::Vec3 size, const std::string& name = "Trigger") {
    plat::SceneObject& o = makeAt(name, pos);
    auto& box = o.addComponent<plat::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return o;
  }
  static PhysicsReportLog& listen(plat::SceneObject& o) { return o.addComponent<PhysicsReportLog>(); }
  static plat::RigidBody& body(plat::SceneObject& o) { return *o.getComponent<plat::RigidBody>(); }

 private:
  PhysicsStepHook* hook_ = nullptr;
};

}  // namespace vcphys
