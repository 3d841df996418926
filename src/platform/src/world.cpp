#include "platform/world.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/log.h"
#include "routine_state.h"

namespace plat {

World::World(WorldSettings settings)
    : random_(settings.seed),
      fixedDeltaTime_(settings.fixedDeltaTime),
      maxFrameTime_(settings.maxFrameTime) {}

World::~World() {
  // Routines first: their frames may hold references into components.
  for (auto& r : routines_)
    if (!r->done && r->handle) r->handle.destroy();
  routines_.clear();
  waits_.clear();
  // Live objects get their removal moments; templates are simply dropped.
  auto roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyObject(*it);
  systems_.clear();
}

// ---------------------------------------------------------------------------
// The order of one frame
//
//  1. Input: the events that arrived before the frame become the input state
//     (keys pressed this frame, held keys, mouse movement, pointer events).
//  2. Time: the real frame time is clamped to maxFrameTime and scaled by the
//     time scale; the game clock advances by the result. At time scale 0 the
//     frame time is 0 and the clock stands still.
//  3. Physics steps, as many fixed steps as fit between the physics clock and
//     the game clock (none at time scale 0). Each step:
//       a. physics-step calls (onPhysicsStep) of started, enabled components;
//       b. the simulation of one fixed step, after which the contact and
//          trigger reports gathered during it are delivered;
//       c. routines waiting for the physics step resume.
//  4. First-frame calls (onFirstFrame) of components that are active and
//     enabled and have not had theirs.
//  5. Frame calls: the UI's pointer events are routed first, then onFrame of
//     every started, enabled component.
//  6. Routines waiting for the next frame or for seconds of game time resume.
//  7. Animation: every enabled animation controller on an active object, in
//     creation order, takes its transition or advances its clip by the frame
//     time, calls the clip's events that it passes and writes the clip's
//     pose (nothing at time scale 0). A trigger set in steps 3 to 6 is seen
//     in this same frame.
//  8. Late-frame calls (onLateFrame): they see this frame's clip poses, so a
//     late swing of a bone acts on top of the clip.
//  9. Drawing.
// 10. End-of-frame removals: delayed removals whose time has come and every
//     removal requested during the frame take effect; references to the
//     removed objects test empty from here on.
// Components created during a frame get their first frame in the next one.
// ---------------------------------------------------------------------------
void World::runFrame(double realDeltaTime, const InputFrame& in) {
  inFrame_ = true;
  input_.beginFrame(in);

  double dt = std::clamp(realDeltaTime, 0.0, maxFrameTime_);
  frameTime_ = dt * timeScale_;
  clock_ += frameTime_;

  // The tolerance keeps steps from being lost to rounding of the sums.
  while (physicsTime_ + fixedDeltaTime_ <= clock_ + 1e-9 && fixedDeltaTime_ > 0) runPhysicsStep();

  runFirstFrameCalls();

  for (auto& s : systems_) s->dispatchPointerEvents();
  for (size_t i = 0, n = frameList_.size(); i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->enableSent_ && c->started_) c->onFrame();
  }

  resumeWaits(false);

  for (Animator* a : findAll<Animator>())
    if (a->isActiveAndEnabled()) a->advance(frameTime_);

  for (size_t i = 0, n = lateList_.size(); i < n; ++i) {
    Component* c = lateList_[i];
    if (c && c->enableSent_ && c->started_) c->onLateFrame();
  }

  for (auto& s : systems_) s->draw();

  processRemovals();
  ++frameCount_;
  inFrame_ = false;
}

void World::runPhysicsStep() {
  inPhysicsStep_ = true;
  physicsTime_ += fixedDeltaTime_;
  for (size_t i = 0, n = physicsList_.size(); i < n; ++i) {
    Component* c = physicsList_[i];
    if (c && c->enableSent_ && c->started_) c->onPhysicsStep();
  }
  for (auto& s : systems_) s->physicsStep(fixedDeltaTime_);
  ++physicsSteps_;
  resumeWaits(true);
  inPhysicsStep_ = false;
}

void World::runFirstFrameCalls() {
  if (firstFramePending_.empty()) return;
  // Components queued while these calls run wait for the next frame.
  std::vector<Component*> pending;
  pending.swap(firstFramePending_);
  for (Component* c : pending) {
    if (!c) continue;
    c->firstFrameQueued_ = false;
    if (c->started_) continue;
    if (!c->enableSent_) continue;  // queued again when next enabled
    c->started_ = true;
    c->onFirstFrame();
  }
}

// --- routines ------------------------------------------------------------------

