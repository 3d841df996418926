// The frame loop: the order of one frame, time scale 0, clamped long frames
// and the game clock.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/reflect.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

class Recorder : public Component {
 public:
  PLAT_COMPONENT_BODY(Recorder)
  static void describe(TypeBuilder<Recorder>& t) { t.method("Animated", &Recorder::Animated); }
  void Animated() { trace("animation"); }
  void onCreate() override { trace("create"); }
  void onEnable() override { trace("enable"); }
  void onDisable() override { trace("disable"); }
  void onFirstFrame() override {
    trace("first");
    startRoutine(waiter());
  }
  void onFrame() override { trace("frame"); }
  void onPhysicsStep() override { trace("step"); }
  void onLateFrame() override { trace("late"); }
  void onRemove() override { trace("remove"); }

  Routine waiter() {
    for (;;) {
      co_await nextPhysicsStep();
      trace("routine:physics");
      co_await nextFrame();
      trace("routine:frame");
    }
  }
};
PLAT_COMPONENT(Recorder)

struct Probe : Component {
  PLAT_COMPONENT_BODY(Probe)
  double stepDt = -1, frameDt = -1, stepTime = -1;
  void onPhysicsStep() override {
    stepDt = world().deltaTime();
    stepTime = world().time();
  }
  void onFrame() override { frameDt = world().deltaTime(); }
};
PLAT_COMPONENT(Probe)

class TracingSystem : public WorldSystem {
 public:
  void physicsStep(double) override { trace("simulate"); }
  void dispatchPointerEvents() override { trace("pointer"); }
  void draw() override { trace("draw"); }
  void objectRemoved(SceneObject&) override { trace("system:removed"); }
};

class FrameLoop : public vctest::WorldFixture {
 protected:
  std::vector<std::string> t;
  void SetUp() override {
    WorldFixture::SetUp();
    gTrace = &t;
    world.addSystem(std::make_unique<TracingSystem>());
  }
  void TearDown() override {
    gTrace = nullptr;
    WorldFixture::TearDown();
  }
};

}  // namespace

TEST_F(FrameLoop, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  // Creation and enable run inside the add; the first frame waits for the loop.
  auto& o = make("A");
  o.addComponent<Recorder>();
  EXPECT_EQ(t, (std::vector<std::string>{"create", "enable"}));
  t.clear();
  // An animation controller whose looping clip, as long as one frame, calls
  // an event at its start in every frame's animation step.
  wire(o.addComponent<Animator>(), Json::parse(R"({"stateMachine": {"defaultState": "Loop", "states": [
    {"name": "Loop", "loop": true, "clip": {"length": 0.01,
     "events": [{"time": 0, "target": "A", "component": "Recorder", "method": "Animated"}]}}]}})"));

  // First frame: 0.01 s is too short for a 0.02 s physics step.
  world.runFrame(0.01);
  EXPECT_EQ(t, (std::vector<std::string>{"first", "pointer", "frame", "animation", "late", "draw"}));
  t.clear();

  // Second frame: one physics step, whose routine wait ends right after it.
  world.runFrame(0.01);
  EXPECT_EQ(t, (std::vector<std::string>{"step", "simulate", "routine:physics", "pointer", "frame",
                                         "animation", "late", "draw"}));
  t.clear();

  // Third frame: no step is due; the routine's frame wait ends after the frame calls.
  world.runFrame(0.01);
  EXPECT_EQ(t, (std::vector<std::string>{"pointer", "frame", "routine:frame", "animation", "late", "draw"}));
  t.clear();

  // Removal happens at the very end, after drawing.
  world.remove(o);
  world.runFrame(0.01);
  EXPECT_EQ(t, (std::vector<std::string>{"step", "simulate", "routine:physics", "pointer", "frame",
                                         "animation", "late", "draw", "disable", "remove", "system:removed"}));
}

TEST_F(FrameLoop, TimeScaleZeroStopsPhysicsClockAndTimedWaitsButNotFrames) {
  auto& o = make("A");
  o.addComponent<Recorder>();
  simulate(0.5);
  double clock = world.time();
  uint64_t steps = world.physicsStepCount();

  world.setTimeScale(0);
  t.clear();
  simulate(1.0);
  EXPECT_EQ(world.time(), clock);
  EXPECT_EQ(world.deltaTime(), 0.0);
  EXPECT_EQ(world.physicsStepCount(), steps);
  EXPECT_EQ(std::count(t.begin(), t.end(), "frame"), 60);
  EXPECT_EQ(std::count(t.begin(), t.end(), "late"), 60);
  EXPECT_EQ(std::count(t.begin(), t.end(), "step"), 0);
  // The routine waits for a physics step, which never comes.
  EXPECT_EQ(std::count(t.begin(), t.end(), "routine:physics"), 0);

  world.setTimeScale(1);
  simulate(0.1);
  EXPECT_GT(world.physicsStepCount(), steps);
  EXPECT_NEAR(world.time(), clock + 0.1, 1e-9);
}

TEST_F(FrameLoop, PhysicsStepsFollowTheGameClockAtTheFixedRate) {
  // 60 frames of 1/60 s hold exactly 50 steps of 0.02 s.
  simulate(1.0);
  EXPECT_EQ(world.physicsStepCount(), 50u);
  EXPECT_NEAR(world.time(), 1.0, 1e-9);
}

TEST_F(FrameLoop, ALongFrameIsClampedSoItRunsABoundedNumberOfSteps) {
  world.setMaxFrameTime(0.1);
  world.runFrame(30.0);  // a stall of half a minute
  EXPECT_NEAR(world.time(), 0.1, 1e-9);
  EXPECT_EQ(world.physicsStepCount(), 5u);
}

TEST_F(FrameLoop, DeltaTimeIsTheFixedStepInsidePhysicsCalls) {
  auto& p = make("P").addComponent<Probe>();
  world.runFrame(0.05);  // first frame: the probe has not started, no calls
  world.runFrame(0.05);
  EXPECT_DOUBLE_EQ(p.stepDt, 0.02);
  EXPECT_DOUBLE_EQ(p.frameDt, 0.05);
  EXPECT_NEAR(p.stepTime, 0.1, 1e-9);  // the time of the last step of the frame
}
