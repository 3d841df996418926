// Animation controllers: boolean parameters and triggers that game code sets
// by name, and a state machine that plays clips on them.
//
// Parameters. A trigger stays set from setTrigger until a transition takes it
// (or resetTrigger). Every setTrigger is also appended to a history that tests
// and tools read to see which triggers fired, in order. The parameters may be
// declared in the scene ("boolParameters", "triggerParameters"): when a list
// is given, a name outside it is ignored and reported once as a warning,
// which catches a game-side typo against the scene; with no list, every name
// is accepted.
//
// Clips. A controller with a state machine is in one state at a time; a
// state's clip keys the local position, rotation and scale of transforms
// named by their path below the controller's object (positions and scales
// interpolate linearly, rotations spherically, holding the first and last
// keys outside them) and calls bound operations at clip times (animation
// events). Once per frame, after the frame calls and before the late-frame
// calls (World::runFrame), every enabled controller on an active object
// advances by the scaled frame time:
//   - a transition out of the current state is taken when its trigger is set
//     (the trigger is consumed) or its boolean has the wanted value; the first
//     one that holds, in the listed order, wins. The new state starts at clip
//     time 0: its pose at 0 is written and its events at 0 are called;
//   - otherwise the clip time advances, the events passed are called in time
//     order, and the pose at the new time is written;
//   - a looping clip wraps around; a clip that does not loop, once its end is
//     reached, writes its last pose and the controller returns to the default
//     state (at its time 0).
// At time scale 0 the frame time is 0 and nothing advances: no transition,
// no event, no pose is written. A transform that no clip keys is never
// written, so a late-frame call (an aim that swings a bone) acts on top of
// the clip's pose.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/reflect.h"

namespace plat {

template <class V>
struct AnimationKey {
  double time = 0;  // seconds of clip time
  V value{};
};

// The keys of one transform; an empty list leaves that property alone.
struct AnimationTrack {
  std::string path;  // below the controller's object, "A/B"; "" is the object itself
  std::vector<AnimationKey<Vec3>> position;
  std::vector<AnimationKey<Quat>> rotation;
  std::vector<AnimationKey<Vec3>> scale;
};

struct AnimationEvent {
  double time = 0;
  Binding call;
};

struct AnimationClip {
  double length = 0;  // seconds; at least the last key's or event's time
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimationState {
  std::string name;
  bool loop = false;
  AnimationClip clip;  // may be empty: the state writes nothing and never ends
};

struct AnimationTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::string trigger;  // either a trigger...
  std::string boolean;  // ...or a boolean parameter that must equal `value`
  bool value = true;
};

struct AnimationStateMachine {
  std::string defaultState;  // "" when there is no state machine
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;
};

template <>
struct FieldTraits<AnimationStateMachine> {
  static void load(AnimationStateMachine& v, const Json& j, LoadContext& ctx);
  static void dump(const AnimationStateMachine& v, Json& out);
  static void copy(const AnimationStateMachine& s, AnimationStateMachine& d, const CloneMap& map);
};

class Animator : public Component {
 public:
  PLAT_COMPONENT_BODY(Animator)
  static void describe(TypeBuilder<Animator>& t);

  std::string controller;  // asset name of the controller
  std::vector<std::string> boolParameters;
  std::vector<std::string> triggerParameters;
  AnimationStateMachine stateMachine;

  void setBool(std::string_view name, bool value);
  // False for a parameter never set.
  bool getBool(std::string_view name) const;

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

  // Every accepted setTrigger, oldest first.
  const std::vector<std::string>& triggerHistory() const { return history_; }
  size_t triggerCount(std::string_view name) const;
  void clearTriggerHistory() { history_.clear(); }

  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

  // The frame's animation step (World::runFrame); `dt` is the scaled frame time.
  void advance(double dt);

  // The current state's name ("" before the first step or without states) and
  // its clip time in seconds.
  const std::string& currentState() const;
  double stateTime() const { return time_; }

 private:
  bool accepts(const std::vector<std::string>& declared, std::string_view name, const char* kind);
  int findState(std::string_view name) const;
  void enter(int state);
  bool takeTransition();
  void callEvents(const AnimationClip& clip, double after, double upTo, bool includeStart);
  void applyPose(const AnimationClip& clip, double t);
  Transform* trackTarget(const AnimationTrack& track);

  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  std::vector<std::string> history_;
  std::set<std::string, std::less<>> warned_;

  int state_ = -1;
  double time_ = 0;
  // Track targets by path, found on first use; a path that names nothing is
  // warned about once and skipped.
  std::map<std::string, Ref<Transform>, std::less<>> targets_;
};

}  // namespace plat
