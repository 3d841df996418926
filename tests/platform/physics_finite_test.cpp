// The physics boundary: a step that goes out of the float range (an infinite
// or NaN force or gravity, or one that overflows) hands no NaN or infinity on
// to the scene, and a finite push too big for the physics world's reach
// leaves no body frozen without a word.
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
    const char* error;
  };
  const char* notFinite = "Physics: Rack/Ball left the range of finite numbers";
  const char* beyondReach = "Physics: Rack/Ball was thrown beyond the physics world's reach";
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"infinite gravity", {0, -inf, 0}, {}, notFinite},
      {"an infinite push", {0, -9.81f, 0}, {inf, 0, 0}, notFinite},
      {"a push of NaN", {0, -9.81f, 0}, {std::nanf(""), 0, 0}, notFinite},
      // Finite, but it throws the body some 1e26 m in one step; the library
      // would drop it from the simulation at its next bounds update.
      {"a huge finite push", {0, -9.81f, 0}, {1e30f, 0, 0}, beyondReach},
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
    EXPECT_EQ(logs.count(LogLevel::error, c.error), 1u);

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

TEST_F(PhysicsOverflow, ABodyTheLibraryDropsForItsBoundsIsHeldAndSimulatedAgainWithOneError) {
  SceneObject& ball = makeSphere({0, 50, 0}, 0.5f, 1, "Ball");
  steps(2);
  // Phase 1: one push throws the ball some 6e8 m along every axis: still
  // within reach on each, but the next step's bounds (from where it was to
  // where it is) are too long for the library, which drops the body.
  steps(1, [&] { body(ball).addForce({1.5e12f, 1.5e12f, 1.5e12f}); });
  const Vec3 thrown = ball.transform().position();
  EXPECT_GT(thrown.x, 1e8f);
  EXPECT_EQ(logs.count(LogLevel::error), 0u);
  steps(1);
  EXPECT_EQ(logs.count(LogLevel::error, "Physics: Ball was thrown beyond the physics world's reach"), 1u);
  EXPECT_EQ(body(ball).velocity(), Vec3());

  // Phase 2: held where it was last within reach, it is simulated again:
  // gravity gathers speed (at 4e8 m a float cannot show the drop itself).
  steps(20);
  EXPECT_EQ(ball.transform().position().x, thrown.x);
  EXPECT_LT(body(ball).velocity().y, -3);
  EXPECT_EQ(logs.count(LogLevel::error), 1u);
}
