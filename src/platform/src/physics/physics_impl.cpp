// The physics world's core: joining and leaving, structure, pose sync and the
// fixed step. Reports, queries, wheels and the character controller live in
// their own files.
#include "physics/physics_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace plat::physics_detail {

namespace {

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

const ColliderRec* materialSide(const btCollisionObjectWrapper* w, int index) {
  const btCollisionObject* o = w->getCollisionObject();
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == TagKind::Collider) return tag->collider;
  return tag->body ? tag->body->impl->colliderOf(o, index) : nullptr;
}

// Runs for each new contact point: the pair's friction and bounce are the
// averages of the two colliders' materials (per collider, also inside a
// compound body).
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const ColliderRec* a = materialSide(w0, index0);
  const ColliderRec* b = materialSide(w1, index1);
  if (!a || !b) return false;
  cp.m_combinedFriction = 0.5f * (std::max(0.0f, a->comp->friction()) + std::max(0.0f, b->comp->friction()));
  cp.m_combinedRestitution =
      0.5f * (std::clamp(a->comp->bounciness(), 0.0f, 1.0f) + std::clamp(b->comp->bounciness(), 0.0f, 1.0f));
  return false;
}

bool isBody(const btCollisionObject* o) {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  return tag && tag->kind == TagKind::Body;
}

bool isDirectBody(const btCollisionObject* o) {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  return tag && tag->kind == TagKind::Body && tag->body && !tag->body->compound;
}

void shapeBounds(btCollisionObject* o, btVector3& lo, btVector3& hi) {
  auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
  const Impl* impl = !tag ? nullptr : tag->kind == TagKind::Body ? tag->body->impl : tag->collider->impl;
  if (impl && tag->boundsStep == impl->narrowStep) {
    lo = tag->boundsMin;
    hi = tag->boundsMax;
    return;
  }
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  if (!impl) return;
  tag->boundsStep = impl->narrowStep;
  tag->boundsMin = lo;
  tag->boundsMax = hi;
}

// The narrow phase of one broadphase pair. A body whose shape is its one
// collider's own meets the world exactly as it would as a compound's only
// child: it is tested only while its shape's bounds overlap the other
// side's (otherwise the pair's contact points are dropped), and it comes
// first in the pair against anything that is not a body. So a body that
// arrives a hair short of a surface meets it in the next step with its full
// bounce rather than being eased onto it, and contacts are generated from
// the same side as before.
void orderedNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(a, b)) return;
  if (isDirectBody(a) || isDirectBody(b)) {
    btVector3 aMin, aMax, bMin, bMax;
    shapeBounds(a, aMin, aMax);
    shapeBounds(b, bMin, bMax);
    if (!TestAabbAgainstAabb2(aMin, aMax, bMin, bMax)) {
      if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
      }
      return;
    }
  }
  if (isBody(b) && !isBody(a)) std::swap(a, b);
  btCollisionObjectWrapper w0(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper w1(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  btManifoldResult result(&w0, &w1);
  if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
  } else {
    const btScalar toi = pair.m_algorithm->calculateTimeOfImpact(a, b, info, &result);
    if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
  }
}

// Bodies below these speeds for two seconds fall asleep; lower than the
// library's defaults so that slow sliding is not frozen.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s

template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

}  // namespace

bool sameTransform(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

uint64_t chainSignature(const SceneObject& o, const SceneObject* stopAt) {
  uint64_t h = 0x51ED270B27D0C3A1ull;
  for (const Transform* t = &o.transform(); t && &t->object() != stopAt; t = t->parent()) {
    h = mix(h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)));
    h = mix(h ^ t->revision());
  }
  return h;
}

Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

Impl* implOf(const Component& c) {
  auto* pw = c.world().system<PhysicsWorld>();
  return pw ? &pw->impl() : nullptr;
}

// --- construction ------------------------------------------------------------------

