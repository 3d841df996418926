/*
 * Plays clips through a state machine on the transforms below the animator, driven by named bool
 * and trigger parameters. advance() moves it on: the first call enters a state, and a later one
 * either takes one transition or moves the clip time and runs the events it passed. Poses go
 * through applyPose(), which looks its targets up by path, and events through callEvents().
 * Setting a parameter switches no state by itself; the next advance() reads it. A negative state_
 * means that no state has been entered yet.
 */
#include <algorithm>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace plat {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("boolParameters", &Animator::boolParameters);
  t.field("triggerParameters", &Animator::triggerParameters);
  t.field("stateMachine", &Animator::stateMachine);
}

// An empty declared list accepts every name. Otherwise an unknown name is refused, with one
// warning for each pair of kind and name, so a bool and a trigger of the same name are reported
// separately.
bool Animator::accepts(const std::vector<std::string>& declared, std::string_view name, const char* kind) {
  if (declared.empty() || std::find(declared.begin(), declared.end(), name) != declared.end()) return true;
  std::string key = std::string(kind) + ":" + std::string(name);
  if (warned_.insert(key).second) {
    log::warning("Animator on '" + object().path() + "' has no " + kind + " parameter '" + std::string(name) +
                 "'" + (controller.empty() ? "" : " (controller '" + controller + "')"));
  }
  return false;
}

void Animator::setBool(std::string_view name, bool value) {
  if (!accepts(boolParameters, name, "bool")) return;
  auto it = bools_.find(name);
  if (it == bools_.end()) bools_.emplace(std::string(name), value);
  else it->second = value;
}

// A bool that was never set reads as false, so a transition waiting for false can fire without any
// setBool() call.
bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  if (!accepts(triggerParameters, name, "trigger")) return;
  triggers_.emplace(name);
  // The history keeps each accepted call and is not shortened by resetTrigger() or by a
  // transition. triggerCount() therefore tells how often a trigger was set, not whether it is
  // pending.
  history_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::isTriggerSet(std::string_view name) const { return triggers_.count(name) != 0; }

size_t Animator::triggerCount(std::string_view name) const {
  return static_cast<size_t>(std::count(history_.begin(), history_.end(), name));
}

// --- the clip player ----------------------------------------------------------------

const std::string& Animator::currentState() const {
  // Static because the function returns a reference, which must outlive the call when no state is
  // entered.
  static const std::string none;
  return state_ < 0 ? none : stateMachine.states[static_cast<size_t>(state_)].name;
}