RoutineId World::startRoutine(Component& owner, Routine r) {
  auto state = std::make_unique<RoutineState>();
  state->handle = r.release();
  state->world = this;
  state->owner = &owner;
  state->id = RoutineId{nextRoutineId_++};
  state->handle.promise().state = state.get();
  RoutineState* s = state.get();
  routines_.push_back(std::move(state));
  resume(s);
  return s->id;
}

void World::resume(RoutineState* s) {
  if (s->done) return;
  RoutineState* previous = running_;
  running_ = s;
  s->running = true;
  s->handle.resume();
  s->running = false;
  running_ = previous;
  if (s->stopRequested || s->handle.done()) {
    s->handle.destroy();
    s->handle = {};
    s->done = true;
    std::erase_if(waits_, [s](const Wait& w) { return w.routine == s; });
  }
}

void World::suspendRoutine(RoutineState& s, WaitKind kind, double seconds) {
  if (s.stopRequested) return;  // destroyed by resume() once control returns
  // Outside runFrame the coming frame already counts as the next one.
  int64_t frame = static_cast<int64_t>(frameCount_) - (inFrame_ ? 0 : 1);
  waits_.push_back({&s, kind, time() + seconds, frame, physicsSteps_});
}

void World::stopRoutine(Component& owner, RoutineId id) {
  for (auto& r : routines_) {
    if (r->done || r->owner != &owner || r->id != id) continue;
    RoutineState* s = r.get();
    std::erase_if(waits_, [s](const Wait& w) { return w.routine == s; });
    if (s->running) {
      s->stopRequested = true;
    } else {
      s->handle.destroy();
      s->handle = {};
      s->done = true;
    }
  }
}

void World::stopAllRoutines(Component& owner) {
  for (auto& r : routines_)
    if (!r->done && r->owner == &owner) stopRoutine(owner, r->id);
}

size_t World::routineCount() const {
  return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->done; });
}

void World::resumeWaits(bool physics) {
  std::vector<RoutineState*> ready;
  std::erase_if(waits_, [&](const Wait& w) {
    bool due;
    if (physics) {
      due = w.kind == WaitKind::PhysicsStep && w.physicsStep < physicsSteps_;
    } else if (w.kind == WaitKind::Frame) {
      due = w.frame < static_cast<int64_t>(frameCount_);
    } else if (w.kind == WaitKind::Seconds) {
      due = w.frame < static_cast<int64_t>(frameCount_) && clock_ >= w.wakeAt;
    } else {
      due = false;
    }
    if (due) ready.push_back(w.routine);
    return due;
  });
  for (RoutineState* s : ready) resume(s);
}

// --- objects ----------------------------------------------------------------------

SceneObject& World::createDetachedObject(std::string name, SceneObject* parent, bool asTemplate) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* raw = o.get();
  raw->template_ = asTemplate || (parent && parent->template_);
  ownedIndex_[raw] = owned_.size();
  owned_.push_back(std::move(o));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  } else if (raw->template_) {
    templateRoots_.push_back(raw);
  }
  return *raw;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
  SceneObject* p = parent ? &parent->object() : nullptr;
  SceneObject& o = createDetachedObject(std::move(name), p, false);
  makeLive(o);
  return o;
}

void World::makeLive(SceneObject& root) {
  if (root.template_) return;
  std::vector<SceneObject*> subtree;
  collectSubtree(root, subtree);
  for (SceneObject* o : subtree) {
    if (o->live_) continue;
    o->live_ = true;
    byTag_[o->tag_].push_back(o);
  }
  if (!root.parent_ && std::find(roots_.begin(), roots_.end(), &root) == roots_.end())
    roots_.push_back(&root);
  refreshActive(root);
}

void World::collectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (SceneObject* c : o.children_) collectSubtree(*c, out);
}

void World::refreshActive(SceneObject& o) {
  bool was = o.activeInHierarchy_;
  bool now = o.live_ && !o.template_ && o.activeSelf_ &&
             (o.parent_ ? o.parent_->activeInHierarchy_ : true);
  o.activeInHierarchy_ = now;
  // Components may add or remove siblings while being told; walk copies.
  std::vector<Component*> comps;
  comps.reserve(o.components_.size());
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (was && !now) stopAllRoutines(*c);
    updateComponentActivity(*c);
  }
  std::vector<SceneObject*> children = o.children_;
  for (SceneObject* c : children) refreshActive(*c);
}

