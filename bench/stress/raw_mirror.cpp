/*
 * Replays the game world's rigid bodies in a private Bullet world and times just its
 * stepSimulation call. The caller runs capture() before the game's step and step() after it;
 * step() finds or builds an Entry for a captured body, sets it off from the old pose towards the
 * present one, and drops entries it did not touch. Entries are keyed by body address and last
 * across steps, with shape, mass and kinematic flag read once when built. Bullet keeps plain
 * pointers to the bodies, so one must be removed from the dynamics world before its Entry is
 * freed.
 */
#include "raw_mirror.h"

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btTransformUtil.h>

#include <ctime>

#include "platform/world.h"

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

namespace stress {

namespace {

btTransform toBt(const plat::Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     btVector3(p.position.x, p.position.y, p.position.z));
}

}  // namespace

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RawMirror::Entry {
  plat::Ref<plat::RigidBody> ref;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  bool kinematic = false;
  int stamp = 0;
};

RawMirror::RawMirror() : raw_(std::make_unique<RawWorld>()) {
  raw_->dynamics.setGravity(btVector3(0, -9.81f, 0));
}

RawMirror::~RawMirror() {
  for (auto& [key, e] : entries_) raw_->dynamics.removeRigidBody(e->body.get());
  if (ground_) raw_->dynamics.removeRigidBody(ground_.get());
}

void RawMirror::capture(plat::World& world, std::vector<BodyState>& out) {
  out.clear();
  // The pointer later serves as the map key; the ref lets step() see that a body was destroyed in
  // between.
  for (plat::RigidBody* b : world.findAll<plat::RigidBody>())
    if (b->isSimulated()) out.push_back({b, b->ref<plat::RigidBody>(), {b->position(), b->rotation()}});
}

RawMirror::Entry& RawMirror::entryFor(const BodyState& s) {
  auto& slot = entries_[s.body];
  // A new body can turn up at the address of a destroyed one, so the stored ref must still give
  // this body; otherwise the entry is rebuilt from scratch.
  if (slot && slot->ref.get() == s.body) return *slot;
  if (slot) raw_->dynamics.removeRigidBody(slot->body.get());
  slot = std::make_unique<Entry>();
  Entry& e = *slot;
  e.ref = s.ref;
  plat::SceneObject& o = s.body->object();
  float radius = 0;
  if (auto* box = o.getComponent<plat::BoxCollider>()) {
    const plat::Vec3 h = box->size() * 0.5f;
    e.shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
  } else if (auto* ball = o.getComponent<plat::SphereCollider>()) {
    radius = ball->radius();
    e.shape = std::make_unique<btSphereShape>(radius);
  } else {
    e.shape = std::make_unique<btSphereShape>(0.5f);
  }
  e.kinematic = s.body->isKinematic();
  const float mass = e.kinematic ? 0 : s.body->mass();
  btVector3 inertia(0, 0, 0);
  if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  info.m_startWorldTransform = toBt(s.pose);
  e.body = std::make_unique<btRigidBody>(info);
  if (e.kinematic) e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  e.body->forceActivationState(DISABLE_DEACTIVATION);
  // Fast shots are swept by the library's own continuous detection, as the
  // game world sweeps them.
  if (radius > 0) {
    // A shot of radius 0.1 m at 120 m/s moves 2.4 m in a 0.02 s step, well over the 0.1 m
    // threshold, so it is swept, with a sphere of 0.08 m. Boxes and the fallback sphere leave
    // radius at 0 and skip this.
    e.body->setCcdMotionThreshold(radius);
    e.body->setCcdSweptSphereRadius(0.8f * radius);
  }
  raw_->dynamics.addRigidBody(e.body.get());
  // addRigidBody gives a dynamic body the world's gravity, so clearing it has to come afterwards.
  if (!s.body->useGravity()) e.body->setGravity(btVector3(0, 0, 0));
  return e;
}

double RawMirror::step(const std::vector<BodyState>& before, float dt) {
  if (!ground_) {
    // The stress scene's one static collider: the ground slab.
    groundShape_ = std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape_.get());
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
    ground_ = std::make_unique<btRigidBody>(info);
    raw_->dynamics.addRigidBody(ground_.get());
  }
  ++stamp_;
  for (const BodyState& s : before) {
    plat::RigidBody* b = s.ref.get();
    // A body that was destroyed or stopped being simulated during the game's step is skipped here,
    // keeps its old stamp and is dropped by the sweep below.
    if (!b || !b->isSimulated()) continue;
    Entry& e = entryFor(s);
    e.stamp = stamp_;
    const btTransform from = toBt(s.pose);
    const btTransform to = toBt({b->position(), b->rotation()});
    btRigidBody& rb = *e.body;
    if (e.kinematic) {
      // Bullet works out a kinematic body's velocity from the interpolation pose to the world
      // pose, so contacts feel it moving.
      rb.setInterpolationWorldTransform(from);
      rb.setWorldTransform(to);
      continue;
    }
    btVector3 lin, ang;
    btTransformUtil::calculateVelocity(from, to, dt, lin, ang);
    rb.setWorldTransform(from);
    rb.setInterpolationWorldTransform(from);
    rb.setLinearVelocity(lin);
    rb.setAngularVelocity(ang);
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second->stamp != stamp_) {
      raw_->dynamics.removeRigidBody(it->second->body.get());
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  const double t0 = threadSeconds();
  // With a maximum of 0 substeps Bullet takes one step of exactly dt and carries no leftover time
  // into the next call.
  raw_->dynamics.stepSimulation(dt, 0, dt);
  return threadSeconds() - t0;
}

}  // namespace stress
