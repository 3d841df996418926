// Components: the behaviour attached to scene objects.
//
// Moments a component may override, and when the World calls them:
//   onCreate      once, when the object is first live and active (for an object
//                 created inactive: at its first activation)
//   onEnable      each time the component becomes active-and-enabled
//   onDisable     each time it stops being active-and-enabled (also at removal)
//   onFirstFrame  once, in the first-frame phase of the first frame in which it
//                 is active-and-enabled; no frame, physics-step or late call
//                 reaches it before this
//   onFrame / onPhysicsStep / onLateFrame   while active-and-enabled
//   onContactBegin / onTriggerEntry / onTriggerExit   physics reports,
//                 delivered after the simulation step, to the components on
//                 the collider's object and on the object of its rigid body
//   onPointerDown / onDrag / onPointerUp   UI pointer events on its element
//   onRemove      once, just before the component is destroyed
// The full order of one frame is written down in world.cpp (World::runFrame).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/ref.h"
#include "platform/routine.h"

namespace plat {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;
struct PointerEvent;
struct ComponentType;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;  // the object's name

  // The component's own switch.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on a live object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; its first step runs now.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onLateFrame() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onTriggerEntry(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onRemove() {}

  // Reflection entry: every registered component type returns its descriptor.
  virtual const ComponentType& componentType() const = 0;

  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(static_cast<T*>(this), life_);
  }
  const LifeHandle& life() const { return life_; }
  bool hasStarted() const { return started_; }

 protected:
  // For a component that cannot work without another one: when `found` is
  // null, logs `errorLine` as an error and switches this component off (the
  // caller then returns). Returns whether `found` is there.
  bool requireComponent(const Component* found, std::string_view errorLine);

 private:
  friend class World;
  friend class SceneObject;
  friend class SceneLoader;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableSent_ = false;  // onEnable delivered and not yet matched by onDisable
  bool started_ = false;
  bool firstFrameQueued_ = false;
  LifeHandle life_ = std::make_shared<LifeToken>();
};

// A typed reference to `c`, or an empty one when `c` is null (as a lookup
// that found nothing returns).
template <class T>
  requires std::is_base_of_v<Component, T>
Ref<T> refOf(T* c) {
  return c ? c->template ref<T>() : Ref<T>();
}

}  // namespace plat
