/*
 * Keeps the tree of scene objects, their placement and their components. A Transform stores only
 * values relative to its parent; world values are worked out on each call by climbing the parent
 * links, which live in the SceneObject. An object that is not live changes just its own fields
 * when it is switched on or off or given a component, while a live one also has the World update
 * activity.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <atomic>

#include "platform/log.h"
#include "platform/world.h"

namespace plat {

// --- Transform ------------------------------------------------------------------

namespace {
// An axis with zero scale has no inverse and gives 0 instead of infinity: (6, 4, 2) by (2, 0, 1)
// is (3, 0, 2).
Vec3 divideScale(Vec3 v, Vec3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

// Counts changes of this transform alone. Moving a parent does not raise its children's count, so
// whoever caches a world position must look at the ancestors too.
void Transform::changed() { ++revision_; }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalised();
  changed();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

Transform* Transform::parent() const {
  return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

// Normalised at each level, so rounding errors do not build up along a deep chain.
Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? (p->rotation() * localRotation_).normalised() : localRotation_;
}

// Multiplies the scales axis by axis and leaves rotations out, so it is only approximate below a
// rotated parent with uneven scale.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 p) {
  Transform* par = parent();
  localPosition_ = par ? par->inverseTransformPoint(p) : p;
  changed();
}

// Solves parent * local = q for local, hence the parent's inverse on the left.
void Transform::setRotation(Quat q) {
  Transform* par = parent();
  localRotation_ = (par ? par->rotation().inverse() * q : q).normalised();
  changed();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  Transform* par = parent();
  localPosition_ = par ? par->inverseTransformPoint(p) : p;
  localRotation_ = (par ? par->rotation().inverse() * q : q).normalised();
  changed();
}

// Scales, rotates, then moves, and hands the result to the parent. At position (1, 0, 0) with
// scale 2 and no rotation, (3, 0, 0) becomes (7, 0, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 q = localPosition_ + localRotation_ * scale(localScale_, local);
  Transform* p = parent();
  return p ? p->transformPoint(q) : q;
}

// Undoes transformPoint in reverse, outermost ancestor first: (7, 0, 0) there gives (7 - 1) / 2 =
// 3 again. An axis with zero scale comes back as 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Transform* p = parent();
  Vec3 q = p ? p->inverseTransformPoint(world) : world;
  return divideScale(localRotation_.inverse() * (q - localPosition_), localScale_);
}

// Directions are only rotated and keep their length; the vector versions below apply scale as
// well, but no position.
Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

Vec3 Transform::transformVector(Vec3 local) const {
  Vec3 q = localRotation_ * scale(localScale_, local);
  Transform* p = parent();
  return p ? p->transformVector(q) : q;
}

Vec3 Transform::inverseTransformVector(Vec3 world) const {
  Transform* p = parent();
  Vec3 q = p ? p->inverseTransformVector(world) : world;
  return divideScale(localRotation_.inverse() * q, localScale_);
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 d = worldPoint - position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (d.sqrLength() <= 0) return;
  setRotation(Quat::lookRotation(d, worldUp));
}

size_t Transform::childCount() const { return object_->children_.size(); }
Transform& Transform::child(size_t index) const { return object_->children_.at(index)->transform_; }

// Searches direct children only and returns the first match; a longer path is followed by calling
// it once per name.
Transform* Transform::find(std::string_view name) const {
  for (SceneObject* c : object_->children_)
    if (c->name() == name) return &c->transform_;
  return nullptr;
}

// A transform counts as its own child, which lets setParent refuse an object as its own parent
// with the same test.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& o = *object_;
  SceneObject* np = newParent ? newParent->object_ : nullptr;
  if (np == o.parent_) return;
  if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
  // Read before detaching, while the old parent still contributes to the world values.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  World& w = o.world();
  w.detachFromParent(o);
  if (np) {
    o.parent_ = np;
    np->children_.push_back(&o);
  } else {
    w.addRoot(o);
  }
  if (worldPositionStays) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(wp) : wp;
    localRotation_ = (p ? p->rotation().inverse() * wr : wr).normalised();
    // A world scale of 6 under a parent of scale 2 becomes a local scale of 3.
    localScale_ = p ? divideScale(ws, p->lossyScale()) : ws;
  }
  changed();
  if (o.live_) w.refreshActive(o);
}

Ref<Transform> Transform::ref() { return Ref<Transform>(this, object_->life_); }

// --- SceneObject ---------------------------------------------------------------------

namespace {
// Process-wide, so that an object made where a removed one stood never
// shows that one's stamp.
std::atomic<uint64_t> lastComponentsStamp{0};
}  // namespace

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  transform_.object_ = this;
  componentsChanged();
}

void SceneObject::componentsChanged() {
  // fetch_add returns the old value, so adding 1 gives this call its own number, starting at 1.
  // Relaxed order is enough because only uniqueness matters.
  componentsStamp_ = lastComponentsStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string t) {
  if (t == tag_) return;
  std::string old = std::move(tag_);
  // The new tag is in place before the World is told; the old one is passed along because the
  // object no longer holds it.
  tag_ = std::move(t);
  world_->tagChanged(*this, old);
}

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (live_) world_->refreshActive(*this);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  const SceneObject* top = this;
  while (top->parent_) top = top->parent_;
  // Only the topmost object is asked whether it is a template, so a child inside one also gets the
  // '@'.
  return top->template_ ? "@" + p : p;
}

// Takes ownership; c must not be null. On an object that is not live, activity is left for when it
// goes live.
Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
  Component& r = *c;
  c->object_ = this;
  components_.push_back(std::move(c));
  componentsChanged();
  if (live_) world_->updateComponentActivity(r);
  return r;
}

// --- Component -----------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component may be switched before it is attached; then only the flag changes.
  if (object_ && object_->isLive()) object_->world().updateComponentActivity(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->isLive() && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(*this, id); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }

// Returns whether the needed component was found. If not, it logs the line and disables this
// component, so the caller can simply return.
bool Component::requireComponent(const Component* found, std::string_view errorLine) {
  if (found) return true;
  log::error(errorLine);
  setEnabled(false);
  return false;
}

}  // namespace plat
