// Rigid bodies: gravity, moves within the step, forces, kinematic bodies,
// teleports, interpolation and the settings switches.
#include <cmath>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

using PhysicsBodies = vcphys::PhysicsStepFixture;

// Semi-implicit Euler: after n steps of dt under g from rest the body has
// fallen g·dt²·n(n+1)/2.
float fallDistance(int n, float dt, float g = 9.81f) { return g * dt * dt * n * (n + 1) / 2.0f; }

}  // namespace

// Velocity is updated before position, so step k moves the body by k·g·dt². Over 60 steps that
// sums to 60·61/2 = 1830 times g·dt², slightly more than the 1800 of the continuous formula.
TEST_F(PhysicsBodies, AFreeBodyFallsUnderTheWorldGravityByTheStepsRun) {
  auto& ball = makeSphere({0, 100, 0}, 0.5f);
  steps(60);
  EXPECT_NEAR(ball.transform().position().y, 100 - fallDistance(60, dt()), 1e-3f);
  EXPECT_NEAR(body(ball).velocity().y, -9.81f * 60 * dt(), 1e-4f);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 0);
}

TEST_F(PhysicsBodies, GravityFollowsTheWorldSettingAndTheBodySwitch) {
  physics->setGravity({0, -2, 0});
  auto& light = makeSphere({0, 100, 0}, 0.5f, 1, "Light");
  auto& floating = makeSphere({5, 100, 0}, 0.5f, 1, "Floating");
  body(floating).setUseGravity(false);
  steps(30);
  EXPECT_NEAR(light.transform().position().y, 100 - fallDistance(30, dt(), 2), 1e-4f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 100);
  body(floating).setUseGravity(true);
  steps(1);
  // Exactly one step's worth of speed shows that the 30 steps without gravity left nothing stored
  // up to be applied when the switch came back on.
  EXPECT_NEAR(body(floating).velocity().y, -2 * dt(), 1e-6f);
}

TEST_F(PhysicsBodies, MovePositionArrivesWithinTheStepAndLeavesTheVelocityAlone) {
  physics->setGravity({});
  struct Case {
    const char* what;
    Vec3 velocity;
  };
  for (const Case& c : {Case{"at rest", {}}, Case{"moving", {2, 0, -1}}}) {
    SCOPED_TRACE(c.what);
    auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 3);
    box.setName(c.what);
    box.transform().setPosition({100.0f * (c.velocity.x != 0), 0, 0});  // keep the cases apart
    // This step hands the position written to the transform over to the body, so that the start
    // read below is also the body's own position.
    steps(1);
    const Vec3 start = box.transform().position();
    body(box).setVelocity(c.velocity);
    const Vec3 target = start + Vec3{0.5f, 0.25f, 0};
    body(box).movePosition(target);
    EXPECT_EQ(body(box).position(), start);  // nothing happens before the step
    steps(1);
    // The requested move and the body's own motion add up: the moving case ends at start + (0.5,
    // 0.25, 0) + (2, 0, -1)·dt.
    const Vec3 expected = target + c.velocity * dt();
    EXPECT_NEAR(box.transform().position().x, expected.x, 1e-5f);
    EXPECT_NEAR(box.transform().position().y, expected.y, 1e-5f);
    EXPECT_NEAR(box.transform().position().z, expected.z, 1e-5f);
    // Covering 0.5 m in one step implies a speed of 0.5/dt along x; none of it may remain in the
    // reported velocity.
    EXPECT_NEAR((body(box).velocity() - c.velocity).length(), 0, 1e-4f);
    // The move does not carry over into the next step.
    steps(1);
    EXPECT_NEAR((box.transform().position() - (expected + c.velocity * dt())).length(), 0, 1e-4f);
  }
}

TEST_F(PhysicsBodies, MoveRotationTurnsWithinTheStepWithoutLeavingASpin) {
  physics->setGravity({});
  auto& box = makeBox({0, 0, 0}, {2, 1, 4}, 5);
  const Quat target = Quat::euler(0, 20, 0);
  body(box).moveRotation(target);
  steps(1);
  EXPECT_LT(angle(box.transform().rotation(), target), 0.01f);
  EXPECT_LT(body(box).angularVelocity().length(), 1e-4f);
  // The box is centred on its origin, so a pure turn must leave the position where it was.
  EXPECT_LT(box.transform().position().length(), 1e-5f);
}

