// Contact and trigger reports: found after the simulation step from the
// contact manifolds and from overlap tests of the trigger volumes, then
// delivered to the components of both sides.
#include <algorithm>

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

// An object whose points all belong to one collider: a collider's own
// object, or a body that is its one collider's shape.
bool singleShape(const btCollisionObject* o) {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  return tag && (tag->kind == TagKind::Collider || (tag->body && !tag->body->compound));
}

bool canMove(const ColliderRec& c) { return c.body != nullptr || c.character; }

bool detects(const ColliderRec& c) { return !c.body || c.body->comp->detectCollisions(); }

struct TriggerProbe : btCollisionWorld::ContactResultCallback {
  Impl* impl;
  ColliderRec* trigger;
  std::vector<ColliderRec*>& found;  // cleared by the caller

  TriggerProbe(Impl* i, ColliderRec* t, std::vector<ColliderRec*>& out) : impl(i), trigger(t), found(out) {}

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

// Finds, once per reports pass, whether any receiver of `c` (same rule as
// receiversOf) listens to contacts or to trigger moments.
void findListeners(ColliderRec& c, uint64_t pass) {
  if (c.hearsPass == pass) return;
  c.hearsPass = pass;
  c.hearsContacts = c.hearsTriggers = false;
  // Walking the component list is a cache miss a component; the answer only
  // changes with the list, so it is kept per object until the list does.
  auto look = [&](const SceneObject& o, ColliderRec::Listening& known) {
    if (!o.activeInHierarchy()) return;
    if (known.object != &o || known.stamp != o.componentsStamp()) {
      known = {&o, o.componentsStamp(), false, false};
      for (auto& comp : o.components()) {
        const ComponentType& t = comp->componentType();
        known.contacts = known.contacts || t.hasContact;
        known.triggers = known.triggers || t.hasTrigger;
      }
    }
    c.hearsContacts = c.hearsContacts || known.contacts;
    c.hearsTriggers = c.hearsTriggers || known.triggers;
  };
  const SceneObject& own = c.comp->object();
  look(own, c.ownListening);
  if (c.body && &c.body->comp->object() != &own) look(c.body->comp->object(), c.bodyListening);
}

}  // namespace

