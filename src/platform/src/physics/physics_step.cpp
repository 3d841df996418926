// The fixed step: drag, wheels and moves before the simulation; moves'
// velocities taken back, fast bodies swept and poses written back after it.
#include <algorithm>
#include <cmath>

#include "physics/physics_impl.h"

namespace plat::physics_detail {

namespace {

// A move that turns a body further than this within one step is done as an
// instant turn: the integrator limits the angle it covers in one step.
constexpr float kMaxMoveTurn = 0.7f;  // radians

}  // namespace

void Impl::step(double dtSeconds) {
  const float dt = static_cast<float>(dtSeconds);
  settle();
  syncPoses(true);
  preStep(dt);
  ++narrowStep;
  dynamics.stepSimulation(dt, 0, dt);
  postStep(dt);
  lastStepTime = world.time();
  computeAndDeliverReports();
}

void Impl::preStep(float dt) {
  // Drag, then wheels, then moves; without wheels each body's drag and move
  // are one visit, as they touch that body alone.
  const bool noWheels = wheels.empty();
  for (auto& up : bodies) {
    BodyRec& b = *up;
    b.moving = false;
    b.stepStart = b.rb->getWorldTransform().getOrigin();
    if (isDynamic(&b) && b.rb->isActive()) {
      btRigidBody& rb = *b.rb;
      const RigidBody& c = *b.comp;
      if (c.drag_ > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + c.drag_ * dt));
      if (c.angularDrag_ > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + c.angularDrag_ * dt));
    }
    if (noWheels) applyMove(b, dt);
  }
  if (noWheels) return;
  stepWheels(dt);
  for (auto& up : bodies) applyMove(*up, dt);
}

void Impl::applyMove(BodyRec& b, float dt) {
  if (!b.hasMovePos && !b.hasMoveRot) return;
  const bool turns = b.hasMoveRot;
  const Pose cur = b.inWorld ? b.pose : objectPose(b);
  const Vec3 targetPos = b.hasMovePos ? b.movePos : cur.position;
  b.hasMovePos = b.hasMoveRot = false;
  btRigidBody& rb = *b.rb;
  const btTransform from = rb.getWorldTransform();
  // Where the mass frame goes. A pure move keeps the rotation untouched,
  // so that no rounding of it creeps in.
  btTransform to = from;
  if (turns) to = toBt(Pose{targetPos, b.moveRot.normalised()}) * b.com;
  else to.setOrigin(from.getOrigin() + toBt(targetPos - cur.position));
  if (!isDynamic(&b)) {
    // The library derives a kinematic body's velocity from where it is
    // put, so that what it pushes gets the right push.
    rb.setWorldTransform(to);
    rb.updateInertiaTensor();
    return;
  }
  rb.activate(true);
  const btVector3 lin = (to.getOrigin() - from.getOrigin()) / dt;
  btVector3 ang(0, 0, 0);
  if (turns) {
    btQuaternion turn = to.getRotation() * from.getRotation().inverse();
    if (turn.w() < 0) turn = -turn;
    const btVector3 axis(turn.x(), turn.y(), turn.z());
    const float s = axis.length();
    const float angle = 2 * std::atan2(s, turn.w());  // exact also near zero, unlike acos
    if (angle > kMaxMoveTurn) {
      const btTransform turned(to.getRotation(), from.getOrigin());
      rb.setWorldTransform(turned);
      rb.setInterpolationWorldTransform(turned);
      rb.updateInertiaTensor();
    } else if (s > 1e-9f) {
      ang = axis * (angle / (s * dt));
    }
  }
  // What forces alone will add in the step, to tell the contacts' share
  // apart afterwards.
  const btVector3 fromForces =
      rb.getTotalForce() * rb.getInvMass() * rb.getLinearFactor() * dt + rb.getGravity() * dt;
  const btVector3 fromTorques = (rb.getInvInertiaTensorWorld() * rb.getTotalTorque()) * rb.getAngularFactor() * dt;
  const btVector3 v = rb.getLinearVelocity();
  const btVector3 w = rb.getAngularVelocity();
  b.moveLin = lin;
  b.moveAng = ang;
  b.expectLin = v + lin + fromForces;
  b.expectAng = w + ang + fromTorques;
  rb.setLinearVelocity(v + lin);
  rb.setAngularVelocity(w + ang);
  b.moving = true;
}

