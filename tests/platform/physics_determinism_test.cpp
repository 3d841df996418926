// Runs repeat exactly, and measured outcomes match the physics they model.
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

using PhysicsDeterminism = vcphys::PhysicsStepFixture;

// The numbers hold seven floats per body (position, then quaternion) for six crates, the cart and
// three balls, followed by three for the walker's position: 73 in all.
struct Outcome {
  std::vector<float> numbers;  // every pose, in a fixed order
  std::vector<std::string> events;
};

// A busy scene: a stack that topples, balls thrown into it, a wheeled cart
// driven by moves, a walker crossing a trigger. Built in a World of its own.
Outcome runScene() {
  World world;
  // Steps of 1/50 s against frames of 1/60 s mean that some frames run no step, so the time
  // carried between frames is part of what must repeat. The 240 frames cover 4 s.
  world.setFixedDeltaTime(1.0 / 50);
  auto& physics = world.addSystem(std::make_unique<PhysicsWorld>(world));
  auto box = [&](const char* name, Vec3 p, Vec3 size, float mass) -> SceneObject& {
    auto& o = world.createObject(name);
    o.transform().setPosition(p);
    // A mass of 0 creates no RigidBody; the ground is made this way and stays fixed.
    if (mass > 0) o.addComponent<RigidBody>().setMass(mass);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  };
  box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 0);
  std::vector<SceneObject*> bodies;
  // Each crate sits 5 cm further along x than the one below, which leans the stack. The top one
  // starts at y = 5.5.
  for (int i = 0; i < 6; ++i) bodies.push_back(&box("Crate", {0.05f * i, 0.5f + i, 0}, {1, 1, 1}, 10));
  auto& zone = world.createObject("Zone");
  zone.transform().setPosition({0, 1, 6});
  auto& zoneBox = zone.addComponent<BoxCollider>();
  zoneBox.setSize({3, 2, 3});
  zoneBox.setTrigger(true);
  auto& log = zone.addComponent<vcphys::PhysicsReportLog>();
  auto& cart = box("Cart", {-8, 0.6f, 0}, {1.6f, 0.4f, 3}, 800);
  for (float x : {-0.7f, 0.7f})
    for (float z : {-1.2f, 1.2f}) {
      auto& w = world.createObject("Wheel", &cart.transform());
      w.transform().setLocalPosition({x, 0, z});
      w.addComponent<WheelCollider>();
    }
  bodies.push_back(&cart);
  auto& walker = world.createObject("Walker");
  walker.transform().setPosition({-3, 0.1f, 6});
  auto& cc = walker.addComponent<CharacterController>();
  cc.setCenter({0, 1, 0});

  Outcome out;
  for (int frame = 0; frame < 240; ++frame) {
    if (frame == 30) {
      for (int k = 0; k < 3; ++k) {
        auto& ball = world.createObject("Ball");
        ball.transform().setPosition({-6.0f, 2.0f + k, 0.3f * k});
        ball.addComponent<RigidBody>().setMass(5);
        ball.addComponent<SphereCollider>().setRadius(0.4f);
        ball.getComponent<RigidBody>()->setVelocity({12, 1, 0});
        // The balls come after the cart in this list, and that order fixes where their numbers
        // land in the outcome.
        bodies.push_back(&ball);
      }
    }
    if (auto* rb = cart.getComponent<RigidBody>(); frame > 60)
      rb->movePosition(rb->position() + cart.transform().forward() * 0.1f);
    // Over 240 frames the walker covers 12 m, from x = -3 to 9 when unobstructed. The zone spans
    // -1.5 to 1.5 on its path, so it is both entered and left.
    cc.move({0.05f, -0.1f, 0});
    world.runFrame(1.0 / 60);
    (void)physics;
  }
  for (SceneObject* o : bodies) {
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  const Vec3 wp = walker.transform().position();
  out.numbers.insert(out.numbers.end(), {wp.x, wp.y, wp.z});
  // The events are copied out because the log belongs to the world, which is destroyed on return.
  out.events = log.events;
  return out;
}

}  // namespace

TEST_F(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPosesAndReports) {
  const Outcome a = runScene();
  const Outcome b = runScene();
  ASSERT_EQ(a.numbers.size(), b.numbers.size());
  // Comparing bytes is stricter than comparing floats: it tells -0 from 0 and accepts equal NaN
  // patterns. The size check before it keeps the read within both arrays.
  EXPECT_EQ(std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * sizeof(float)), 0);
  EXPECT_EQ(a.events, b.events);
  // The scene did something: the stack fell, the walker crossed the zone.
  EXPECT_EQ(a.events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
  // Index 5·7 + 1 is the y coordinate of the sixth crate.
  EXPECT_LT(a.numbers[5 * 7 + 1], 4.0f);  // the top crate is no longer 5.5 m up
}

TEST_F(PhysicsDeterminism, SlidingFollowsCoulombFrictionWithTheAveragedMaterial) {
  // From 5 m/s a box slides v² / (2 μ g); μ is the mean of both sides.
  auto& ground = makeGround();
  struct Case {
    float boxFriction;
    float mu;
  };
  float z = 0;
  // The second case averages 0.2 with the ground's 0.6 to 0.4. The expected slides are 25 /
  // (2·0.6·9.81), about 2.12 m, and about 3.19 m.
  for (const Case& c : {Case{0.6f, 0.6f}, Case{0.2f, 0.4f}}) {
    SCOPED_TRACE(c.boxFriction);
    auto& box = makeBox({0, 0.5f, z}, {1, 1, 1}, 2);
    z += 5;
    box.getComponent<Collider>()->setFriction(c.boxFriction);
    // The box settles into contact first, so that friction acts from the moment it gets its speed.
    steps(30);
    body(box).setVelocity({5, 0, 0});
    seconds(4);
    EXPECT_NEAR(box.transform().position().x, 25 / (2 * c.mu * 9.81f), 0.05f * 25 / (2 * c.mu * 9.81f));
    EXPECT_LT(body(box).velocity().length(), 0.01f);
  }
  (void)ground;
}

TEST_F(PhysicsDeterminism, ABounceKeepsTheAveragedBouncinessSquaredOfItsHeight) {
  auto& ground = makeGround();
  ground.getComponent<Collider>()->setBounciness(0.6f);
  auto& ball = makeSphere({0, 5.5f, 0}, 0.5f);
  ball.getComponent<Collider>()->setBounciness(1.0f);  // 0.8 together
  float top = 0;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    const float before = body(ball).velocity().y;
    steps(1);
    // A downward speed before the step and an upward one after it mark the bounce.
    if (before < 0 && body(ball).velocity().y > 0) bounced = true;
    // Heights count only after the bounce; otherwise the starting height of 5.5 would be the
    // maximum.
    if (bounced) top = std::max(top, ball.transform().position().y);
  }
  ASSERT_TRUE(bounced);
  // The centre falls 5 m, from 5.5 to 0.5. Bouncing keeps 0.8 of the speed and so 0.8² = 0.64 of
  // the height, about 3.2 m.
  EXPECT_NEAR(top - 0.5f, 0.64f * 5, 0.25f);
}