// Pairs nobody hears (no component told about either side overrides the
// moment) are neither tracked nor reported: they cost one look per collider
// and pass. A pair becomes heard when such a component appears on either side
// (added, or its object made active); it is then a new pair, and begins (or
// enters) in that step if its shapes touch. A pair heard all along reports
// exactly as if every pair were tracked.
void Impl::computeAndDeliverReports() {
  // --- contacts ---
  // Each manifold is one pair of Bullet objects, and nearly always one pair
  // of colliders, so the pair's record is looked up once per run of points
  // of the same pair. A pair touching after the last step is marked as seen
  // in this pass; any other pair whose point touches is a candidate begin.
  const uint64_t pass = ++reportPass;
  std::vector<ReportEvent>& begun = begunScratch;
  begun.clear();
  // The touching record of a pair, marked as seen; false when it has none.
  auto heard = [pass](ColliderRec& a, ColliderRec& b) {
    findListeners(a, pass);
    findListeners(b, pass);
    return a.hearsContacts || b.hearsContacts;
  };
  auto seen = [pass](ColliderRec& lower, uint64_t higher) {
    for (auto& t : lower.touchingWith)
      if (t.first == higher) {
        t.second = pass;
        return true;
      }
    return false;
  };
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    // Between two single-shape objects every point names the same pair: a
    // pair already touching needs no look at its points.
    if (singleShape(m->getBody0()) && singleShape(m->getBody1())) {
      ColliderRec* c0 = colliderOf(m->getBody0(), -1);
      ColliderRec* c1 = colliderOf(m->getBody1(), -1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger || !heard(*c0, *c1)) continue;
      const PairKey key = keyOf(*c0, *c1);
      if (seen(c0->serial == key.first ? *c0 : *c1, key.second)) continue;
    }
    PairKey last{0, 0};
    bool lastTouching = false;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* c0 = colliderOf(m->getBody0(), pt.m_index0);
      ColliderRec* c1 = colliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger || !heard(*c0, *c1)) continue;
      const PairKey key = keyOf(*c0, *c1);
      ColliderRec& lower = c0->serial == key.first ? *c0 : *c1;
      if (key != last) {
        last = key;
        lastTouching = seen(lower, key.second);
      }
      if (lastTouching || !touches(pt)) continue;
      ReportEvent e{ReportKind::ContactBegin, key, &lower};
      e.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // The library's normal points from body 1 toward body 0.
      e.normalTowardFirst = c0->serial == key.first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      e.distance = pt.getDistance();
      begun.push_back(e);
    }
  }
  // A fast body stopped by its sweep touched what stopped it in this step,
  // even if the library never sees the pair in contact.
  const size_t fromManifolds = begun.size();
  for (const SweepTouch& t : sweepTouches) {
    if (t.other->trigger || t.mover == t.other || !heard(*t.mover, *t.other)) continue;
    const PairKey key = keyOf(*t.mover, *t.other);
    ColliderRec& lower = t.mover->serial == key.first ? *t.mover : *t.other;
    if (seen(lower, key.second)) continue;
    bool found = false;
    for (size_t k = 0; k < fromManifolds && !found; ++k) found = begun[k].pair == key;
    if (found) continue;
    ReportEvent e{ReportKind::ContactBegin, key, &lower};
    e.point = t.point;
    e.normalTowardFirst = t.mover->serial == key.first ? t.normalTowardMover : -t.normalTowardMover;
    begun.push_back(e);
  }
  sweepTouches.clear();
  // One begin per pair, from its deepest point (the first of equals), in
  // pair order.
  std::stable_sort(begun.begin(), begun.end(),
                   [](const ReportEvent& a, const ReportEvent& b) { return a.pair < b.pair; });
  size_t kept = 0;
  for (size_t k = 0; k < begun.size(); ++k) {
    if (kept > 0 && begun[kept - 1].pair == begun[k].pair) {
      if (begun[k].distance < begun[kept - 1].distance) begun[kept - 1] = begun[k];
      continue;
    }
    begun[kept++] = begun[k];
  }
  begun.resize(kept);
  // In one visit of each collider: its pairs not seen in this pass have
  // separated (or lost a side), and a trigger's overlaps are found.
  std::vector<PairKey>& now = overlapScratch;
  now.clear();
  for (auto& up : colliders) {
    ColliderRec& t = *up;
    if (!t.touchingWith.empty())
      std::erase_if(t.touchingWith, [pass](const auto& p) { return p.second != pass; });
    if (!t.trigger || !t.inWorld) continue;
    freshenAabbs();
    foundScratch.clear();
    TriggerProbe probe(this, &t, foundScratch);
    dynamics.contactTest(t.object.get(), probe);
    findListeners(t, pass);
    for (ColliderRec* o : foundScratch) {
      findListeners(*o, pass);
      if (t.hearsTriggers || o->hearsTriggers) now.push_back(keyOf(t, *o));
    }
  }
  for (const ReportEvent& e : begun) e.first->touchingWith.emplace_back(e.pair.second, pass);
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  // Delivery may run a step's worth of game code, so it works on its own list.
  std::vector<ReportEvent> events;
  events.swap(eventScratch);
  events.clear();
  {
    size_t a = 0, b = 0;
    for (; a < overlapping.size(); ++a) {  // exits: overlapping before, not now
      while (b < now.size() && now[b] < overlapping[a]) ++b;
      if (b == now.size() || overlapping[a] < now[b]) events.push_back({ReportKind::TriggerExit, overlapping[a]});
    }
    a = 0;
    for (b = 0; b < now.size(); ++b) {  // entries: now, not before
      while (a < overlapping.size() && overlapping[a] < now[b]) ++a;
      if (a == overlapping.size() || now[b] < overlapping[a]) events.push_back({ReportKind::TriggerEntry, now[b]});
    }
  }
  overlapping.swap(now);
  events.insert(events.end(), begun.begin(), begun.end());

  // --- delivery ---
  // Handlers may switch colliders off or remove components: every step
  // checks that both sides are still in the world.
  auto alive = [this](uint64_t serial) -> ColliderRec* {
    auto it = bySerial.find(serial);
    return it == bySerial.end() ? nullptr : it->second;
  };
  for (const ReportEvent& e : events) {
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
          case ReportKind::TriggerEntry: comp->onTriggerEntry(*o->comp); break;
          case ReportKind::TriggerExit: comp->onTriggerExit(*o->comp); break;
          case ReportKind::ContactBegin: {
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
  events.clear();
  eventScratch.swap(events);
}

}  // namespace plat::physics_detail