TEST_F(PhysicsBodies, AMoveIntoAWallStopsAtTheWallWithoutRebound) {
  physics->setGravity({});
  makeBox({2, 0, 0}, {1, 4, 4}, 0, "Wall");  // face at x = 1.5
  auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 1, "Mover");
  // The moves ask for 4 m in total, but the mover's front face starts at x = 0.5 and meets the
  // wall at 1.5. About five moves use up that 1 m gap and the remaining ones press into the wall.
  for (int i = 0; i < 20; ++i) {
    body(box).movePosition(body(box).position() + Vec3{0.2f, 0, 0});
    steps(1);
  }
  EXPECT_NEAR(box.transform().position().x, 1.0f, 0.03f);  // its face against the wall
  body(box).movePosition(body(box).position());  // a move that goes nowhere
  steps(1);
  EXPECT_LT(body(box).velocity().length(), 0.05f);
  // With no gravity and no further moves, a leftover rebound speed would carry the box away from
  // the wall during these steps.
  steps(30);
  EXPECT_NEAR(box.transform().position().x, 1.0f, 0.03f);
}

TEST_F(PhysicsBodies, MovesAlongTheGroundKeepTheirPaceAndPileUpNoFriction) {
  makeGround();
  auto& box = makeBox({0, 0.5f, 0}, {2, 1, 4}, 1200, "Sled");  // resting on the ground, friction 0.6
  steps(10);
  // 6 m/s worth of moves, given inside each step as a driving model does.
  auto push = [&] { body(box).movePosition(body(box).position() + Vec3{0, 0, 6 * dt()}); };
  const float z0 = box.transform().position().z;
  // The callback reads the body's position anew in each step, so a step shortened by friction is
  // not made up for by a longer move later.
  steps(25, push);
  const float early = box.transform().position().z - z0;
  steps(25, push);
  const float z1 = box.transform().position().z;
  steps(25, push);
  const float late = box.transform().position().z - z1;
  // Friction may shorten each step's travel, but it never piles up into a
  // backward velocity that slows the later moves.
  EXPECT_GT(early, 0.75f * 25 * 6 * dt());
  // The 25 steps between the two measured stretches give a growing backward velocity time to show.
  // Equal travel within 1% means the pace does not decay.
  EXPECT_NEAR(late, early, 0.01f * early);
  // The sled was carried along by moves alone, so its own velocity stays near zero although it
  // covered ground at up to 6 m/s.
  EXPECT_LT(body(box).velocity().length(), 0.05f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);  // still held up by the ground
}

TEST_F(PhysicsBodies, AKinematicBodyIsCarriedByMovesAndPushesDynamicBodies) {
  physics->setGravity({});
  auto& pusher = makeBox({0, 0, 0}, {1, 1, 1}, 1, "Pusher");
  body(pusher).setKinematic(true);
  auto& crate = makeBox({1.6f, 0, 0}, {1, 1, 1}, 1, "Crate");
  body(pusher).addForce({100, 0, 0});  // forces do not move kinematic bodies
  steps(1);
  EXPECT_EQ(pusher.transform().position(), Vec3(0, 0, 0));
  for (int i = 0; i < 30; ++i) {
    body(pusher).movePosition(body(pusher).position() + Vec3{0.05f, 0, 0});
    steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.5f, 1e-4f);
  // Unlike a dynamic body, whose velocity ignores its moves, a kinematic body reports the speed of
  // the move: 0.05 m per step.
  EXPECT_NEAR(body(pusher).velocity().x, 0.05f / dt(), 1e-3f);
  // The gap between the faces is 1.6 - 0.5 - 0.5 = 0.6 m, closed after 12 of the 30 moves. The
  // pusher's face ends at x = 2, so a crate that was not penetrated has its centre at 2.5 or
  // beyond.
  EXPECT_GT(crate.transform().position().x, 2.5f);  // pushed ahead of the pusher
}

