// The character controller: standing on the floor, sliding along walls,
// stepping up, slope limits, trigger volumes and its switch.
#include <cmath>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

class PhysicsCharacter : public vcphys::PhysicsStepFixture {
 protected:
  static constexpr float kSkin = 0.08f;  // the controller's default skin width

  // A 2 m tall, 0.5 m radius capsule standing on the object's position.
  CharacterController& makeWalker(Vec3 feet, const std::string& name = "Player") {
    auto& o = makeAt(name, feet);
    auto& cc = o.addComponent<CharacterController>();
    cc.setCenter({0, 1, 0});
    return cc;
  }
  // Moves `n` times by `step` plus a little gravity, a frame apart.
  static CollisionFlags walk(CharacterController& cc, Vec3 step, int n, float fall = 0.05f) {
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < n; ++i) {
      cc.move(step);
      flags = cc.move({0, -fall, 0});
    }
    return flags;
  }
  // A ramp rising toward +X at `degrees`, its surface through (x0, 0).
  SceneObject& makeRamp(float degrees, float x0, const std::string& name = "Ramp") {
    auto& o = make(name);
    const Quat turn = Quat::euler(0, 0, degrees);  // a roll to the left raises +X
    o.transform().setRotation(turn);
    const Vec3 up = turn * Vec3::up(), along = turn * Vec3::right();
    o.transform().setPosition(Vec3(x0, 0, 0) + along * 10 - up * 0.5f);
    o.addComponent<BoxCollider>().setSize({20, 1, 10});
    return o;
  }
};

}  // namespace

TEST_F(PhysicsCharacter, FallingOntoTheFloorItIsGroundedAtTheSkinWidth) {
  makeGround();
  auto& cc = makeWalker({0, 1, 0});
  EXPECT_FALSE(cc.isGrounded());
  const CollisionFlags flags = cc.move({0, -3, 0});
  EXPECT_TRUE(any(flags & CollisionFlags::Below));
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f);
  // A sideways move on level ground keeps the ground contact; so does a
  // move of nothing.
  EXPECT_TRUE(any(cc.move({0.1f, 0, 0}) & CollisionFlags::Below));
  EXPECT_TRUE(any(cc.move({}) & CollisionFlags::Below));
  EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f);
  // Leaving the ground upward clears it.
  cc.move({0, 0.5f, 0});
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, kSkin + 0.5f, 1e-3f);
}

TEST_F(PhysicsCharacter, WalkingIntoAWallSlidesAlongIt) {
  makeGround();
  makeBox({3, 2, 0}, {1, 4, 40}, 0, "Wall");  // face at x = 2.5
  auto& cc = makeWalker({0, kSkin, 0});
  cc.move({0, -0.1f, 0});
  CollisionFlags last = CollisionFlags::None;
  for (int i = 0; i < 40; ++i) last = cc.move({0.1f, 0, 0.1f});
  EXPECT_TRUE(any(last & CollisionFlags::Sides));
  EXPECT_NEAR(cc.transform().position().x, 2.5f - 0.5f - kSkin, 0.01f);
  EXPECT_NEAR(cc.transform().position().z, 4, 0.1f);  // the slide kept the motion along the wall
  EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f);
  // Head-on it does not move at all.
  const Vec3 before = cc.transform().position();
  cc.move({0.5f, 0, 0});
  EXPECT_NEAR(distance(cc.transform().position(), before), 0, 1e-3f);
}

TEST_F(PhysicsCharacter, ItStepsUpLowStepsAndIsStoppedByHighOnes) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  float z = 0;
  for (const Case& c : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.stepHeight);
    makeBox({0, -0.5f, z}, {40, 1, 4}, 0, "Floor");
    makeBox({3, c.stepHeight / 2, z}, {2, c.stepHeight, 4}, 0, "Step");  // from x = 2 to 4
    auto& cc = makeWalker({0, kSkin, z});
    z += 10;
    cc.move({0, -0.1f, 0});
    walk(cc, {0.1f, 0, 0}, 25);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.y, c.stepHeight + kSkin, 0.01f);
      EXPECT_NEAR(p.x, 2.5f, 0.01f);
      EXPECT_TRUE(cc.isGrounded());
    } else {
      // Stopped where its rounded foot meets the edge, still on the floor.
      EXPECT_NEAR(p.y, kSkin, 0.01f);
      EXPECT_GT(p.x, 1.3f);
      EXPECT_LT(p.x, 1.55f);
    }
  }
}

