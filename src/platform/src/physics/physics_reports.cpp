// Contact and trigger reports: found after the simulation step from the
// contact manifolds and from overlap tests of the trigger volumes, then
// delivered to the components of both sides.
#include <map>

#include "physics/physics_impl.h"

namespace plat::physics_detail {

namespace {

// A manifold point touches when it is this close (or overlapping), or when
// the solver pushed along it in the step: a point found a little apart with
// the bodies closing on each other is one the solver brought into contact,
// whatever each body's own motion. Points apart that the solver left alone
// only came near. The pair stays touching while the library keeps any point
// for it, so resting contacts that jitter by a hair do not begin again.
constexpr float kTouchDistance = 0.005f;

bool touches(const btManifoldPoint& pt) {
  return pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0;
}

PairKey keyOf(const ColliderRec& a, const ColliderRec& b) {
  return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
}

bool canMove(const ColliderRec& c) { return c.body != nullptr || c.character; }

bool detects(const ColliderRec& c) { return !c.body || c.body->comp->detectCollisions(); }

struct TriggerProbe : btCollisionWorld::ContactResultCallback {
  Impl* impl;
  ColliderRec* trigger;
  std::vector<ColliderRec*> found;

  TriggerProbe(Impl* i, ColliderRec* t) : impl(i), trigger(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return false;
    if (tag->kind == TagKind::Body) return tag->body != trigger->body && tag->body->comp->detectCollisions();
    return tag->collider != trigger;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsTrigger = w0->getCollisionObject() == trigger->object.get();
    const btCollisionObjectWrapper* w = firstIsTrigger ? w1 : w0;
    ColliderRec* other = impl->colliderOf(w->getCollisionObject(), firstIsTrigger ? index1 : index0);
    if (!other || other == trigger) return 0;
    if (other->body && other->body == trigger->body) return 0;
    if (!canMove(*trigger) && !canMove(*other)) return 0;
    if (!detects(*trigger) || !detects(*other)) return 0;
    if (!impl->layersCollide(trigger->layer, other->layer)) return 0;
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }
};

enum class EventKind { TriggerExit, TriggerEntry, ContactBegin };

struct Event {
  EventKind kind;
  PairKey pair;
  btVector3 point{0, 0, 0};
  btVector3 normalTowardFirst{0, 0, 0};  // toward the collider with the lower serial
};

// The components that hear about `c`: those of its object and of its body's
// object, on active objects only.
std::vector<Ref<Component>> receiversOf(const ColliderRec& c) {
  std::vector<Ref<Component>> out;
  auto collect = [&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& comp : o.components()) out.push_back(comp->ref());
  };
  SceneObject& own = c.comp->object();
  collect(own);
  if (c.body && &c.body->comp->object() != &own) collect(c.body->comp->object());
  return out;
}

}  // namespace

void Impl::computeAndDeliverReports() {
  // --- contacts ---
  std::map<PairKey, Event> begun;
  std::map<PairKey, float> deepest;
  std::set<PairKey> present;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* c0 = colliderOf(m->getBody0(), pt.m_index0);
      ColliderRec* c1 = colliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger) continue;
      const PairKey key = keyOf(*c0, *c1);
      present.insert(key);
      const float d = pt.getDistance();
      if (!touches(pt) || touching.count(key)) continue;
      auto it = deepest.find(key);
      if (it != deepest.end() && it->second <= d) continue;
      deepest[key] = d;
      Event e{EventKind::ContactBegin, key};
      e.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // The library's normal points from body 1 toward body 0.
      e.normalTowardFirst = c0->serial == key.first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      begun[key] = e;
    }
  }
  // A fast body stopped by its sweep touched what stopped it in this step,
  // even if the library never sees the pair in contact.
  for (const SweepTouch& t : sweepTouches) {
    if (t.other->trigger || t.mover == t.other) continue;
    const PairKey key = keyOf(*t.mover, *t.other);
    present.insert(key);
    if (touching.count(key) || begun.count(key)) continue;
    Event e{EventKind::ContactBegin, key};
    e.point = t.point;
    e.normalTowardFirst = t.mover->serial == key.first ? t.normalTowardMover : -t.normalTowardMover;
    begun[key] = e;
  }
  sweepTouches.clear();
  std::set<PairKey> stillTouching;
  for (const PairKey& k : touching)
    if (present.count(k)) stillTouching.insert(k);
  for (auto& [k, e] : begun) stillTouching.insert(k);
  touching.swap(stillTouching);

  // --- triggers ---
  std::set<PairKey> now;
  for (auto& up : colliders) {
    ColliderRec& t = *up;
    if (!t.trigger || !t.inWorld) continue;
    TriggerProbe probe(this, &t);
    dynamics.contactTest(t.object.get(), probe);
    for (ColliderRec* o : probe.found) now.insert(keyOf(t, *o));
  }
  std::vector<Event> events;
  for (const PairKey& k : overlapping)
    if (!now.count(k)) events.push_back({EventKind::TriggerExit, k});
  for (const PairKey& k : now)
    if (!overlapping.count(k)) events.push_back({EventKind::TriggerEntry, k});
  overlapping.swap(now);
  for (auto& [k, e] : begun) events.push_back(e);

  // --- delivery ---
  // Handlers may switch colliders off or remove components: every step
  // checks that both sides are still in the world.
  auto alive = [this](uint64_t serial) -> ColliderRec* {
    auto it = bySerial.find(serial);
    return it == bySerial.end() ? nullptr : it->second;
  };
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const uint64_t self = side == 0 ? e.pair.first : e.pair.second;
      const uint64_t other = side == 0 ? e.pair.second : e.pair.first;
      ColliderRec* me = alive(self);
      if (!me || !alive(other)) break;
      for (const Ref<Component>& r : receiversOf(*me)) {
        Component* comp = r.get();
        ColliderRec* o = alive(other);
        if (!alive(self) || !o) break;
        if (!comp || !comp->object().activeInHierarchy()) continue;
        switch (e.kind) {
          case EventKind::TriggerEntry: comp->onTriggerEntry(*o->comp); break;
          case EventKind::TriggerExit: comp->onTriggerExit(*o->comp); break;
          case EventKind::ContactBegin: {
            Contact c;
            c.thisCollider = alive(self)->comp;
            c.otherCollider = o->comp;
            c.otherRigidBody = o->body ? o->body->comp : nullptr;
            c.point = toVec(e.point);
            c.normal = toVec(side == 0 ? e.normalTowardFirst : -e.normalTowardFirst);
            comp->onContactBegin(c);
            break;
          }
        }
      }
    }
  }
}

}  // namespace plat::physics_detail