TEST_F(PhysicsBodies, ForceModesScaleByMassAndStepAsDocumented) {
  physics->setGravity({});
  struct Case {
    ForceMode mode;
    float expectedDv;     // for a push of 10 on a 2 kg body
    bool beforeTheStep;   // the velocity changes at once
  };
  const float step = dt();
  // Force and Impulse divide by the 2 kg mass, Acceleration and VelocityChange ignore it. Force
  // and Acceleration also scale with the step: a push of 10 gives 5·dt, 10·dt, 5 and 10 m/s in
  // table order.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * step, false},
                        {ForceMode::Acceleration, 10.0f * step, false},
                        {ForceMode::Impulse, 10.0f / 2, true},
                        {ForceMode::VelocityChange, 10.0f, true}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Earlier boxes stay in the world and keep drifting along +x, so each case gets its own place
    // 10 m further on.
    auto& box = makeBox({10.0f * i++, 0, 0}, {1, 1, 1}, 2);
    steps(1);
    body(box).addForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(body(box).velocity().x, c.beforeTheStep ? c.expectedDv : 0, 1e-5f);
    steps(1);
    EXPECT_NEAR(body(box).velocity().x, c.expectedDv, 1e-5f);
    steps(1);  // a force lasts one step only
    EXPECT_NEAR(body(box).velocity().x, c.expectedDv, 1e-5f);
  }
}

TEST_F(PhysicsBodies, AForceGivenInThePhysicsStepActsInThatStep) {
  // A 1 kg projectile cloned at rest and pushed with 5000 N for one step
  // leaves at 5000 N · dt / 1 kg.
  auto& tmpl = world.createDetachedObject("Shot", nullptr, true);
  tmpl.addComponent<RigidBody>().setUseGravity(false);
  tmpl.addComponent<SphereCollider>().setRadius(0.1f);
  // Declared outside the callback so that the checks after the step can reach the clone.
  RigidBody* shot = nullptr;
  steps(1, [&] {
    SceneObject& clone = world.clone(tmpl, {0, 5, 0}, Quat::identity());
    shot = clone.getComponent<RigidBody>();
    // The clone has to be in the simulation already, inside the callback, for the force to count
    // in this step. A failed ASSERT here leaves only the lambda, not the test.
    ASSERT_TRUE(shot->isSimulated());
    shot->setVelocity({});
    shot->addForce({0, 0, 5000}, ForceMode::Force);
  });
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->velocity().z, 5000 * dt(), 1e-3f);
  // Position is advanced with the velocity just gained, so the shot covers a full 5000·dt² in its
  // first step, not half of that.
  EXPECT_NEAR(shot->position().z, 5000 * dt() * dt(), 1e-4f);
}

TEST_F(PhysicsBodies, SetPositionTeleportsAtOnceKeepingTheVelocity) {
  physics->setGravity({});
  auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 1);
  body(box).setVelocity({1, 0, 0});
  // The order matters: the move is still pending when setPosition follows. If it survived, the
  // next step would take the box toward x = 50 instead of leaving it one dt along x.
  body(box).movePosition({50, 0, 0});  // dropped by the teleport
  body(box).setPosition({0, 10, 0});
  EXPECT_EQ(box.transform().position(), Vec3(0, 10, 0));
  EXPECT_EQ(body(box).position(), Vec3(0, 10, 0));
  steps(1);
  EXPECT_NEAR((box.transform().position() - Vec3(dt(), 10, 0)).length(), 0, 1e-5f);
  body(box).setRotation(Quat::euler(0, 90, 0));
  EXPECT_LT(angle(body(box).rotation(), Quat::euler(0, 90, 0)), 0.01f);
}