Impl::Impl(World& w) : world(w) {
  matrix.fill(kAllLayers);
  pairFilter.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
  dispatcher.setNearCallback(&orderedNearCallback);
  dynamics.setGravity(toBt(gravity));
  dynamics.setForceUpdateAllAabbs(true);
  gContactAddedCallback = &combineMaterials;
}

Impl::~Impl() {
  for (auto& b : bodies) {
    removeBodyFromWorld(*b);
    b->comp->rec_ = nullptr;
  }
  for (auto& c : colliders) {
    removeOwnObject(*c);
    c->comp->rec_ = nullptr;
  }
  for (WheelCollider* w : wheels) w->state_->registered = false;
  colliders.clear();
  bodies.clear();
}

// --- joining and leaving ---------------------------------------------------------------

void Impl::addBody(RigidBody& comp) {
  if (comp.rec_) return;
  auto rec = std::make_unique<BodyRec>();
  BodyRec& b = *rec;
  b.impl = this;
  b.comp = &comp;
  b.serial = nextSerial++;
  b.tag = {TagKind::Body, &b, nullptr};
  b.compound = std::make_unique<btCompoundShape>();
  const Pose p = worldPose(comp.transform());
  // Until the colliders settle in, the body is a unit ball's worth of inertia.
  const float m = std::max(comp.mass_, 1e-6f);
  b.inertia = btVector3(0.1f, 0.1f, 0.1f) * m;
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, b.compound.get(), b.inertia);
  info.m_startWorldTransform = toBt(p);
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b.tag);
  // Gyroscopic terms off: a body keeps spinning about the axis it was given.
  b.rb->setFlags(0);
  b.layer = comp.object().layer();
  b.sig = chainSignature(comp.object(), nullptr);
  b.prev = b.curr = p;
  comp.rec_ = &b;
  configureBody(b);
  addBodyToWorld(b);
  b.pose = objectPose(b);
  b.self = bodies.insert(bodies.end(), std::move(rec));
  // A collider settled on a body of its own object keeps it through later
  // structure passes (see settle); a body joining that object may come
  // first in its list, so they look again.
  for (auto& other : comp.object().components())
    if (auto* col = dynamic_cast<Collider*>(other.get()); col && col->rec_) col->rec_->settled = false;
  structureDirty = true;
}

void Impl::removeBody(RigidBody& comp) {
  BodyRec* b = comp.rec_;
  if (!b) return;
  removeBodyFromWorld(*b);
  // Its colliders wait for the next structure pass to find their new owner;
  // their pairs stay, since they have not left the world.
  for (ColliderRec* c : b->solids) {
    c->body = nullptr;
    c->settled = false;
  }
  for (ColliderRec* c : b->triggers) {
    removeOwnObject(*c);
    c->body = nullptr;
    c->settled = false;
  }
  comp.rec_ = nullptr;
  bodies.erase(b->self);
  structureDirty = true;
}

void Impl::addCollider(Collider& comp) {
  if (comp.rec_) return;
  auto rec = std::make_unique<ColliderRec>();
  ColliderRec& c = *rec;
  c.impl = this;
  c.comp = &comp;
  c.serial = nextSerial++;
  c.tag = {TagKind::Collider, nullptr, &c};
  c.character = dynamic_cast<CharacterController*>(&comp) != nullptr;
  c.trigger = !c.character && comp.isTrigger_;
  c.staticOnly = comp.staticOnly();
  c.builtScale = comp.transform().lossyScale();
  comp.buildShape(c.build, c.builtScale);
  c.layer = comp.object().layer();
  comp.rec_ = &c;
  bySerial[c.serial] = &c;
  c.self = colliders.insert(colliders.end(), std::move(rec));
  BodyRec* owner = (c.character || c.staticOnly) ? nullptr : findOwner(comp.object());
  attach(c, owner);
  structureDirty = true;
}

