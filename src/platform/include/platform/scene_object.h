// Scene objects and their transforms.
//
// A scene object has a name, a tag, a layer (0..31), an own active flag, a
// place in the transform hierarchy and a list of components. Objects are owned
// by the World (live scene or templates); game code holds Ref<SceneObject> or
// Ref<Transform>, never owning pointers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace plat {

class Component;
class SceneObject;
class World;

// Position, rotation and scale relative to the parent, plus the world-space
// views derived from them. Scale is applied before rotation (TRS).
class Transform {
 public:
  SceneObject& object() const { return *object_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  // Product of the scales up the hierarchy (exact only without skew).
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  // Both in one operation (one change notification).
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Local <-> world conversions. Points take position, rotation and scale;
  // directions only rotation; vectors rotation and scale.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;
  Vec3 inverseTransformDirection(Vec3 world) const;
  Vec3 transformVector(Vec3 local) const;
  Vec3 inverseTransformVector(Vec3 world) const;

  // Rotates about the object's own axes (local side: rotation * delta).
  void rotateLocal(Quat delta) { setLocalRotation(localRotation_ * delta); }
  void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

  Transform* parent() const;
  Transform& root();
  size_t childCount() const;
  Transform& child(size_t index) const;
  // Direct child by name, or nullptr.
  Transform* find(std::string_view name) const;
  // True when this is `other` or lies below it.
  bool isChildOf(const Transform& other) const;
  // Reparents; with worldPositionStays the world pose is kept, otherwise the
  // local values are kept. Not allowed to create a cycle (ignored).
  void setParent(Transform* parent, bool worldPositionStays = true);

  Ref<Transform> ref();

  // Bumped by every change to this transform's local values; systems that
  // mirror poses (physics) compare it to spot moves made by game code.
  uint64_t revision() const { return revision_; }

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneLoader;
  void changed();
  SceneObject* object_ = nullptr;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t revision_ = 0;
};

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Own flag, and the effective state (own flag and every parent's).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable or disable moments of the components on this object and
  // below it at once, inside the call.
  void setActive(bool active);

  // True for objects of the live scene; false for templates and objects under
  // construction. Only live objects get moments, queries and physics.
  bool isLive() const { return live_; }
  bool isTemplate() const { return template_; }
  // Marked for removal at the end of this frame.
  bool isRemovalPending() const { return removalPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  // Path from the scene's top level ("Vehicles/Car01/FirePoint"); templates
  // start with '@' ("@Projectile/Trail").
  std::string path() const;

  // Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Takes a new value, never given out before in this process, whenever a
  // component is added to this object or taken off it: what is worked out
  // from the component list holds while the stamp does.
  uint64_t componentsStamp() const { return componentsStamp_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object first, then up through the parents. Inactive objects are
  // skipped unless includeInactive.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;
  // Depth-first, this object first, children in order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  // Adds a component of type T at run time; on a live active object its
  // creation and enable moments run inside this call.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> c);

  Ref<SceneObject> ref() { return Ref<SceneObject>(this, life_); }
  const LifeHandle& life() const { return life_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneLoader;
  SceneObject(World& world, std::string name);

  template <class T, class Fn>
  void visitDepthFirst(bool includeInactive, Fn&& fn) const;
  void componentsChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;
  bool template_ = false;
  bool removalPending_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;  // owned through World::owned_
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsStamp_ = 0;
  LifeHandle life_ = std::make_shared<LifeToken>();
};

}  // namespace plat

#include "platform/component.h"

namespace plat {

template <class T>
T* SceneObject::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::getComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy_ && o->live_) continue;
    if (auto* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T, class Fn>
void SceneObject::visitDepthFirst(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && live_ && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
  for (auto* child : children_) child->visitDepthFirst<T>(includeInactive, fn);
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  struct Walker {
    static T* walk(const SceneObject* o, bool inc) {
      if (!inc && o->live_ && !o->activeInHierarchy_) return nullptr;
      if (auto* t = o->getComponent<T>()) return t;
      for (auto* ch : o->children_)
        if (auto* t = walk(ch, inc)) return t;
      return nullptr;
    }
  };
  return Walker::walk(this, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visitDepthFirst<T>(includeInactive, [&](T* t) { out.push_back(t); });
  return out;
}

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  addComponent(std::move(c));
  return ref;
}

}  // namespace plat