// With duplicate names the first state in the list wins; -1 means not found.
int Animator::findState(std::string_view name) const {
  for (size_t i = 0; i < stateMachine.states.size(); ++i)
    if (stateMachine.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Needs a valid index into the states. The pose comes before the events, so an event at time 0
// already sees the new state's pose. Those events must run here, because the next step of
// advance() leaves out its own starting time.
void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  const AnimationClip& clip = stateMachine.states[static_cast<size_t>(state)].clip;
  applyPose(clip, 0);
  callEvents(clip, 0, 0, true);
}

// Takes at most one transition. The list order is the priority: the first one whose conditions
// hold wins, and a from of "*" matches any state.
bool Animator::takeTransition() {
  const std::string& current = currentState();
  for (const AnimationTransition& t : stateMachine.transitions) {
    if (t.from != "*" && t.from != current) continue;
    const int to = findState(t.to);
    if (to < 0) continue;  // the loader names every state; kept safe for code-made machines
    if (!t.trigger.empty()) {
      if (!isTriggerSet(t.trigger)) continue;
      // Consumed only once the source and target are known to fit, so a trigger that no transition
      // can use yet stays pending. Unlike a boolean, a trigger may lead to the current state and
      // restart it.
      resetTrigger(t.trigger);
    } else {
      // A boolean that keeps its value must not restart the state it led to.
      if (to == state_ || getBool(t.boolean) != t.value) continue;
    }
    enter(to);
    return true;
  }
  return false;
}

void Animator::advance(double dt) {
  if (stateMachine.states.empty() || dt <= 0) return;
  // Entering uses up the whole call: dt is not added, and the clip starts to move with the next
  // one. An unknown default state falls back to the first in the list.
  if (state_ < 0) {
    const int def = findState(stateMachine.defaultState);
    enter(def < 0 ? 0 : def);
    return;
  }
  // Transitions come before the clip time, so a trigger set since the last call cuts the clip off
  // before any more of its events run.
  if (takeTransition()) return;

  const AnimationState& s = stateMachine.states[static_cast<size_t>(state_)];
  const AnimationClip& clip = s.clip;
  const double length = clip.length;
  if (length <= 0) return;  // nothing to play: the state holds until a transition
  // The clip time reads as the new time while the events run.
  const double from = time_;
  double to = time_ + dt;
  if (!s.loop) {
    // Events count in the range after from, up to and including to. Going from 0.4 to 0.6, an
    // event at 0.4 is left out because the step before ran it, and one at 0.6 runs now.
    if (to < length) {
      time_ = to;
      callEvents(clip, from, to, false);
      applyPose(clip, to);
      return;
    }
    // The clip stops exactly at its end and the overshoot is dropped: with length 1, going from
    // 0.9 by 0.3 does not carry the extra 0.2 into the next state.
    time_ = length;
    callEvents(clip, from, length, false);
    applyPose(clip, length);
    // The return happens even when an event set a trigger: the default
    // state takes it from the next frame on.
    const int def = findState(stateMachine.defaultState);
    enter(def < 0 ? 0 : def);
    return;
  }
  // Looping: each passage over the end calls the events up to the end, then
  // play goes on from the start (whose events count again).
  double after = from;
  bool includeStart = false;
  // With length 1, time 0.75 and dt 1.5, to starts at 2.25. The passes cover 0.75 to 1, then 0 to
  // 1, and the call below covers 0 to 0.25. Landing exactly on the end leaves to at 0, so events
  // at 0 run now and not again in the next step. The loop ends only because length is above 0.
  while (to >= length) {
    time_ = length;
    callEvents(clip, after, length, includeStart);
    to -= length;
    after = 0;
    includeStart = true;
  }
  time_ = to;
  callEvents(clip, after, to, includeStart);
  applyPose(clip, to);
}

void Animator::callEvents(const AnimationClip& clip, double after, double upTo, bool includeStart) {
  // Copied: an event may change this controller's state machine.
  std::vector<const Binding*> due;
  // Events run in the order of the clip's list; they are not sorted by time here.
  for (const AnimationEvent& e : clip.events) {
    const bool past = includeStart ? e.time >= after : e.time > after;
    if (past && e.time <= upTo) due.push_back(&e.call);
  }
  std::vector<Binding> calls;
  calls.reserve(due.size());
  for (const Binding* b : due) calls.push_back(*b);
  for (const Binding& b : calls) b.invoke();
}

namespace {

// Needs at least one key, and keys sorted by time for the binary search. Times outside the keys
// hold the first or last value.
template <class V, class Mix>
V sample(const std::vector<AnimationKey<V>>& keys, double t, Mix mix) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key, so next is neither
  // begin nor end and next - 1 is valid. With keys at 0, 1 and 3, t = 1.5 gives the keys at 1 and
  // 3 and f = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](double x, const AnimationKey<V>& k) { return x < k.time; });
  auto prev = next - 1;
  const double span = next->time - prev->time;
  const float f = span <= 0 ? 1.0f : static_cast<float>((t - prev->time) / span);
  return mix(prev->value, next->value, f);
}

}  // namespace

void Animator::applyPose(const AnimationClip& clip, double t) {
  // A channel without keys is skipped, so that part of the transform keeps whatever value it has.
  for (const AnimationTrack& track : clip.tracks) {
    Transform* x = trackTarget(track);
    if (!x) continue;
    if (!track.position.empty())
      x->setLocalPosition(sample(track.position, t, [](Vec3 a, Vec3 b, float f) { return lerp(a, b, f); }));
    if (!track.rotation.empty())
      x->setLocalRotation(sample(track.rotation, t, [](Quat a, Quat b, float f) { return slerp(a, b, f); }));
    if (!track.scale.empty())
      x->setLocalScale(sample(track.scale, t, [](Vec3 a, Vec3 b, float f) { return lerp(a, b, f); }));
  }
}

// Looks a path up once and caches the result, a miss included. A missing object is thus warned
// about once and not searched for in every frame. An empty path means the animator's own
// transform.
Transform* Animator::trackTarget(const AnimationTrack& track) {
  auto it = targets_.find(track.path);
  if (it != targets_.end()) return it->second.get();
  Transform* x = &transform();
  std::string_view rest = track.path;
  while (x && !rest.empty()) {
    const size_t slash = rest.find('/');
    // Walks one name at a time: "Body/Arm" finds Body, then Arm below it. Without a slash, substr
    // takes all that is left.
    x = x->find(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  if (!x)
    log::warning("Animator on '" + object().path() + "': clip track '" + track.path + "' names no object");
  targets_.emplace(track.path, x ? x->ref() : Ref<Transform>{});
  return x;
}

}  // namespace plat

PLAT_COMPONENT(plat::Animator)