void Impl::removeCollider(Collider& comp) {
  ColliderRec* c = comp.rec_;
  if (!c) return;
  // Its report pairs go with the next reports pass, which finds its serial
  // gone (serials are never reused, so they can name nothing else).
  if (c->body && !c->trigger) c->body->graveyard.push_back(std::move(c->build));
  detach(*c);
  bySerial.erase(c->serial);
  comp.rec_ = nullptr;
  colliders.erase(c->self);
  structureDirty = true;
}

void Impl::colliderChanged(Collider& comp) {
  ColliderRec* c = comp.rec_;
  if (!c) return;
  if (c->trigger != (!c->character && comp.isTrigger_)) {
    // A collider that turns into a trigger (or back) starts afresh.
    removeCollider(comp);
    addCollider(comp);
    return;
  }
  rebuildShape(*c);
}

void Impl::addWheel(WheelCollider& w) {
  if (w.state_->registered) return;
  w.state_->registered = true;
  w.state_->grounded = false;
  wheels.push_back(&w);
}

void Impl::removeWheel(WheelCollider& w) {
  if (!w.state_->registered) return;
  w.state_->registered = false;
  w.state_->grounded = false;
  eraseValue(wheels, &w);
}

void Impl::bodySettingsChanged(BodyRec& b) {
  const bool was = b.inWorld;
  if (was) removeBodyFromWorld(b);
  configureBody(b);
  if (was) addBodyToWorld(b);
}

// --- Bullet objects ------------------------------------------------------------------------

void Impl::configureBody(BodyRec& b) {
  RigidBody& c = *b.comp;
  btRigidBody& rb = *b.rb;
  if (c.isKinematic_) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setMassProps(std::max(c.mass_, 1e-6f), b.inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() &
                         ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
  }
  rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  rb.setAngularFactor(c.freezeRotation_ ? 0.0f : 1.0f);
  if (c.freezeRotation_) rb.setAngularVelocity(btVector3(0, 0, 0));
  // Drag is applied before each step by preStep, in its own form.
  rb.setDamping(0, 0);
  rb.updateInertiaTensor();
  applyGravityTo(b);
}

