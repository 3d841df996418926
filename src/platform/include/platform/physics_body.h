// RigidBody: a simulated body. Its shape is made of the Collider components on
// its own object and below it (down to any descendant that has a rigid body
// of its own); its pose is its object's transform.
#pragma once

#include "platform/physics_types.h"
#include "platform/reflect.h"

namespace plat {

enum class Interpolation { None, Interpolate };

// A body's centre of mass: automatic (the volume-weighted centre of its
// solid colliders) until a point is given in the object's local space.
struct CenterOfMass {
  bool automatic = true;
  Vec3 local;
  bool operator==(const CenterOfMass&) const = default;
};

// In scene files: [x, y, z] sets the point; null (or leaving the field out)
// keeps it automatic.
template <>
struct FieldTraits<CenterOfMass> {
  static void load(CenterOfMass& v, const Json& j, LoadContext& ctx) {
    v = {};
    if (value::isNull(j)) return;
    FieldTraits<Vec3>::load(v.local, j, ctx);
    v.automatic = false;
  }
  static void dump(const CenterOfMass& v, Json& out) {
    if (v.automatic) value::writeNull(out);
    else FieldTraits<Vec3>::dump(v.local, out);
  }
  static void copy(const CenterOfMass& s, CenterOfMass& d, const CloneMap&) { d = s; }
};

}  // namespace plat

PLAT_ENUM_NAMES(plat::Interpolation, {{plat::Interpolation::None, "None"},
                                      {plat::Interpolation::Interpolate, "Interpolate"}})

namespace plat {

class RigidBody : public Component {
 public:
  PLAT_COMPONENT_BODY(RigidBody)
  static void describe(TypeBuilder<RigidBody>& t);
  RigidBody();
  ~RigidBody() override;

  // --- settings (each takes effect at once) -----------------------------------
  // Kilograms, spread over the body's solid colliders by their volume.
  float mass() const { return mass_; }
  void setMass(float kg);
  // Linear and angular drag: each step the velocity is multiplied by
  // 1 / (1 + drag · dt) before the simulation.
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body is moved only by game code (setPosition, movePosition):
  // forces and contacts do not move it, but it pushes dynamic bodies.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  // Off: the body's colliders take part in no collision, contact or trigger
  // pair (queries still see them); the body still moves under gravity.
  bool detectCollisions() const { return detectCollisions_; }
  void setDetectCollisions(bool on);
  // The centre of mass in the object's local space: automatic (the
  // volume-weighted centre of the body's solid colliders) until set.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();  // back to automatic
  bool automaticCenterOfMass() const { return centerOfMass_.automatic; }
  Vec3 worldCenterOfMass() const;
  // Contacts and forces never turn the body (moveRotation still does).
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);
  Interpolation interpolation() const { return interpolation_; }
  void setInterpolation(Interpolation i) { interpolation_ = i; }

  // --- state -------------------------------------------------------------------
  // In the physics world right now (the object active, the component on, a
  // PhysicsWorld installed).
  bool isSimulated() const { return rec_ != nullptr; }

  // m/s, world space. Setting a non-zero velocity wakes the body.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  // Velocity of the body's material point at `worldPoint`.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  // The pose of the body's object as the physics world has it. Setting one
  // teleports the body at once and writes the transform; velocities are kept
  // and a pending move on the same quantity is dropped.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);

  // Moves within the coming physics step. The move carries the body from its
  // pose at the start of that step to `target`, on top of what its own
  // velocity and the forces do in the step, colliding on the way. Its
  // velocity afterwards is the one it would have had without the move: with
  // no other velocity, force or obstacle the body ends the step exactly at
  // the target and keeps its (zero) velocity. An obstacle that blocks the
  // move cancels the move only, giving the body no rebound. A kinematic body
  // is carried to the target and pushes what is in the way. The last call
  // before the step wins; a pending move is dropped by setPosition/setRotation.
  void movePosition(Vec3 target);
  void moveRotation(Quat target);

  // See ForceMode; a force wakes the body. No effect on kinematic bodies.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Bodies at rest fall asleep (not simulated until touched, moved or woken).
  void wakeUp();
  bool isSleeping() const;

  // The object's pose blended between the last two physics steps by `alpha`
  // (0 = the previous step, 1 = the last one); with interpolation None, the
  // pose of the last step. Teleports are never blended.
  Pose interpolatedPose(double alpha) const;
  // interpolatedPose at the physics world's current stepFraction().
  Pose renderPose() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class physics_detail::Impl;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Interpolation interpolation_ = Interpolation::None;
  bool detectCollisions_ = true;
  CenterOfMass centerOfMass_;
  bool freezeRotation_ = false;
  physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace plat