void World::updateComponentActivity(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.activeInHierarchy_) {
    if (c.enableSent_) {
      c.enableSent_ = false;
      c.onDisable();
    }
    return;
  }
  if (!c.created_) {
    c.created_ = true;
    registerComponent(c);
    c.onCreate();
    // onCreate may have switched the component or its object off.
    if (!o.activeInHierarchy_) return;
  }
  bool shouldRun = c.enabled_;
  if (shouldRun && !c.enableSent_) {
    c.enableSent_ = true;
    if (!c.started_ && !c.firstFrameQueued_) {
      c.firstFrameQueued_ = true;
      firstFramePending_.push_back(&c);
    }
    c.onEnable();
  } else if (!shouldRun && c.enableSent_) {
    c.enableSent_ = false;
    c.onDisable();
  }
}

void World::registerComponent(Component& c) {
  const ComponentType& t = c.componentType();
  byType_[t.type].push_back(&c);
  for (auto& b : t.bases) byType_[b].push_back(&c);
  if (t.hasFrame) frameList_.push_back(&c);
  if (t.hasPhysicsStep) physicsList_.push_back(&c);
  if (t.hasLateFrame) lateList_.push_back(&c);
}

void World::unregisterComponent(Component& c) {
  auto clear = [&](std::vector<Component*>& list) {
    for (auto& e : list)
      if (e == &c) e = nullptr;
  };
  if (c.created_) {
    const ComponentType& t = c.componentType();
    clear(byType_[t.type]);
    for (auto& b : t.bases) clear(byType_[b]);
    if (t.hasFrame) clear(frameList_);
    if (t.hasPhysicsStep) clear(physicsList_);
    if (t.hasLateFrame) clear(lateList_);
  }
  clear(firstFramePending_);
  listsDirty_ = true;
}

void World::tagChanged(SceneObject& o, const std::string& oldTag) {
  if (!o.live_) return;
  std::erase(byTag_[oldTag], &o);
  byTag_[o.tag_].push_back(&o);
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_) out.push_back(o);
  return out;
}

SceneObject* World::findFirstWithTag(std::string_view tag) const {
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_) return o;
  return nullptr;
}

SceneObject* World::findByPath(const std::vector<SceneObject*>& list, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* o : list) {
    if (o->name() != head) continue;
    if (slash == std::string_view::npos) return o;
    Transform* t = &o->transform();
    std::string_view rest = path.substr(slash + 1);
    while (t && !rest.empty()) {
      size_t s = rest.find('/');
      t = t->find(rest.substr(0, s));
      rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
    }
    if (t) return &t->object();
  }
  return nullptr;
}

SceneObject* World::findObject(std::string_view path) const {
  if (!path.empty() && path[0] == '@') return findByPath(templateRoots_, path.substr(1));
  return findByPath(roots_, path);
}

SceneObject* World::findTemplate(std::string_view name) const {
  for (SceneObject* o : templateRoots_)
    if (o->name() == name) return o;
  return nullptr;
}

void World::addRoot(SceneObject& o) {
  if (o.template_) {
    if (std::find(templateRoots_.begin(), templateRoots_.end(), &o) == templateRoots_.end())
      templateRoots_.push_back(&o);
  } else if (o.live_) {
    if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
  }
}

void World::detachFromParent(SceneObject& o) {
  if (o.parent_) {
    std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
  } else {
    std::erase(roots_, &o);
    std::erase(templateRoots_, &o);
  }
}

// --- cloning ------------------------------------------------------------------------

SceneObject& World::cloneTree(const SceneObject& original, SceneObject* parent, CloneMap& map) {
  SceneObject& copy = createDetachedObject(original.name_, parent, false);
  copy.template_ = false;
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  map.objects[&original] = &copy;
  for (auto& c : original.components_) {
    std::unique_ptr<Component> nc = c->componentType().create();
    nc->object_ = &copy;
    nc->enabled_ = c->enabled_;
    map.components[c.get()] = nc.get();
    copy.components_.push_back(std::move(nc));
  }
  copy.componentsChanged();
  for (SceneObject* child : original.children_) cloneTree(*child, &copy, map);
  return copy;
}

static void copyFields(const CloneMap& map) {
  for (auto& [src, dst] : map.components)
    for (auto& f : src->componentType().fields) f.copy(*src, *dst, map);
}

SceneObject& World::clone(const SceneObject& original, Vec3 position, Quat rotation) {
  CloneMap map;
  SceneObject& copy = cloneTree(original, nullptr, map);
  copy.name_ += "(Clone)";
  copyFields(map);
  copy.transform_.localPosition_ = position;
  copy.transform_.localRotation_ = rotation;
  copy.transform_.changed();
  roots_.push_back(&copy);
  makeLive(copy);
  return copy;
}