void Impl::applyGravityTo(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  if (b.comp->useGravity_) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

void Impl::addBodyToWorld(BodyRec& b) {
  if (b.inWorld) return;
  dynamics.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  activateInWorld(b);
  applyGravityTo(b);
}

void Impl::activateInWorld(BodyRec& b) {
  if (b.comp->isKinematic_) {
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
  }
}

void Impl::removeBodyFromWorld(BodyRec& b) {
  if (!b.inWorld) return;
  dynamics.removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void Impl::addOwnObject(ColliderRec& c) {
  if (c.inWorld || !c.object) return;
  dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.inWorld = true;
  c.object->forceActivationState(c.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void Impl::removeOwnObject(ColliderRec& c) {
  if (!c.inWorld) return;
  dynamics.removeCollisionObject(c.object.get());
  c.inWorld = false;
}

void Impl::refilter(ColliderRec& c) {
  if (!c.inWorld) return;
  removeOwnObject(c);
  addOwnObject(c);
}

void Impl::refilterAll() {
  for (auto& b : bodies) bodySettingsChanged(*b);
  for (auto& c : colliders) refilter(*c);
}

btTransform Impl::relativeTo(const ColliderRec& c, const BodyRec& b) const {
  const btTransform bodyObj = toBt(worldPose(b.comp->transform()));
  const btTransform colObj = toBt(worldPose(c.comp->transform()));
  return bodyObj.inverse() * colObj * c.build.offset;
}

Pose Impl::objectPose(const BodyRec& b) const {
  if (!b.inWorld) return worldPose(b.comp->transform());
  return toPose(b.rb->getWorldTransform() * b.comInv);
}

btTransform Impl::colliderWorld(const ColliderRec& c) const {
  if (c.body) return toBt(objectPose(*c.body)) * c.relative;
  const Transform& t = c.comp->transform();
  if (c.character) {
    // Upright whatever the object's rotation; the centre offset turns with it.
    const Vec3 centre = t.position() + t.rotation() * toVec(c.build.offset.getOrigin());
    return btTransform(btQuaternion::getIdentity(), toBt(centre));
  }
  return toBt(worldPose(t)) * c.build.offset;
}

void Impl::placeOwnObject(ColliderRec& c) {
  if (!c.object) return;
  const btTransform t = colliderWorld(c);
  c.object->setWorldTransform(t);
  c.object->setInterpolationWorldTransform(t);
  if (c.inWorld) dynamics.updateSingleAabb(c.object.get());
}

void Impl::detach(ColliderRec& c) {
  if (c.body) {
    BodyRec& b = *c.body;
    if (c.trigger) {
      eraseValue(b.triggers, &c);
    } else {
      eraseValue(b.solids, &c);
      b.dirty = true;
    }
  }
  removeOwnObject(c);
  c.body = nullptr;
  c.settled = false;
}

void Impl::attach(ColliderRec& c, BodyRec* body) {
  c.body = body;
  const SceneObject& o = c.comp->object();
  if (body && !c.trigger) {
    auto pos = std::lower_bound(body->solids.begin(), body->solids.end(), &c,
                                [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
    body->solids.insert(pos, &c);
    c.relative = relativeTo(c, *body);
    c.sig = chainSignature(o, &body->comp->object());
    body->dirty = true;
  } else {
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setUserPointer(&c.tag);
    }
    c.object->setCollisionShape(c.build.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT;
    else if (c.character) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    if (body) {
      body->triggers.push_back(&c);
      c.relative = relativeTo(c, *body);
      c.sig = chainSignature(o, &body->comp->object());
    } else {
      c.sig = chainSignature(o, nullptr);
    }
    placeOwnObject(c);
    addOwnObject(c);
  }
  c.settled = true;
}

void Impl::rebuildShape(ColliderRec& c) {
  ShapeBuild fresh;
  c.builtScale = c.comp->transform().lossyScale();
  c.comp->buildShape(fresh, c.builtScale);
  if (c.body && !c.trigger) {
    // The compound still points at the old shape: swap, rebuild, then let
    // the old shape go.
    ShapeBuild old = std::move(c.build);
    c.build = std::move(fresh);
    c.relative = relativeTo(c, *c.body);
    rebuildBody(*c.body);
    return;
  }
  const bool was = c.inWorld;
  removeOwnObject(c);
  ShapeBuild old = std::move(c.build);
  c.build = std::move(fresh);
  if (c.object) c.object->setCollisionShape(c.build.shape.get());
  if (c.body) c.relative = relativeTo(c, *c.body);
  placeOwnObject(c);
  if (was) addOwnObject(c);
}

// Mass spread over the solid colliders by volume (evenly when none has a
// volume); the inertia tensor about the centre of mass, diagonalised into the
// principal frame that becomes the Bullet body frame; the colliders' shapes
// as children of a compound in that frame.
void Impl::buildCompound(BodyRec& b, float mass, float floor) {
  const RigidBody& comp = *b.comp;
  const size_t n = b.solids.size();
  float totalVolume = 0;
  for (ColliderRec* c : b.solids) totalVolume += c->build.volume;
  btVector3 c0 = toBt(comp.centerOfMass_.local);
  if (comp.centerOfMass_.automatic) {
    c0.setZero();
    for (ColliderRec* c : b.solids)
      c0 += c->relative.getOrigin() * (totalVolume > 0 ? c->build.volume / totalVolume : 1.0f / b.solids.size());
  }
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderRec* c : b.solids) {
    const float mi = totalVolume > 0 ? mass * c->build.volume / totalVolume : mass / static_cast<float>(n);
    btVector3 li(0, 0, 0);
    if (mi > 0) c->build.shape->calculateLocalInertia(mi, li);
    const btMatrix3x3& r = c->relative.getBasis();
    btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
    btMatrix3x3 part = r * diag * r.transpose();
    const btVector3 d = c->relative.getOrigin() - c0;
    const float d2 = d.length2();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) part[i][j] += mi * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
    tensor = btMatrix3x3(tensor[0] + part[0], tensor[1] + part[1], tensor[2] + part[2]);
  }
  if (n == 0) tensor = btMatrix3x3(0.1f * mass, 0, 0, 0, 0.1f * mass, 0, 0, 0, 0.1f * mass);
  btMatrix3x3 axes;
  tensor.diagonalize(axes, 1e-9f, 32);
  b.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
  b.com = btTransform(axes, c0);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
  const btTransform toMass = b.com.inverse();
  for (ColliderRec* c : b.solids) compound->addChildShape(toMass * c->relative, c->build.shape.get());
  b.rb->setCollisionShape(compound.get());
  b.compound = std::move(compound);
}

void Impl::rebuildBody(BodyRec& b) {
  const Pose objPose = objectPose(b);
  const bool was = b.inWorld;
  removeBodyFromWorld(b);

  const RigidBody& comp = *b.comp;
  const float mass = std::max(comp.mass_, 1e-6f);
  const size_t n = b.solids.size();
  const float floor = 1e-6f * mass;
  if (n == 1 && comp.centerOfMass_.automatic) {
    // One collider: the body is that collider's own shape, whose frame is
    // already a principal frame about its centre (offset folded into the
    // body frame), with no compound around it for the library to unwrap.
    ColliderRec& c = *b.solids[0];
    btVector3 li(0, 0, 0);
    c.build.shape->calculateLocalInertia(mass, li);
    b.inertia = btVector3(std::max(li.x(), floor), std::max(li.y(), floor), std::max(li.z(), floor));
    b.com = c.relative;
    b.rb->setCollisionShape(c.build.shape.get());
    b.compound.reset();
  } else {
    buildCompound(b, mass, floor);
  }
  b.comInv = b.com.inverse();
  b.graveyard.clear();

  configureBody(b);
  // Fast bodies are swept between steps so they do not pass through thin
  // walls: past half their smallest size per step.
  b.ccdThreshold = b.ccdRadius = 0;
  if (n > 0) {
    btVector3 lo, hi;
    b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    b.ccdThreshold = smallest;
    b.ccdRadius = 0.8f * smallest;
  }
  const btTransform t = toBt(objPose) * b.com;
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  b.rb->updateInertiaTensor();
  if (was) addBodyToWorld(b);
  b.pose = objectPose(b);
  b.dirty = false;
}

// --- structure and sync ---------------------------------------------------------------------

BodyRec* Impl::findOwner(const SceneObject& o) const {
  for (const SceneObject* x = &o; x;) {
    for (auto& comp : x->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->rec_) return rb->rec_;
    const Transform* p = x->transform().parent();
    x = p ? &p->object() : nullptr;
  }
  return nullptr;
}

void Impl::settle() {
  for (auto& up : colliders) {
    ColliderRec& c = *up;
    const SceneObject& o = c.comp->object();
    // A collider on its body's own object keeps that body: the owner is
    // looked for from the collider's object up, so no body joining elsewhere
    // comes before it; its body leaving, or one joining its object, unsettles
    // it. Structure changes elsewhere (shots come and go every step) leave
    // it alone.
    if (c.settled && c.body && &c.body->comp->object() == &o && !c.staticOnly) {
      if (o.layer() != c.layer) {
        c.layer = o.layer();
        refilter(c);
      }
      continue;
    }
    BodyRec* want = nullptr;
    if (!c.character) {
      BodyRec* owner = findOwner(o);
      if (c.staticOnly) {
        if (owner && !c.warnedStatic) {
          c.warnedStatic = true;
          log::warning(o.path() + ": a mesh or height-field collider under a rigid body stays static");
        }
      } else {
        want = owner;
      }
    }
    if (!c.settled || want != c.body) {
      detach(c);
      attach(c, want);
    }
    if (o.layer() != c.layer) {
      c.layer = o.layer();
      refilter(c);
    }
  }
  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (b.comp->object().layer() != b.layer) {
      b.layer = b.comp->object().layer();
      bodySettingsChanged(b);
    }
    if (b.dirty) rebuildBody(b);
  }
  structureDirty = false;
}

void Impl::teleportBody(BodyRec& b, const Pose& p) {
  const btTransform t = toBt(p) * b.com;
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  b.rb->updateInertiaTensor();
  b.rb->activate(true);
  if (b.inWorld) dynamics.updateSingleAabb(b.rb.get());
  b.prev = b.curr = p;
  b.pose = objectPose(b);
  for (ColliderRec* c : b.triggers) placeOwnObject(*c);
}

void Impl::syncPoses(bool startingStep) {
  for (auto& up : bodies) {
    BodyRec& b = *up;
    const uint64_t s = chainSignature(b.comp->object(), nullptr);
    if (s != b.sig) {
      b.sig = s;
      for (ColliderRec* c : b.solids)
        if (c->comp->transform().lossyScale() != c->builtScale) rebuildShape(*c);
      for (ColliderRec* c : b.triggers)
        if (c->comp->transform().lossyScale() != c->builtScale) rebuildShape(*c);
      teleportBody(b, worldPose(b.comp->transform()));
    }
    if (startingStep) b.prev = b.curr;
  }
  for (auto& up : colliders) {
    ColliderRec& c = *up;
    if (!c.settled) continue;
    const SceneObject& o = c.comp->object();
    const SceneObject* stop = c.body ? &c.body->comp->object() : nullptr;
    const uint64_t s = chainSignature(o, stop);
    if (s == c.sig) continue;
    c.sig = s;
    if (c.comp->transform().lossyScale() != c.builtScale) rebuildShape(c);
    if (c.body) {
      const btTransform r = relativeTo(c, *c.body);
      if (sameTransform(r, c.relative)) continue;
      c.relative = r;
      if (c.trigger) placeOwnObject(c);
      else c.body->dirty = true;
    } else {
      placeOwnObject(c);
    }
  }
  for (auto& up : bodies)
    if (up->dirty) rebuildBody(*up);
}

void Impl::prepareQuery() {
  freshenAabbs();
  if (structureDirty) settle();
  if (autoSync) syncPoses();
}

// --- bodies -----------------------------------------------------------------------------

bool Impl::isDynamic(const BodyRec* b) const { return b && !b->comp->isKinematic_; }

// --- pairs ----------------------------------------------------------------------------------

ColliderRec* Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == TagKind::Collider) return tag->collider;
  const BodyRec* b = tag->body;
  if (!b || b->dirty) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
  return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

bool Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return impl->pairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                           static_cast<const btCollisionObject*>(b->m_clientObject));
}

bool Impl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
  auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
  if (!ta || !tb) return false;
  // Trigger pairs are found after the step by their own overlap tests.
  if (ta->kind == TagKind::Collider && ta->collider->trigger) return false;
  if (tb->kind == TagKind::Collider && tb->collider->trigger) return false;
  const BodyRec* ba = ta->kind == TagKind::Body ? ta->body : nullptr;
  const BodyRec* bb = tb->kind == TagKind::Body ? tb->body : nullptr;
  if (!isDynamic(ba) && !isDynamic(bb)) return false;
  if (ba && bb && ba == bb) return false;
  if ((ba && !ba->comp->detectCollisions_) || (bb && !bb->comp->detectCollisions_)) return false;
  const int la = ba ? ba->layer : ta->collider->layer;
  const int lb = bb ? bb->layer : tb->collider->layer;
  return layersCollide(la, lb);
}

}  // namespace plat::physics_detail
