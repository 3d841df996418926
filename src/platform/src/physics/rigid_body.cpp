// RigidBody: the component side of a simulated body.
#include "platform/physics_body.h"

#include <algorithm>

#include "physics/physics_impl.h"

namespace plat {

using namespace physics_detail;

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass_);
  t.field("drag", &RigidBody::drag_);
  t.field("angularDrag", &RigidBody::angularDrag_);
  t.field("useGravity", &RigidBody::useGravity_);
  t.field("isKinematic", &RigidBody::isKinematic_);
  t.field("interpolate", &RigidBody::interpolation_);
  t.field("detectCollisions", &RigidBody::detectCollisions_);
  t.field("centerOfMass", &RigidBody::centerOfMass_);
  t.field("freezeRotation", &RigidBody::freezeRotation_);
}

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (rec_) rec_->impl->removeBody(*this);
}

void RigidBody::onEnable() {
  if (Impl* impl = implOf(*this)) impl->addBody(*this);
}

void RigidBody::onDisable() {
  // Goes through the record instead of looking the physics up, so a body that was enabled without
  // a physics world, and has no record, is simply skipped.
  if (rec_) rec_->impl->removeBody(*this);
}

// --- settings ------------------------------------------------------------------

void RigidBody::setMass(float kg) {
  mass_ = kg;
  // The setting is stored in the component first, so it also holds for a body with no record yet.
  // With a record, the simulated body is rebuilt from it.
  if (rec_) rec_->impl->rebuildBody(*rec_);
}

void RigidBody::setDrag(float d) { drag_ = std::max(0.0f, d); }
void RigidBody::setAngularDrag(float d) { angularDrag_ = std::max(0.0f, d); }

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  if (rec_) rec_->impl->applyGravityTo(*rec_);
}

void RigidBody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (rec_) rec_->impl->bodySettingsChanged(*rec_);
}

void RigidBody::setDetectCollisions(bool on) {
  if (detectCollisions_ == on) return;
  detectCollisions_ = on;
  // Pairs already found are dropped, and found afresh when switched back on.
  if (rec_) rec_->impl->bodySettingsChanged(*rec_);
}

Vec3 RigidBody::centerOfMass() const {
  // An automatic centre is known only to the simulation record. Without one, the stored local
  // value is returned, even in automatic mode.
  if (!rec_ || !centerOfMass_.automatic) return centerOfMass_.local;
  return toVec(rec_->com.getOrigin());
}

void RigidBody::setCenterOfMass(Vec3 local) {
  // The false flag turns automatic mode off, so a centre set by hand stays until
  // resetCenterOfMass() restores the default settings.
  centerOfMass_ = {false, local};
  if (rec_) rec_->impl->rebuildBody(*rec_);
}

void RigidBody::resetCenterOfMass() {
  centerOfMass_ = {};
  if (rec_) rec_->impl->rebuildBody(*rec_);
}

void RigidBody::setFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (rec_) rec_->impl->bodySettingsChanged(*rec_);
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (!rec_) return transform().transformPoint(centerOfMass_.local);
  return toVec(rec_->rb->getCenterOfMassPosition());
}

// --- state --------------------------------------------------------------------------

Vec3 RigidBody::velocity() const { return rec_ ? toVec(rec_->rb->getLinearVelocity()) : Vec3{}; }

void RigidBody::setVelocity(Vec3 v) {
  if (!rec_) return;
  rec_->rb->setLinearVelocity(toBt(v));
  // Bullet does not move a sleeping body, whatever its velocity, so a non-zero value has to wake
  // it. Zero does not, so stopping a resting body leaves it asleep.
  if (v != Vec3::zero()) rec_->rb->activate(true);
}

Vec3 RigidBody::angularVelocity() const { return rec_ ? toVec(rec_->rb->getAngularVelocity()) : Vec3{}; }

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!rec_) return;
  rec_->rb->setAngularVelocity(toBt(w));
  if (w != Vec3::zero()) rec_->rb->activate(true);
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  if (!rec_) return {};
  const btRigidBody& rb = *rec_->rb;
  // Bullet expects the point as an offset from the centre of mass, in world axes. A body that
  // spins at 2 rad/s without travelling gives a speed of 6 at a point 3 units from its axis.
  return toVec(rb.getVelocityInLocalPoint(toBt(worldPoint) - rb.getCenterOfMassPosition()));
}

// The pose kept from the last write to the body, read without recomputing
// it from the library's frame.
Vec3 RigidBody::position() const {
  if (!rec_) return transform().position();
  return rec_->inWorld ? rec_->pose.position : rec_->impl->objectPose(*rec_).position;
}

