// The baseline of the physics stress benchmark: the same bodies stepped by
// Bullet alone. Before each of its steps the mirror takes every rigid body
// of the game world as it was before the game world's step and as it came
// out of it: each mirrored body starts where the game's did, with the
// velocity that carried the game's body through its step (a kinematic body
// is put at its end pose, as the library expects). Only the library's
// stepSimulation is timed, in the thread's own processor time (a shared
// machine that takes the processor away does not count).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ref.h"

class btCollisionShape;
class btRigidBody;
struct RawWorld;

namespace stress {

struct BodyState {
  plat::RigidBody* body;
  plat::Ref<plat::RigidBody> ref;
  plat::Pose pose;
};

// Seconds of processor time this thread has used.
double threadSeconds();

class RawMirror {
 public:
  RawMirror();
  ~RawMirror();

  // Every simulated body of the world and its pose now.
  static void capture(plat::World& world, std::vector<BodyState>& out);
  // Mirrors the game world's step from `before` to the bodies' present
  // poses, then steps Bullet alone; returns the seconds that took.
  double step(const std::vector<BodyState>& before, float dt);

 private:
  struct Entry;
  Entry& entryFor(const BodyState& s);
  std::unique_ptr<RawWorld> raw_;
  std::unordered_map<plat::RigidBody*, std::unique_ptr<Entry>> entries_;
  std::unique_ptr<btRigidBody> ground_;
  std::unique_ptr<btCollisionShape> groundShape_;
  int stamp_ = 0;
};

}  // namespace stress
