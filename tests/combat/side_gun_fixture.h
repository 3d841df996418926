// A vehicle with two side guns, built as the game's scenes build them: the
// vehicle root faces +Z with its driving model; each gun hangs on a mount
// pitched so that its pivot's local Z axis points straight up, which makes
// the pivot's Euler Z a horizontal sweep. The left gun points out along -X;
// the right mount is the left one mirrored in X, so the right pivot turning
// by the negated step swings its aim line toward its target. Other vehicles
// are bare driving models on bodies; physics runs without gravity.
#pragma once

#include <string>

#include "combat/combat_physics_fixture.h"
#include "combat/side_weapon_fire.h"
#include "combat/side_weapon_tracker.h"
#include "platform/physics_body.h"
#include "player/simple_car_controller.h"

namespace vctest {

class SideGunFixture : public CombatPhysicsFixture {
 protected:
  struct Gun {
    plat::SceneObject* mount = nullptr;
    plat::SceneObject* pivot = nullptr;
    plat::SceneObject* fire = nullptr;
    plat::SceneObject* aim = nullptr;
  };

  plat::SceneObject& car = makeCar("Car", {0, 0, 0});
  Gun left = makeGun("L", -1);
  Gun right = makeGun("R", 1);
  SideWeaponTracker& leftTracker = addTracker(left, true);
  SideWeaponTracker& rightTracker = addTracker(right, false);

  // A driving model on a body of its own, at `position`.
  plat::SceneObject& makeCar(const std::string& name, plat::Vec3 position, plat::SceneObject* parent = nullptr) {
    plat::SceneObject& o = make(name, parent);
    o.transform().setPosition(position);
    auto& rb = o.addComponent<plat::RigidBody>();
    rb.setUseGravity(false);
    o.addComponent<SimpleCarController>();
    return o;
  }

  // Pivot on the flank at x = `side` metres, at the root's height; its fire
  // point 0.5 m and aim point 2 m out from it.
  Gun makeGun(const std::string& side, float x) {
    Gun g;
    g.mount = &make("Mount" + side, &car);
    g.mount->transform().setLocalPosition({x, 0, 0});
    g.mount->transform().setLocalRotation(plat::Quat::euler(-90, 0, 0));
    if (x > 0) g.mount->transform().setLocalScale({-1, 1, 1});
    g.pivot = &make("Pivot" + side, g.mount);
    g.fire = &make("Fire" + side, g.pivot);
    g.fire->transform().setLocalPosition({-0.5f, 0, 0});
    g.aim = &make("Aim" + side, g.pivot);
    g.aim->transform().setLocalPosition({-2, 0, 0});
    return g;
  }

  SideWeaponTracker& addTracker(const Gun& g, bool leftSide) {
    auto& t = car.addComponent<SideWeaponTracker>();
    t.vehicleRoot = car.transform().ref();
    t.weaponPivot = g.pivot->transform().ref();
    t.firePoint = g.fire->transform().ref();
    t.aimPoint = g.aim->transform().ref();
    t.leftSide = leftSide;
    // The rig rests at Euler Z 0; the default limits suit pivots resting
    // inside -180..-60.
    t.minLocalZ = -170;
    t.maxLocalZ = 170;
    return t;
  }

  // Horizontal angle in degrees between a gun's aim line and the line from
  // its fire point to `target`.
  static float aimError(const Gun& g, plat::Vec3 target) {
    const plat::Vec3 from = g.fire->transform().position();
    plat::Vec3 aim = g.aim->transform().position() - from, to = target - from;
    aim.y = 0;
    to.y = 0;
    return plat::angle(aim, to);
  }
  static float pivotZ(const Gun& g) {
    const float z = g.pivot->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  static plat::InputFrame mouse(int button, bool down) {
    return plat::InputFrame().add(down ? plat::InputEvent::mouseDown(button) : plat::InputEvent::mouseUp(button));
  }
};

}  // namespace vctest
