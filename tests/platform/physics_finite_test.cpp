// The physics boundary: a step that goes out of the float range (an infinite
// or NaN force or gravity, or one that overflows) hands no NaN or infinity on
// to the scene.
#include <cmath>
#include <limits>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

using PhysicsOverflow = vcphys::PhysicsStepFixture;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

TEST_F(PhysicsOverflow, ABodyThatOverflowsIsHeldAtItsLastFinitePoseWithOneErrorNamingIt) {
  struct Case {
    const char* what;
    Vec3 gravity;
    Vec3 push;  // in one step
  };
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"infinite gravity", {0, -inf, 0}, {}},
      {"an infinite push", {0, -9.81f, 0}, {inf, 0, 0}},
      {"a push of NaN", {0, -9.81f, 0}, {std::nanf(""), 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.clear();
    physics->setGravity({0, -9.81f, 0});
    SceneObject& rack = makeAt("Rack", {0, 50, 0});
    SceneObject& ball = makeSphere({0, 0, 0}, 0.5f, 1, "Ball");
    ball.transform().setParent(&rack.transform(), false);
    SceneObject& lamp = makeAt("Lamp", {0, 1, 0}, &ball);
    SceneObject& other = makeSphere({20, 50, 0}, 0.5f, 1, "Other");
    body(other).setUseGravity(false);
    physics->setGravity(c.gravity);

    // Phase 1: a few normal steps, then the push in one step.
    steps(5);
    const Vec3 before = ball.transform().position();
    steps(1, [&] { body(ball).addForce(c.push); });
    EXPECT_EQ(ball.transform().position(), before);
    EXPECT_EQ(body(ball).velocity(), Vec3());
    EXPECT_TRUE(finite(lamp.transform().position()));
    EXPECT_EQ(logs.count(LogLevel::error, "Physics: Rack/Ball left the range of finite numbers"), 1u);

    // Phase 2: more steps. Infinite gravity holds the body where it was, with
    // no second error; after a push, normal physics takes it on from there.
    steps(20);
    const Vec3 after = ball.transform().position();
    EXPECT_TRUE(finite(after));
    if (c.gravity.y == -inf) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_LT(after.y, before.y);
    }
    EXPECT_EQ(logs.count(LogLevel::error), 1u);  // once, and the neighbour is untouched
    EXPECT_EQ(other.transform().position(), Vec3(20, 50, 0));

    world.removeImmediately(rack);
    world.removeImmediately(other);
  }
}
