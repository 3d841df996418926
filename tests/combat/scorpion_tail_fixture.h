// A physics world with a scorpion-tailed vehicle at the origin facing +Z:
// its root carries the body, health and the strike; a yaw bone with an aim
// pivot and the aim component; a striking part ahead with a trigger sphere
// and the damage window; an animator for the strike triggers.
#pragma once

#include "combat/combat_physics_fixture.h"
#include "combat/scorpion_tail_aim.h"
#include "combat/scorpion_tail_attack.h"
#include "combat/scorpion_tail_damage.h"
#include "platform/animation.h"

namespace vctest {

class ScorpionTailFixture : public CombatPhysicsFixture {
 protected:
  static constexpr plat::Vec3 kStingerAt{0, 0, 10};  // world position of the striking part
  static constexpr float kStingerRadius = 0.5f;

  TargetHealth* scorpion = nullptr;
  plat::Transform* yaw = nullptr;
  ScorpionTailAim* aim = nullptr;
  ScorpionTailAttack* attack = nullptr;
  ScorpionTailDamage* sting = nullptr;
  plat::Animator* animator = nullptr;

  void SetUp() override {
    CombatPhysicsFixture::SetUp();
    scorpion = &makeBodyVehicle("Scorpion", {0, 0, 0}, false);
    plat::SceneObject& root = scorpion->object();
    attack = &root.addComponent<ScorpionTailAttack>();

    plat::SceneObject& tail = make("Tail", &root);
    tail.transform().setLocalPosition({0, 1, -1.5f});
    plat::SceneObject& bone = make("TailYaw", &tail);
    yaw = &bone.transform();
    make("AimPivot", &bone);
    aim = &tail.addComponent<ScorpionTailAim>();
    wire(*aim, {{"vehicleRoot", "Scorpion"}, {"tailYaw", "Scorpion/Tail/TailYaw"},
                {"aimPivot", "Scorpion/Tail/TailYaw/AimPivot"}});

    plat::SceneObject& stinger = make("Stinger", &root);
    stinger.transform().setPosition(kStingerAt);
    auto& sphere = stinger.addComponent<plat::SphereCollider>();
    sphere.setRadius(kStingerRadius);
    sphere.setTrigger(true);
    sting = &stinger.addComponent<ScorpionTailDamage>();

    animator = &make("TailRig", &root).addComponent<plat::Animator>();
    wire(*attack, {{"tailAnimator", "Scorpion/TailRig"}, {"tailDamage", "Scorpion/Stinger"}});
  }

  // Lets the physics world see what the test placed (queries use the last step).
  void settle() { simulate(0.1); }

  void pressT() { frame(plat::InputFrame{}.add(plat::InputEvent::keyDown(plat::Key::T))); }
  void releaseT() { frame(plat::InputFrame{}.add(plat::InputEvent::keyUp(plat::Key::T))); }
  void strike() {
    pressT();
    releaseT();
  }

  // Puts a target somewhere at rest (a teleport alone keeps the body's velocity).
  static void teleport(TargetHealth& h, plat::Vec3 p) {
    h.transform().setPosition(p);
    if (auto* rb = h.object().getComponent<plat::RigidBody>()) {
      rb->setVelocity({});
      rb->setAngularVelocity({});
    }
  }
};

}  // namespace vctest