SceneObject& World::clone(const SceneObject& original, Transform* parent) {
  CloneMap map;
  SceneObject* p = parent ? &parent->object() : nullptr;
  SceneObject& copy = cloneTree(original, p, map);
  copy.name_ += "(Clone)";
  copyFields(map);
  copy.transform_.changed();
  if (!p) roots_.push_back(&copy);
  if (!p || p->live_) makeLive(copy);
  return copy;
}

SceneObject& World::clone(const SceneObject& original) { return clone(original, nullptr); }

// --- removal -------------------------------------------------------------------------

void World::remove(SceneObject& o) {
  if (o.removalPending_) return;
  o.removalPending_ = true;
  pendingRemovals_.push_back(o.ref());
}

void World::remove(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) remove(*p);
}

void World::remove(SceneObject& o, double delaySeconds) {
  if (delaySeconds <= 0) {
    remove(o);
    return;
  }
  delayedRemovals_.push_back({o.ref(), clock_ + delaySeconds});
}

void World::removeComponent(Component& c) {
  if (std::find(pendingComponentRemovals_.begin(), pendingComponentRemovals_.end(), &c) ==
      pendingComponentRemovals_.end())
    pendingComponentRemovals_.push_back(&c);
}

void World::removeImmediately(SceneObject& o) { destroyObject(&o); }

void World::processRemovals() {
  for (auto& d : delayedRemovals_)
    if (d.target && clock_ >= d.dueAt) remove(*d.target);
  std::erase_if(delayedRemovals_, [&](const DelayedRemoval& d) { return !d.target || clock_ >= d.dueAt; });

  // Removal moments may request more removals; settle them all this frame.
  while (!pendingRemovals_.empty() || !pendingComponentRemovals_.empty()) {
    auto comps = std::move(pendingComponentRemovals_);
    pendingComponentRemovals_.clear();
    for (Component* c : comps) {
      SceneObject& o = *c->object_;
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it == o.components_.end()) continue;
      if (c->enableSent_) {
        c->enableSent_ = false;
        c->onDisable();
      }
      stopAllRoutines(*c);
      if (c->created_) c->onRemove();
      unregisterComponent(*c);
      // Re-find: onRemove may have changed the list.
      it = std::find_if(o.components_.begin(), o.components_.end(), [c](auto& p) { return p.get() == c; });
      if (it != o.components_.end()) {
        o.components_.erase(it);
        o.componentsChanged();
      }
    }
    auto objs = std::move(pendingRemovals_);
    pendingRemovals_.clear();
    for (auto& r : objs)
      if (SceneObject* o = r.get()) destroyObject(o);
  }

  if (listsDirty_) {
    auto compact = [](std::vector<Component*>& v) { std::erase(v, nullptr); };
    for (auto& [t, list] : byType_) compact(list);
    compact(frameList_);
    compact(physicsList_);
    compact(lateList_);
    compact(firstFramePending_);
    listsDirty_ = false;
  }
  std::erase_if(routines_, [](auto& r) { return r->done; });
}

void World::destroyObject(SceneObject* root) {
  std::vector<SceneObject*> subtree;
  collectSubtree(*root, subtree);
  // Removal moments, depth-first, the object itself first.
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->enableSent_) {
        c->enableSent_ = false;
        c->onDisable();
      }
      stopAllRoutines(*c);
    }
  }
  for (SceneObject* o : subtree)
    for (auto& c : o->components_)
      if (c->created_) c->onRemove();
  for (SceneObject* o : subtree)
    for (auto& s : systems_) s->objectRemoved(*o);
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) unregisterComponent(*c);
    if (o->live_) std::erase(byTag_[o->tag_], o);
    o->activeInHierarchy_ = false;
  }
  std::erase_if(delayedRemovals_, [&](const DelayedRemoval& d) {
    return std::find(subtree.begin(), subtree.end(), d.target.get()) != subtree.end();
  });
  detachFromParent(*root);
  // Children before parents, so no object outlives its parent's memory.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    o->children_.clear();
    auto idx = ownedIndex_.find(o);
    if (idx == ownedIndex_.end()) continue;
    size_t i = idx->second;
    ownedIndex_.erase(idx);
    if (i != owned_.size() - 1) {
      std::swap(owned_[i], owned_.back());
      ownedIndex_[owned_[i].get()] = i;
    }
    owned_.pop_back();
  }
}

}  // namespace plat