TEST_F(PhysicsBodies, TransformsMovedByGameCodeTeleportTheirBodiesAtTheNextStep) {
  physics->setGravity({});
  auto& parent = makeAt("Carrier", {0, 0, 0});
  auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 1);
  box.transform().setParent(&parent.transform());
  body(box).setVelocity({0, 1, 0});
  steps(1);
  box.transform().setPosition({3, 0, 0});
  steps(1);
  // The written position replaces the height of dt gained in the first step; the kept velocity of
  // 1 m/s then adds one dt of its own.
  EXPECT_NEAR((box.transform().position() - Vec3(3, dt(), 0)).length(), 0, 1e-5f);
  // A parent's move carries the body too.
  parent.transform().setPosition({0, 0, 7});
  steps(1);
  EXPECT_NEAR(box.transform().position().z, 7, 1e-5f);
  EXPECT_NEAR(body(box).velocity().y, 1, 1e-5f);  // kept through teleports
}

TEST_F(PhysicsBodies, InterpolatedPoseBlendsBetweenTheLastTwoSteps) {
  physics->setGravity({});
  auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 1);
  body(box).setVelocity({6, 0, 0});
  // Two steps give the blend two distinct poses, at x = 6·dt and x = 12·dt.
  steps(2);
  const float x1 = box.transform().position().x;
  EXPECT_FLOAT_EQ(body(box).interpolatedPose(0.5).position.x, x1);  // interpolation is off
  body(box).setInterpolation(Interpolation::Interpolate);
  // Fraction 0 stands for the previous step's pose and 1 for the latest, so 0.5 lies half a step's
  // travel, 3·dt, behind x1.
  EXPECT_NEAR(body(box).interpolatedPose(0.5).position.x, x1 - 0.5f * 6 * dt(), 1e-5f);
  EXPECT_NEAR(body(box).interpolatedPose(0).position.x, x1 - 6 * dt(), 1e-5f);
  // Half a step of frame time past the last step.
  world.runFrame(kFrame / 2);
  EXPECT_NEAR(physics->stepFraction(), 0.5, 1e-6);
  // The render pose uses the world's current step fraction, so it matches the explicit blend at
  // 0.5 above.
  EXPECT_NEAR(body(box).renderPose().position.x, x1 - 0.5f * 6 * dt(), 1e-5f);
  body(box).setPosition({20, 0, 0});  // teleports are not blended
  // A teleport resets both ends of the blend. Otherwise a fraction of 0.3 would draw the box
  // somewhere between its old place and x = 20.
  EXPECT_EQ(body(box).interpolatedPose(0.3).position, Vec3(20, 0, 0));
}

TEST_F(PhysicsBodies, BodiesAtRestFallAsleepAndWakeWhenPushed) {
  makeGround();
  auto& box = makeBox({0, 0.5f, 0}, {1, 1, 1}, 1);
  seconds(4);
  EXPECT_TRUE(body(box).isSleeping());
  body(box).addForce({0, 0, 5}, ForceMode::VelocityChange);
  // Checked before another step runs: the push itself wakes the body.
  EXPECT_FALSE(body(box).isSleeping());
  steps(5);
  EXPECT_GT(box.transform().position().z, 0.1f);
}

TEST_F(PhysicsBodies, CollisionDetectionOffLetsABodyFallThroughTheGround) {
  makeGround();
  auto& ghost = makeBox({0, 2, 0}, {1, 1, 1}, 1, "Ghost");
  auto& solid = makeBox({3, 2, 0}, {1, 1, 1}, 1, "Solid");
  body(ghost).setDetectCollisions(false);
  // A free fall of 1.5 s covers about 11 m, which takes the ghost far below -1, while the solid
  // box comes to rest at half its height.
  seconds(1.5);
  EXPECT_LT(ghost.transform().position().y, -1);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBodies, DragSlowsABodyByOneOverOnePlusDragTimesTheStep) {
  physics->setGravity({});
  auto& box = makeBox({0, 0, 0}, {1, 1, 1}, 1);
  body(box).setDrag(3);
  body(box).setVelocity({10, 0, 0});
  steps(10);
  // Each step divides the velocity by 1 + 3·dt, so ten steps raise that factor to the tenth power.
  // With a step of 0.02 s, for instance, 10 m/s would drop to 10 / 1.06^10, about 5.58 m/s.
  EXPECT_NEAR(body(box).velocity().x, 10 * std::pow(1 / (1 + 3 * dt()), 10.0f), 1e-4f);
}

