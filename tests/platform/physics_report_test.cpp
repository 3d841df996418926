// Contact and trigger reports: once per pair, to both sides and to the
// objects of the bodies, and silence for colliders that leave the world.
#include <algorithm>

#include "platform/physics_step_fixture.h"

using namespace plat;

namespace {

using PhysicsReports = vcphys::PhysicsStepFixture;

}  // namespace

TEST_F(PhysicsReports, AContactBeginsOncePerTouchingPairNotEveryStep) {
  auto& ground = makeGround();
  auto& ball = makeSphere({0, 2, 0}, 0.5f);
  auto& groundLog = listen(ground);
  auto& ballLog = listen(ball);
  seconds(3);  // falls, lands and rests
  EXPECT_EQ(ballLog.events, std::vector<std::string>{"contact Ground"});
  EXPECT_EQ(groundLog.events, std::vector<std::string>{"contact Ball"});

  // The ball's side: the normal points from the ground toward the ball, the
  // point lies under the ball.
  const Contact& c = ballLog.contacts.at(0);
  EXPECT_EQ(c.thisCollider, ball.getComponent<Collider>());
  EXPECT_EQ(c.otherCollider, ground.getComponent<Collider>());
  EXPECT_EQ(c.otherRigidBody, nullptr);
  EXPECT_GT(c.normal.y, 0.99f);
  EXPECT_NEAR(c.point.y, 0, 0.05f);
  EXPECT_NEAR(c.point.x, 0, 0.05f);
  // The ground's side sees the mirror image and the ball's body.
  const Contact& g = groundLog.contacts.at(0);
  EXPECT_LT(g.normal.y, -0.99f);
  EXPECT_EQ(g.otherRigidBody, &body(ball));
  EXPECT_EQ(&g.otherObject(), &ball);

  // Lifted clear and dropped again: a new contact.
  body(ball).setPosition({0, 2, 0});
  seconds(2);
  EXPECT_EQ(ballLog.count("contact Ground"), 2u);
}

TEST_F(PhysicsReports, AContactReachesTheColliderObjectAndTheBodyObjectOnceEach) {
  makeGround();
  auto& car = makeAt("Car", {0, 1, 0});
  car.addComponent<RigidBody>();
  auto& bumper = makeAt("Bumper", {0, 0, 0}, &car);
  bumper.addComponent<BoxCollider>().setSize({2, 1, 4});
  auto& carLog = listen(car);
  auto& bumperLog = listen(bumper);
  auto& ground = *world.findObject("Ground");
  auto& groundLog = listen(ground);
  seconds(2);
  EXPECT_EQ(carLog.events, std::vector<std::string>{"contact Ground"});
  EXPECT_EQ(bumperLog.events, std::vector<std::string>{"contact Ground"});
  EXPECT_EQ(carLog.contacts.at(0).thisCollider, bumper.getComponent<Collider>());
  ASSERT_EQ(groundLog.events, std::vector<std::string>{"contact Bumper"});
  EXPECT_EQ(groundLog.contacts.at(0).otherRigidBody, car.getComponent<RigidBody>());
  EXPECT_EQ(&groundLog.contacts.at(0).otherObject(), &car);  // the body's object
}

TEST_F(PhysicsReports, EachColliderOfACompoundBodyMakesItsOwnPair) {
  makeGround();
  auto& cart = makeAt("Cart", {0, 1, 0});
  cart.addComponent<RigidBody>().setMass(4);
  auto& left = makeAt("Left", {-1, 0, 0}, &cart);
  left.addComponent<BoxCollider>();
  auto& right = makeAt("Right", {1, 0, 0}, &cart);
  right.addComponent<BoxCollider>();
  auto& log = listen(cart);
  seconds(2);
  auto events = log.events;
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"contact Ground", "contact Ground"}));
  ASSERT_EQ(log.contacts.size(), 2u);
  EXPECT_NE(log.contacts[0].thisCollider, log.contacts[1].thisCollider);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);  // resting on both
}

TEST_F(PhysicsReports, ATriggerReportsEntryAndExitToBothSides) {
  auto& gate = makeTrigger({0, 5, 0}, {4, 1, 4}, "Gate");
  auto& ball = makeSphere({0, 8, 0}, 0.25f);
  auto& gateLog = listen(gate);
  auto& ballLog = listen(ball);
  Collider* seen = nullptr;
  gateLog.onEntry = [&](Collider& c) { seen = &c; };
  seconds(1.5);  // falls through the gate
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ballLog.events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
  EXPECT_EQ(seen, ball.getComponent<Collider>());
  // A trigger never blocks: the ball fell on.
  EXPECT_LT(ball.transform().position().y, 0);
}