TEST_F(PhysicsCharacter, SlopesAreClimbedUpToTheSlopeLimit) {
  struct Case {
    float degrees;
    bool climbs;
  };
  float z = 0;
  for (const Case& c : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    auto& floor = makeBox({0, -0.5f, z}, {40, 1, 10}, 0, "Floor");
    auto& ramp = makeRamp(c.degrees, 2);
    ramp.transform().setPosition(ramp.transform().position() + Vec3(0, 0, z));
    auto& cc = makeWalker({0, kSkin, z});
    z += 20;
    (void)floor;
    physics->syncTransforms();
    cc.move({0, -0.1f, 0});
    walk(cc, {0.1f, 0, 0}, 40, 0.2f);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_GT(p.y, 1.0f);
      EXPECT_TRUE(cc.isGrounded());
    } else {
      EXPECT_LT(p.y, 0.5f);
    }
  }
}

TEST_F(PhysicsCharacter, ItsCapsuleEntersAndLeavesTriggerVolumesAsItself) {
  makeGround();
  auto& zone = makeTrigger({3, 1, 0}, {2, 2, 2}, "Zone");
  auto& zoneLog = listen(zone);
  auto& cc = makeWalker({0, kSkin, 0});
  auto& ccLog = listen(cc.object());
  Collider* entered = nullptr;
  zoneLog.onEntry = [&](Collider& c) { entered = &c; };
  steps(1);
  EXPECT_TRUE(zoneLog.events.empty());
  for (int i = 0; i < 60; ++i) {
    cc.move({0.1f, -0.05f, 0});
    steps(1);
  }
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Player", "exit Player"}));
  EXPECT_EQ(ccLog.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  EXPECT_EQ(entered, &cc);  // the controller is the collider
  EXPECT_NEAR(cc.transform().position().x, 6, 0.01f);  // triggers do not block
}

TEST_F(PhysicsCharacter, SwitchedOffItNeitherMovesNorCollidesNorReportsAnExit) {
  physics->setGravity({0, -9.81f, 0});
  auto& zone = makeTrigger({0, 1, 0}, {4, 4, 4}, "Zone");
  auto& zoneLog = listen(zone);
  auto& cc = makeWalker({0, 0, 0});
  steps(1);
  ASSERT_EQ(zoneLog.events, std::vector<std::string>{"enter Player"});
  cc.setEnabled(false);
  EXPECT_EQ(cc.move({5, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(cc.transform().position(), Vec3(0, 0, 0));
  auto& ball = makeSphere({0, 4, 0}, 0.3f);  // falls through where the capsule stands
  seconds(1);
  EXPECT_LT(ball.transform().position().y, 0);
  EXPECT_EQ(zoneLog.count("exit Player"), 0u);
  // Moved while off (as a teleport does) and switched back on inside.
  cc.transform().setPosition({0.5f, 0, 0});
  cc.setEnabled(true);
  steps(1);
  EXPECT_EQ(zoneLog.count("enter Player"), 2u);
  EXPECT_EQ(zoneLog.count("exit Player"), 0u);
}

TEST_F(PhysicsCharacter, BodiesLandOnItAndItIsPushedOutOfThemWhenTheyOverlap) {
  makeGround();
  auto& cc = makeWalker({0, kSkin, 0});
  cc.move({0, -0.1f, 0});
  auto& ball = makeSphere({0, 4, 0}, 0.3f);
  seconds(1.5);
  EXPECT_GT(ball.transform().position().y, 2 + kSkin);  // resting on its head, or rolled off
  // A crate dropped onto its spot: the next move starts by stepping out of it.
  auto& crate = makeBox({0.6f, 1, 0}, {1, 2, 1}, 0, "Crate");
  (void)crate;
  physics->syncTransforms();
  cc.move({});
  EXPECT_LT(cc.transform().position().x, 0.6f - 0.5f - 0.5f + 1e-3f);
}

TEST_F(PhysicsCharacter, VelocityIsTheLastMovesDisplacementOverTheFrameTime) {
  makeGround();
  auto& cc = makeWalker({0, kSkin, 0});
  frame();
  cc.move({0.3f, 0, 0});
  EXPECT_NEAR(cc.velocity().x, 0.3f / dt(), 1e-3f);
  EXPECT_NEAR(cc.velocity().y, 0, 1e-3f);
}
