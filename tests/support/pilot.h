// Plays a scene the way a player at the keyboard does: each frame it looks at
// where things stand in the world, decides which keys to hold, and sends only
// the key events that change what is held. It never moves anything itself.
//
// Driving follows the arcade model of the player's vehicles: W moves along the
// heading, A and D turn about the vehicle's up axis, even standing still. So a
// target well off the nose is first turned to on the spot, then driven at with
// the steering correcting the heading. Walking picks, of the eight directions
// the keys give relative to the camera, the one closest to the target.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "support/scene_run.h"

namespace vctest {

class Pilot {
 public:
  using Keys = std::set<plat::Key>;

  explicit Pilot(SceneRun& run) : run_(run) {}

  // Runs one frame holding exactly `keys` (plus `extra` events).
  void frame(const Keys& keys, const plat::InputFrame& extra = {}) {
    plat::InputFrame f;
    for (plat::Key k : held_)
      if (!keys.count(k)) f.add(plat::InputEvent::keyUp(k));
    for (plat::Key k : keys)
      if (!held_.count(k)) f.add(plat::InputEvent::keyDown(k));
    for (const plat::InputEvent& e : extra.events) f.add(e);
    held_ = keys;
    run_.runFrame(f);
  }
  // Holds `keys` for `frames` frames.
  void hold(const Keys& keys, int frames) {
    for (int i = 0; i < frames; ++i) frame(keys);
  }
  // A key pressed in one frame and released in the next.
  void tap(plat::Key key) {
    Keys down = held_;
    down.insert(key);
    frame(down);
    down.erase(key);
    frame(down);
  }
  // Lets go of every key.
  void release() { frame({}); }

  // Flat bearing (degrees, from +z toward +x) of `to` seen from `from`.
  static float bearing(plat::Vec3 from, plat::Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * plat::kRadToDeg;
  }
  static float heading(const plat::Transform& t) {
    const plat::Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * plat::kRadToDeg;
  }
  static float flatDistance(plat::Vec3 a, plat::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
  }

  // The keys that take the vehicle at `vehicle` toward `target`: a turn on the
  // spot while it lies more than `turnOnSpot` degrees off the nose, else
  // throttle with the steering on while more than a few degrees off.
  static Keys driveKeys(const plat::Transform& vehicle, plat::Vec3 target, float turnOnSpot = 25) {
    const float off = plat::deltaAngle(heading(vehicle), bearing(vehicle.position(), target));
    Keys k;
    if (off > 3) k.insert(plat::Key::D);
    if (off < -3) k.insert(plat::Key::A);
    if (std::fabs(off) <= turnOnSpot) k.insert(plat::Key::W);
    return k;
  }

  // The keys, of W A S D and their pairs, whose walking direction relative to
  // `camera` lies closest to the bearing of `target` from `from`.
  static Keys walkKeys(const plat::Transform& camera, plat::Vec3 from, plat::Vec3 target) {
    struct Choice {
      float h, v;
      Keys keys;
    };
    static const Choice choices[] = {
        {0, 1, {plat::Key::W}},           {1, 1, {plat::Key::W, plat::Key::D}},
        {1, 0, {plat::Key::D}},           {1, -1, {plat::Key::S, plat::Key::D}},
        {0, -1, {plat::Key::S}},          {-1, -1, {plat::Key::S, plat::Key::A}},
        {-1, 0, {plat::Key::A}},          {-1, 1, {plat::Key::W, plat::Key::A}},
    };
    const float want = bearing(from, target);
    const float cam = camera.eulerAngles().y;
    const Choice* best = &choices[0];
    float bestOff = 1e9f;
    for (const Choice& c : choices) {
      const float off = std::fabs(plat::deltaAngle(cam + std::atan2(c.h, c.v) * plat::kRadToDeg, want));
      if (off < bestOff) bestOff = off, best = &c;
    }
    return best->keys;
  }

  // Drives `vehicle` until its centre is within `radius` (flat) of `target`,
  // then lets go of the keys. `check` runs before each frame. False when it
  // did not get there within `maxFrames`.
  bool driveTo(const plat::Transform& vehicle, plat::Vec3 target, float radius, int maxFrames,
               const std::function<void()>& check = {}, const Keys& alsoHeld = {}) {
    return chase(vehicle, [target] { return target; }, radius, maxFrames, check, alsoHeld);
  }
  // The same toward a target that moves: `target` is asked each frame.
  bool chase(const plat::Transform& vehicle, const std::function<plat::Vec3()>& target, float radius, int maxFrames,
             const std::function<void()>& check = {}, const Keys& alsoHeld = {}) {
    for (int i = 0; i < maxFrames; ++i) {
      if (check) check();
      const plat::Vec3 to = target();
      if (flatDistance(vehicle.position(), to) <= radius) {
        frame(alsoHeld);
        return true;
      }
      Keys k = driveKeys(vehicle, to);
      k.insert(alsoHeld.begin(), alsoHeld.end());
      frame(k);
    }
    return false;
  }
  // Turns the vehicle on the spot until it heads within `tolerance` degrees of `bearingDeg`.
  bool turnTo(const plat::Transform& vehicle, float bearingDeg, float tolerance, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      const float off = plat::deltaAngle(heading(vehicle), bearingDeg);
      if (std::fabs(off) <= tolerance) {
        release();
        return true;
      }
      frame({off > 0 ? plat::Key::D : plat::Key::A});
    }
    return false;
  }

  // Walks the player at `player` (running when `run` is set) until within
  // `radius` (flat) of `target`, then lets go of the keys.
  bool walkTo(const plat::Transform& player, const plat::Transform& camera, plat::Vec3 target, float radius,
              int maxFrames, bool running = true) {
    for (int i = 0; i < maxFrames; ++i) {
      if (flatDistance(player.position(), target) <= radius) {
        release();
        return true;
      }
      Keys k = walkKeys(camera, player.position(), target);
      if (running) k.insert(plat::Key::LeftShift);
      frame(k);
    }
    return false;
  }

  const Keys& held() const { return held_; }

 private:
  SceneRun& run_;
  Keys held_;
};

}  // namespace vctest