Quat RigidBody::rotation() const {
  if (!rec_) return transform().rotation();
  return rec_->inWorld ? rec_->pose.rotation : rec_->impl->objectPose(*rec_).rotation;
}

void RigidBody::setPosition(Vec3 p) {
  transform().setPosition(p);
  if (!rec_) return;
  // The current pose supplies the rotation, and only the position is replaced. A waiting
  // movePosition() target is dropped so that it cannot pull the body away from here again, while a
  // waiting moveRotation() target stays.
  Pose pose = rec_->impl->objectPose(*rec_);
  pose.position = p;
  rec_->hasMovePos = false;
  rec_->impl->teleportBody(*rec_, pose);
  // Taken after the transform was written, so that the stored signature describes the new
  // placement and not the old one.
  rec_->sig = chainSignature(object(), nullptr);
}

void RigidBody::setRotation(Quat q) {
  // Normalised before both uses, so that the transform and the simulated body receive the same
  // unit rotation.
  q = q.normalised();
  transform().setRotation(q);
  if (!rec_) return;
  Pose pose = rec_->impl->objectPose(*rec_);
  pose.rotation = q;
  rec_->hasMoveRot = false;
  rec_->impl->teleportBody(*rec_, pose);
  rec_->sig = chainSignature(object(), nullptr);
}

void RigidBody::movePosition(Vec3 target) {
  if (!rec_) {
    transform().setPosition(target);
    return;
  }
  // Only notes the target; neither the transform nor the body moves in this call. A second call
  // before the target is used replaces the first. Without a record there is no step to wait for,
  // so the move above happens at once.
  rec_->hasMovePos = true;
  rec_->movePos = target;
}

void RigidBody::moveRotation(Quat target) {
  if (!rec_) {
    transform().setRotation(target);
    return;
  }
  rec_->hasMoveRot = true;
  rec_->moveRot = target;
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (!rec_ || isKinematic_) return;
  btRigidBody& rb = *rec_->rb;
  rb.activate(true);
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides a force by the mass, so multiplying by it first cancels that out: an
    // acceleration of 5 on a mass of 2 becomes a force of 10.
    case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(mass_, 1e-6f)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // Mass plays no part here. Bullet's velocity setter does not apply the linear factor itself,
    // so it is multiplied in to keep locked axes still.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (!rec_ || isKinematic_) return;
  btRigidBody& rb = *rec_->rb;
  rb.activate(true);
  const btVector3 f = toBt(force);
  const btVector3 rel = toBt(worldPoint) - rb.getCenterOfMassPosition();
  const float m = std::max(mass_, 1e-6f);
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, rel); break;
    case ForceMode::Acceleration: rb.applyForce(f * m, rel); break;
    case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
    // Unlike in addForce(), this goes through an impulse scaled by mass, because a push away from
    // the centre must also change the spin. The centre of mass still gains f.
    case ForceMode::VelocityChange: rb.applyImpulse(f * m, rel); break;
  }
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (!rec_ || isKinematic_) return;
  btRigidBody& rb = *rec_->rb;
  rb.activate(true);
  const btVector3 t = toBt(torque);
  // The world inertia tensor, for torques given as angular accelerations.
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  const btVector3& i = rec_->inertia;
  // The stored inertia is a diagonal in the body's own axes; turning it by r and back by its
  // transpose gives the tensor in world axes. With an inertia of 4 about an axis, an angular
  // acceleration of 3 needs a torque of 12.
  const btMatrix3x3 inertiaWorld = r * btMatrix3x3(i.x(), 0, 0, 0, i.y(), 0, 0, 0, i.z()) * r.transpose();
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: rb.applyTorque(inertiaWorld * t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
}

void RigidBody::wakeUp() {
  if (rec_) rec_->rb->activate(true);
}

// A body that merely wants to sleep still counts as awake, and so does one without a record.
bool RigidBody::isSleeping() const { return rec_ && rec_->rb->getActivationState() == ISLAND_SLEEPING; }

Pose RigidBody::interpolatedPose(double alpha) const {
  if (!rec_) return worldPose(transform());
  if (interpolation_ == Interpolation::None) return rec_->curr;
  const float a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
  // The shown pose trails the simulation by up to one step: x going from 2 to 4 gives 2.5 at alpha
  // 0.25. Both poses come from finished steps, so nothing is predicted.
  return {lerp(rec_->prev.position, rec_->curr.position, a), slerp(rec_->prev.rotation, rec_->curr.rotation, a)};
}

Pose RigidBody::renderPose() const {
  auto* pw = world().system<PhysicsWorld>();
  return interpolatedPose(pw ? pw->stepFraction() : 1.0);
}

}  // namespace plat

namespace plat {
PLAT_COMPONENT(RigidBody)
}  // namespace plat
