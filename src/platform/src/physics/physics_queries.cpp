// Ray casts, overlap tests and convex sweeps against the physics world, for
// game code and for the wheels and the character controller.
#include <algorithm>
#include <cmath>
#include <map>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "physics/physics_impl.h"

namespace plat::physics_detail {

namespace {

// Rays longer than this are cut: "infinite" rays still need an end point.
constexpr float kMaxRayLength = 100000.0f;
// A sweep meets a surface only when heading into it by more than this
// (the cosine between the motion and the surface normal).
constexpr float kGrazing = 1e-3f;

// Only the basis is applied, since a normal has no position to translate. One too short to
// normalise becomes +Y, which avoids a division by nearly zero.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
  const float len = w.length();
  return len > 1e-12f ? w / len : btVector3(0, 1, 0);
}

// Keeps the nearest hit of each collider under its serial, so a collider reported several times
// yields one result, and results come out in serial order rather than by distance.
struct RayCollector : btCollisionWorld::RayResultCallback {
  Impl* impl;
  const QueryFilter* filter;
  bool nearestOnly;
  std::map<uint64_t, std::pair<float, btVector3>> best;  // serial -> (fraction, normal)

  RayCollector(Impl* i, const QueryFilter* f, bool nearest) : impl(i), filter(f), nearestOnly(nearest) {
    // The exact caster: the default one is off by up to a shape margin.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // Rejects whole objects before the costly shape test. A body's colliders can differ in layer and
  // trigger flag, so addSingleResult still filters each one.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl->objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound shape the library passes the child's index in m_triangleIndex; -1 stands for
    // an object without such parts.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = impl->colliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged keeps the ray at its present length, so a filtered-out
    // collider cannot hide what lies behind it.
    if (!c || !impl->filterAccepts(*c, *filter)) return m_closestHitFraction;
    auto it = best.find(c->serial);
    if (it == best.end() || r.m_hitFraction < it->second.first)
      best[c->serial] = {r.m_hitFraction, worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld)};
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray lets the library skip farther objects. When all hits are wanted the
    // fraction stays at 1, so the ray reaches its full length.
    if (nearestOnly) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  Impl* impl;
  const QueryFilter* filter;
  const btCollisionObject* probe;
  std::map<uint64_t, ColliderRec*> found;

  OverlapCollector(Impl* i, const QueryFilter* f, const btCollisionObject* p) : impl(i), filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != probe && impl->objectMayPass(o, *filter);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance means the shapes are still apart; zero counts as an overlap.
    if (cp.getDistance() > 0) return 0;
    // The library may hand over the pair in either order, so the other side's wrapper and its
    // child index must be picked together.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* w = firstIsProbe ? w1 : w0;
    ColliderRec* c = impl->colliderOf(w->getCollisionObject(), firstIsProbe ? index1 : index0);
    if (c && impl->filterAccepts(*c, *filter)) found[c->serial] = c;
    return 0;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  Impl* impl;
  const QueryFilter* filter;
  // Must be unit length, or the dot product compared with kGrazing is no longer a cosine; sweep()
  // normalises it.
  btVector3 direction;
  SweepHit hit;

  SweepCollector(Impl* i, const QueryFilter* f, const btVector3& dir) : impl(i), filter(f), direction(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl->objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = impl->colliderOf(r.m_hitCollisionObject, child);
    if (!c || !impl->filterAccepts(*c, *filter)) return m_closestHitFraction;
    const btVector3 n = worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
    // Surfaces the sweep moves away from, or only grazes, do not stop it
    // (it may start touching them).
    if (n.dot(direction) > -kGrazing) return m_closestHitFraction;
    // The comparison is strict, so of equal fractions the first is kept. Without an accepted hit,
    // `hit` keeps its defaults, and sweepFast reads a null collider as nothing met.
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      hit.fraction = r.m_hitFraction;
      hit.normal = n;
      // Despite the member's name, the library gives this point in world space, so it needs no
      // transform.
      hit.point = r.m_hitPointLocal;
      hit.collider = c;
    }
    return m_closestHitFraction;
  }
};

}  // namespace

bool Impl::objectMayPass(const btCollisionObject* o, const QueryFilter& f) const {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  // Objects without a tag have no record to filter by and are skipped.
  if (!tag) return false;
  if (tag->kind == TagKind::Body) {
    if (tag->body == f.ignoreBody) return false;
    return !f.collisionsOnly || tag->body->comp->detectCollisions();
  }
  return filterAccepts(*tag->collider, f);
}

bool Impl::filterAccepts(const ColliderRec& c, const QueryFilter& f) const {
  if (&c == f.ignoreCollider) return false;
  // The null check matters: without it, a filter with no ignoreBody would reject every collider
  // that has no body.
  if (f.ignoreBody && c.body == f.ignoreBody) return false;
  if (c.trigger && !f.hitTriggers) return false;
  if (!(f.layerMask & layerBit(c.layer))) return false;
  // A collider without a body has no detection switch and passes.
  if (f.collisionsOnly && c.body && !c.body->comp->detectCollisions()) return false;
  return true;
}

std::vector<RaycastHit> Impl::raycast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& f,
                                      bool nearestOnly) {
  std::vector<RaycastHit> out;
  const Vec3 d = dir.normalised();
  // Written as a negated comparison so that a NaN distance also returns empty.
  if (d == Vec3::zero() || !(maxDistance > 0)) return out;
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + d * length);
  RayCollector cb(this, &f, nearestOnly);
  // Candidates come from the broadphase bounds, which postStep leaves stale until freshenAabbs
  // runs, so that call has to come before this one.
  dynamics.rayTest(from, to, cb);
  for (auto& [serial, h] : cb.best) {
    ColliderRec* c = bySerial.at(serial);
    RaycastHit hit;
    // Fractions are relative to the cut length, not to maxDistance: an infinite ray is cut to
    // 100000, so a fraction of 0.0002 gives a distance of 20.
    hit.distance = h.first * length;
    hit.point = origin + d * hit.distance;
    hit.normal = toVec(h.second);
    hit.collider = c->comp;
    hit.rigidBody = c->body ? c->body->comp : nullptr;
    out.push_back(hit);
  }
  // Hits found before the ray was shortened are still in the map: a collider at 0.8 followed by
  // one at 0.3 leaves two entries, and only the second is returned.
  if (nearestOnly && out.size() > 1) {
    auto nearest = std::min_element(out.begin(), out.end(),
                                    [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    out = {*nearest};
  }
  return out;
}

std::vector<ColliderRec*> Impl::overlap(btCollisionObject& probe, const QueryFilter& f) {
  OverlapCollector cb(this, &f, &probe);
  dynamics.contactTest(&probe, cb);
  std::vector<ColliderRec*> out;
  out.reserve(cb.found.size());
  for (auto& [serial, c] : cb.found) out.push_back(c);
  return out;
}

SweepHit Impl::sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to, const QueryFilter& f) {
  const btVector3 delta = to - from;
  // Moves shorter than about 1e-7 have no usable direction to normalise, so they report no hit.
  if (delta.length2() < 1e-14f) return {};
  SweepCollector cb(this, &f, delta.normalized());
  // Both ends have the identity rotation: the shape is swept unturned, in its own axes.
  const btTransform a(btQuaternion::getIdentity(), from);
  const btTransform b(btQuaternion::getIdentity(), to);
  dynamics.convexSweepTest(&shape, a, b, cb, 0);
  return cb.hit;
}

}  // namespace plat::physics_detail
