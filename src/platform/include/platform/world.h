// The World: owner of the live scene and its templates, the frame loop, the
// game clock and time scale, the per-type component registry and the systems
// (physics, rendering, UI, sound) that plug into the loop.
//
// The order of one frame is documented once, on World::runFrame in world.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

namespace plat {

struct RoutineState;
class PreferenceStore;

// A subsystem of the engine driven by the frame loop. Each hook runs at its
// place in World::runFrame.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Simulates one fixed step of `dt` seconds, then delivers the contact and
  // trigger reports gathered during it.
  virtual void physicsStep(double /*dt*/) {}
  // Routes the frame's UI pointer events, just before the frame calls.
  virtual void dispatchPointerEvents() {}
  virtual void draw() {}
  // An object is about to be destroyed (after its components' onRemove).
  virtual void objectRemoved(SceneObject&) {}
};

struct WorldSettings {
  double fixedDeltaTime = 0.02;  // seconds of game time per physics step
  double maxFrameTime = 1.0 / 3.0;  // a longer frame is clamped to this (real seconds)
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects -------------------------------------------------------------
  // A new live, active, empty object (at the top level, or under `parent`
  // keeping identity local values).
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Objects built by the scene loader: not live until makeLive.
  SceneObject& createDetachedObject(std::string name, SceneObject* parent, bool asTemplate);
  // Makes a detached subtree part of the live scene and runs its creation and
  // enable moments (depth-first, the object itself first).
  void makeLive(SceneObject& root);

  // Copies `original` (a template or a live object) with every component
  // field, references inside the subtree pointing at the copy's own objects.
  // The copy's creation moments run inside this call.
  SceneObject& clone(const SceneObject& original, Vec3 position, Quat rotation);
  // Under `parent`, keeping the original's local placement.
  SceneObject& clone(const SceneObject& original, Transform* parent);
  // At the original's own local placement, at the top level.
  SceneObject& clone(const SceneObject& original);

  // Removal takes effect at the end of the frame; after a delay it takes
  // effect at the end of the first frame whose game clock has passed it.
  // Removing something already removed or pending does nothing.
  void remove(SceneObject& o);
  void remove(const Ref<SceneObject>& o);
  void remove(SceneObject& o, double delaySeconds);
  void removeComponent(Component& c);
  // Removes at once (tools and tests; game code uses remove()).
  void removeImmediately(SceneObject& o);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  const std::vector<SceneObject*>& templates() const { return templateRoots_; }
  // "A/B/C" through the live top level; "@T/B" through the templates.
  SceneObject* findObject(std::string_view path) const;
  SceneObject* findTemplate(std::string_view name) const;
  // Path lookup below a given list of top-level objects.
  static SceneObject* findByPath(const std::vector<SceneObject*>& tops, std::string_view path);

  // --- queries ---------------------------------------------------------------
  // Every live component of type T (or derived) on an active object, in
  // creation order.
  template <class T>
  std::vector<T*> findAll() const;
  template <class T>
  T* findFirst() const;
  // Every active live object with the tag, in creation order.
  std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  SceneObject* findFirstWithTag(std::string_view tag) const;

  // --- time --------------------------------------------------------------------
  // Frame time (in a physics-step call: the fixed step), scaled; 0 at time scale 0.
  double deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : frameTime_; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(double dt) { fixedDeltaTime_ = dt; }
  // The game clock in seconds of scaled time (in a physics-step call: the
  // time of that step).
  double time() const { return inPhysicsStep_ ? physicsTime_ : clock_; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  double maxFrameTime() const { return maxFrameTime_; }
  void setMaxFrameTime(double s) { maxFrameTime_ = s; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsStepCount() const { return physicsSteps_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Runs one frame of `realDeltaTime` seconds with the input events that
  // arrived before it.
  void runFrame(double realDeltaTime, const InputFrame& input = {});

  InputState& input() { return input_; }
  Random& random() { return random_; }

  // The key-value store that outlives a run; null when the session has none.
  PreferenceStore* preferences() const { return preferences_; }
  void setPreferences(PreferenceStore* p) { preferences_ = p; }
  // Asked by the game's quit action; the session loop ends after this frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- systems -------------------------------------------------------------------
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& r = *s;
    systemsByType_[typeid(T)] = s.get();
    systems_.push_back(std::move(s));
    return r;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- routines (used by Component and the awaitables) -----------------------------
  RoutineId startRoutine(Component& owner, Routine r);
  void stopRoutine(Component& owner, RoutineId id);
  void stopAllRoutines(Component& owner);
  void suspendRoutine(RoutineState& s, WaitKind kind, double seconds);
  size_t routineCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class SceneLoader;

  struct Wait {
    RoutineState* routine;
    WaitKind kind;
    double wakeAt;
    int64_t frame;         // frame in which it suspended (-1 before the first)
    uint64_t physicsStep;  // physics steps run when it suspended
  };
  struct DelayedRemoval {
    Ref<SceneObject> target;
    double dueAt;
  };

  void runPhysicsStep();
  void runFirstFrameCalls();
  void resumeWaits(bool physics);
  void processRemovals();
  void destroyObject(SceneObject* o);
  void resume(RoutineState* s);

  // Activation machinery, shared by setActive, makeLive and removal.
  void refreshActive(SceneObject& o);
  void updateComponentActivity(Component& c);
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
  void addRoot(SceneObject& o);
  void detachFromParent(SceneObject& o);
  void tagChanged(SceneObject& o, const std::string& oldTag);
  void collectSubtree(SceneObject& o, std::vector<SceneObject*>& out);
  SceneObject& cloneTree(const SceneObject& original, SceneObject* parent, CloneMap& map);

  template <class T>
  static std::vector<T*> castAll(const std::vector<Component*>& list);

  std::vector<std::unique_ptr<SceneObject>> owned_;  // every object, live or not
  std::unordered_map<const SceneObject*, size_t> ownedIndex_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> templateRoots_;

  // Per-type registry of the live scene's components (exact type and bases).
  std::unordered_map<std::type_index, std::vector<Component*>> byType_;
  std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;
  std::vector<Component*> frameList_, physicsList_, lateList_;
  std::vector<Component*> firstFramePending_;
  bool listsDirty_ = false;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<Wait> waits_;
  RoutineState* running_ = nullptr;
  uint64_t nextRoutineId_ = 1;

  std::vector<Ref<SceneObject>> pendingRemovals_;
  std::vector<DelayedRemoval> delayedRemovals_;
  std::vector<Component*> pendingComponentRemovals_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;

  InputState input_;
  Random random_;
  PreferenceStore* preferences_ = nullptr;
  bool quitRequested_ = false;

  double fixedDeltaTime_;
  double maxFrameTime_;
  double timeScale_ = 1;
  double frameTime_ = 0;
  double clock_ = 0;
  double physicsTime_ = 0;
  uint64_t frameCount_ = 0;
  uint64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
  bool inFrame_ = false;
};

template <class T>
std::vector<T*> World::castAll(const std::vector<Component*>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (Component* c : list)
    if (c && c->object().activeInHierarchy()) out.push_back(static_cast<T*>(c));
  return out;
}

template <class T>
std::vector<T*> World::findAll() const {
  auto it = byType_.find(typeid(T));
  if (it == byType_.end()) return {};
  return castAll<T>(it->second);
}

template <class T>
T* World::findFirst() const {
  auto it = byType_.find(typeid(T));
  if (it == byType_.end()) return nullptr;
  for (Component* c : it->second)
    if (c && c->object().activeInHierarchy()) return static_cast<T*>(c);
  return nullptr;
}

}  // namespace plat