namespace {
// The end-of-step velocity without the move's share: the move's velocity is
// taken out, and so is whatever part of the contacts' change only undid the
// move (an obstacle that stops the move gives no rebound, and ground friction
// against the move does not pile up into a backward velocity). `support` is
// the step's gravity change: contact pushes against it up to its size hold the
// body up and are not the move's doing, so they are kept.
btVector3 withoutMove(const btVector3& end, const btVector3& expected, const btVector3& move,
                      const btVector3& support = btVector3(0, 0, 0)) {
  btVector3 contacts = end - expected;
  const float supportLen = support.length();
  if (supportLen > 1e-9f) {
    const btVector3 up = -support / supportLen;
    contacts -= up * std::clamp(contacts.dot(up), 0.0f, supportLen);
  }
  const float len = contacts.length();
  btVector3 out = end - move;
  if (len > 1e-9f) {
    const btVector3 dir = contacts / len;
    const float undone = std::min(len, std::max(0.0f, -move.dot(dir)));
    out -= dir * undone;
  }
  return out;
}
}  // namespace

void Impl::postStep(float dt) {
  // The moves' velocities taken back, and fast bodies swept: each touches
  // its own body's velocity and pose alone.
  sweepTouches.clear();
  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (b.moving) {
      btRigidBody& rb = *b.rb;
      rb.setLinearVelocity(withoutMove(rb.getLinearVelocity(), b.expectLin, b.moveLin, rb.getGravity() * dt));
      rb.setAngularVelocity(withoutMove(rb.getAngularVelocity(), b.expectAng, b.moveAng));
      b.moving = false;
    }
    sweepFast(b);
  }
  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (holdIfOutOfRange(*this, b)) continue;
    const Pose p = objectPose(b);
    b.pose = p;
    if (p.position == b.curr.position && p.rotation == b.curr.rotation) continue;
    b.curr = p;
    b.comp->transform().setPositionAndRotation(p.position, p.rotation);
    for (ColliderRec* c : b.triggers) placeOwnObject(*c);
  }
  // Signatures after every write, since a body's write moves the world pose
  // of everything below it.
  for (auto& up : bodies) up->sig = chainSignature(up->comp->object(), nullptr);
  // The library's bounds still hold the poses from before the step; they
  // are brought up to date by the first look at the world that needs them
  // (a trigger's overlaps, a query, the wheels' rays), and a step that nobody
  // looks into leaves it to the next step's own update.
  aabbsStale = true;
}

namespace {
// The solid of `b` nearest to a world point: the one a sweep's touch there
// belongs to.
ColliderRec* solidNear(const Impl& impl, const BodyRec& b, const btVector3& point) {
  ColliderRec* best = nullptr;
  float bestD2 = 0;
  for (ColliderRec* c : b.solids) {
    const float d2 = (impl.colliderWorld(*c).getOrigin() - point).length2();
    if (!best || d2 < bestD2) {
      best = c;
      bestD2 = d2;
    }
  }
  return best;
}
}  // namespace

void Impl::sweepFast(BodyRec& b) {
  if (!isDynamic(&b) || b.ccdThreshold <= 0 || !b.rb->isActive() || !b.comp->detectCollisions_) return;
  btRigidBody& rb = *b.rb;
  const btVector3 to = rb.getWorldTransform().getOrigin();
  if ((to - b.stepStart).length2() <= b.ccdThreshold * b.ccdThreshold) return;
  QueryFilter f;
  f.layerMask = matrix[b.layer & 31];
  f.ignoreBody = &b;
  f.collisionsOnly = true;
  const btSphereShape ball(b.ccdRadius);
  const SweepHit h = sweep(ball, b.stepStart, to, f);
  if (!h.collider) return;
  // Stopped where the ball first touched, on this side of the obstacle,
  // and the touch reported with this step's contacts: an obstacle moving
  // away has moved on before the library's next detection, which would
  // then find the pair apart again.
  btTransform t = rb.getWorldTransform();
  t.setOrigin(b.stepStart + (to - b.stepStart) * h.fraction);
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  ColliderRec* mover = b.solids.size() == 1 ? b.solids[0] : solidNear(*this, b, h.point);
  if (mover) sweepTouches.push_back({mover, h.collider, h.point, h.normal});
}

}  // namespace plat::physics_detail