TEST_F(PhysicsReports, ATriggerOnABodysChildIsHeardOnTheBodysObject) {
  physics->setGravity({});
  auto& car = makeBox({0, 0, 0}, {2, 1, 4}, 1, "Car");
  auto& zone = makeAt("Zone", {0, 0, 0}, &car);
  auto& box = zone.addComponent<BoxCollider>();
  box.setSize({6, 2, 6});
  box.setTrigger(true);
  auto& carLog = listen(car);
  auto& walker = makeSphere({10, 0, 0}, 0.3f, 1, "Walker");
  body(walker).setKinematic(true);
  steps(1);
  EXPECT_TRUE(carLog.events.empty());  // its own body's collider does not count
  body(walker).movePosition({2, 0, 0});
  steps(1);
  EXPECT_EQ(carLog.events, std::vector<std::string>{"enter Walker"});
  // The trigger rides along with its body.
  body(car).setVelocity({0, 0, 30});
  steps(20);
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
}

TEST_F(PhysicsReports, LeavingTheWorldInsideATriggerReportsNoExitAndComingBackEntersAgain) {
  physics->setGravity({});
  struct Case {
    const char* how;
    std::function<void(SceneObject&)> leave, back;
  };
  const Case cases[] = {
      {"object made inactive", [](SceneObject& o) { o.setActive(false); },
       [](SceneObject& o) { o.setActive(true); }},
      {"parent made inactive", [](SceneObject& o) { o.transform().parent()->object().setActive(false); },
       [](SceneObject& o) { o.transform().parent()->object().setActive(true); }},
      {"collider switched off", [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); },
       [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(true); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto& zone = makeTrigger({x, 0, 0}, {2, 2, 2}, "Zone");
    auto& holder = makeAt("Holder", {x, 0, 0});
    auto& visitor = makeSphere({0, 0, 0}, 0.3f, 1, "Visitor");
    visitor.transform().setParent(&holder.transform(), false);
    x += 20;
    auto& zoneLog = listen(zone);
    auto& visitorLog = listen(visitor);
    steps(1);
    ASSERT_EQ(zoneLog.events, std::vector<std::string>{"enter Visitor"});
    c.leave(visitor);
    steps(3);
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter Visitor"});
    EXPECT_EQ(visitorLog.events, std::vector<std::string>{"enter Zone"});
    c.back(visitor);
    steps(1);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Visitor", "enter Visitor"}));
    EXPECT_EQ(visitorLog.count("exit Zone"), 0u);
  }
}

TEST_F(PhysicsReports, ARemovedObjectReportsNoExit) {
  physics->setGravity({});
  auto& zone = makeTrigger({0, 0, 0}, {2, 2, 2}, "Zone");
  auto& visitor = makeSphere({0, 0, 0}, 0.3f, 1, "Visitor");
  auto& zoneLog = listen(zone);
  steps(1);
  world.remove(visitor);
  steps(3);
  EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter Visitor"});
}

TEST_F(PhysicsReports, ADisabledListenerStillHearsReports) {
  physics->setGravity({});
  auto& zone = makeTrigger({0, 0, 0}, {2, 2, 2}, "Zone");
  auto& log = listen(zone);
  log.setEnabled(false);
  makeSphere({0, 0, 0}, 0.3f, 1, "Visitor");
  steps(1);
  EXPECT_EQ(log.events, std::vector<std::string>{"enter Visitor"});
}

TEST_F(PhysicsReports, PairsThatCannotMoveReportNothing) {
  auto& zone = makeTrigger({0, 0, 0}, {2, 2, 2}, "Zone");
  makeBox({0, 0, 0}, {1, 1, 1}, 0, "Rock");  // static, inside the static trigger
  auto& log = listen(zone);
  steps(5);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(PhysicsReports, AHandlerThatSwitchesAColliderOffSilencesItsRemainingReports) {
  physics->setGravity({});
  auto& zone = makeTrigger({0, 0, 0}, {4, 4, 4}, "Zone");
  auto& zoneLog = listen(zone);
  auto& a = makeSphere({-1, 0, 0}, 0.3f, 1, "A");
  auto& b = makeSphere({1, 0, 0}, 0.3f, 1, "B");
  auto& bLog = listen(b);
  // The first entry switches B's collider off: B's own entry is not heard.
  zoneLog.onEntry = [&](Collider&) { b.getComponent<Collider>()->setEnabled(false); };
  steps(1);
  EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter A"});
  EXPECT_TRUE(bLog.events.empty());
  (void)a;
}

TEST_F(PhysicsReports, LayersThatDoNotCollidePassThroughAndMakeNoReports) {
  physics->setLayersCollide(8, 9, false);
  EXPECT_FALSE(physics->layersCollide(9, 8));
  auto& floor = makeBox({0, -0.5f, 0}, {20, 1, 20}, 0, "Floor");
  floor.setLayer(9);
  auto& ghost = makeSphere({0, 2, 0}, 0.5f, 1, "Ghost");
  ghost.setLayer(8);
  auto& solid = makeSphere({5, 2, 0}, 0.5f, 1, "Solid");
  auto& zone = makeTrigger({0, 1, 0}, {2, 1, 2}, "Zone");
  zone.setLayer(9);
  auto& ghostLog = listen(ghost);
  seconds(1.5);
  EXPECT_LT(ghost.transform().position().y, -1);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(ghostLog.events.empty());
  // Changing the matrix at run time applies to pairs already found.
  physics->setLayersCollide(0, 9, false);
  seconds(1.5);
  EXPECT_LT(solid.transform().position().y, -1);
}

TEST_F(PhysicsReports, APairNobodyHearsIsNewWhenAListenerAppears) {
  // A ball rests on a block or sits (kinematic) inside a gate; a listener is
  // put on the ball once the touch is old. Heard all along (the other side
  // listening from the start), the pair has begun already and the newcomer
  // hears nothing; unheard until then, the pair begins for it at once.
  struct Case {
    const char* name;
    bool trigger;
    bool otherSideListensFromStart;
    std::vector<std::string> lateHearsFirst;  // in the step after it is added
    std::vector<std::string> lateHearsAfterLeaving;
  };
  const std::vector<Case> cases = {
      {"unheard contact", false, false, {"contact Block"}, {"contact Block"}},
      {"heard contact", false, true, {}, {"contact Block"}},
      {"unheard trigger", true, false, {"enter Gate"}, {"exit Gate"}},
      {"heard trigger", true, true, {}, {"exit Gate"}},
  };
  struct Scene {
    SceneObject* ball;
    vcphys::PhysicsReportLog* early;
    vcphys::PhysicsReportLog* late = nullptr;
  };
  std::vector<Scene> scenes;
  float x = 0;
  for (const Case& c : cases) {
    auto& other = c.trigger ? makeTrigger({x, 20, 0}, {4, 4, 4}, "Gate") : makeBox({x, -0.5f, 0}, {4, 1, 4}, 0, "Block");
    auto& ball = makeSphere({x, c.trigger ? 20.0f : 0.5f, 0}, 0.5f);
    if (c.trigger) body(ball).setKinematic(true);
    scenes.push_back({&ball, c.otherSideListensFromStart ? &listen(other) : nullptr});
    x += 20;
  }
  seconds(2);  // the touches are old
  for (Scene& s : scenes) s.late = &listen(*s.ball);
  steps(1);
  steps(20);  // once per pair, not every step
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(scenes[i].late->events, cases[i].lateHearsFirst);
    if (scenes[i].early) {
      EXPECT_EQ(scenes[i].early->events.size(), 1u);  // its begin (or entry), once
    }
  }

  // Taken away (and, for the block, dropped back on it): heard from now on
  // exactly as any pair.
  for (size_t i = 0; i < cases.size(); ++i) {
    RigidBody& b = body(*scenes[i].ball);
    const Vec3 at = b.position();
    b.setPosition(cases[i].trigger ? Vec3{at.x, 50, 0} : Vec3{at.x, 2, 0});
  }
  seconds(2);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::vector<std::string> expected = cases[i].lateHearsFirst;
    expected.insert(expected.end(), cases[i].lateHearsAfterLeaving.begin(), cases[i].lateHearsAfterLeaving.end());
    EXPECT_EQ(scenes[i].late->events, expected);
  }
}