TEST_F(PhysicsBodies, TheCentreOfMassIsTheCollidersVolumeWeightedCentreUntilSet) {
  physics->setGravity({});
  auto& o = makeAt("Dumbbell", {0, 0, 0});
  auto& rb = o.addComponent<RigidBody>();
  // The parent has no collider of its own; the colliders of its children count toward its body.
  makeAt("Big", {-1, 0, 0}, &o).addComponent<BoxCollider>().setSize({2, 2, 2});  // 8 m³
  makeAt("Small", {3, 0, 0}, &o).addComponent<BoxCollider>().setSize({2, 1, 1});  // 2 m³
  steps(1);
  EXPECT_TRUE(rb.automaticCenterOfMass());
  // Weighted by volume, the centre is (8·(-1) + 2·3) / 10 = -0.2 on the x axis.
  EXPECT_NEAR((rb.centerOfMass() - Vec3(-0.2f, 0, 0)).length(), 0, 1e-5f);
  rb.setCenterOfMass({1, 0, 0});
  EXPECT_FALSE(rb.automaticCenterOfMass());
  EXPECT_EQ(rb.centerOfMass(), Vec3(1, 0, 0));
  EXPECT_NEAR((rb.worldCenterOfMass() - Vec3(1, 0, 0)).length(), 0, 1e-5f);
  rb.resetCenterOfMass();
  EXPECT_NEAR((rb.worldCenterOfMass() - Vec3(-0.2f, 0, 0)).length(), 0, 1e-5f);
}

TEST_F(PhysicsBodies, TheCentreOfMassSetsWhereTheBodyTurnsAbout) {
  physics->setGravity({});
  auto& stick = makeBox({0, 0, 0}, {4, 0.2f, 0.2f}, 1);
  // The stick is 4 m long, so this puts the centre of mass at its +x end, 2 m from the object's
  // origin.
  body(stick).setCenterOfMass({2, 0, 0});
  EXPECT_NEAR((body(stick).worldCenterOfMass() - Vec3(2, 0, 0)).length(), 0, 1e-5f);
  body(stick).setAngularVelocity({0, 1, 0});
  seconds(1);
  // The point at x = 2 stays put while the object's origin swings round it.
  EXPECT_NEAR((body(stick).worldCenterOfMass() - Vec3(2, 0, 0)).length(), 0, 1e-4f);
  EXPECT_NEAR(distance(stick.transform().position(), {2, 0, 0}), 2, 1e-4f);
  // A turn of 1 rad about +y would bring the origin to z = 2·sin(1), about 1.68. The loose bound
  // checks that the stick turned, and in the right direction.
  EXPECT_GT(stick.transform().position().z, 0.5f);
}

TEST_F(PhysicsBodies, MovesCarryNoRoundingIntoTheRotation) {
  physics->setGravity({});
  // A pure move leaves a steep attitude exactly as it was.
  auto& car = makeAt("Car", {0, 0, 0});
  car.transform().setRotation(Quat::euler(-90, 0, 0));
  car.addComponent<RigidBody>().setCenterOfMass({0, -0.3f, 0});
  car.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4});
  const Quat start = car.transform().rotation();
  // Each move starts from the position read back from the body, so an error made in one step would
  // be fed into the next and grow over the ten.
  steps(10, [&] { body(car).movePosition(body(car).position() + Vec3{0.01f, 0, 0}); });
  EXPECT_LT(angle(car.transform().rotation(), start), 1e-3f);
  EXPECT_NEAR(car.transform().position().x, 0.1f, 1e-4f);
  // Tiny turns add up to exactly their sum.
  steps(100, [&] { body(car).moveRotation(body(car).rotation() * Quat::euler(0, 0.01f, 0)); });
  // The 100 turns of 0.01° multiply on the right, about the car's own y axis, and add up to 1°.
  // Turns this small would vanish or drift if each step rounded the rotation.
  EXPECT_NEAR(angle(car.transform().rotation(), start * Quat::euler(0, 1, 0)), 0, 0.01f);
}
