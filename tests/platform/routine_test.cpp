// Resumable routines: first step at once, waits, stopping, and their end with
// the object.
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Records what its routines do, so that the tests can tell from the step list how far each one
// got. startRoutine runs a routine up to its first co_await, and simulated frames then carry it on
// until it returns, is stopped, or loses its active object. Waits in seconds follow the scaled
// game clock, while frame waits count frames.
struct Runner : Component {
  PLAT_COMPONENT_BODY(Runner)
  std::vector<std::string> steps;
  // Filled by timed() alone, one entry beside each of its steps.
  std::vector<double> times;

  Routine timed(double seconds) {
    steps.push_back("start");
    times.push_back(world().time());
    co_await waitSeconds(seconds);
    steps.push_back("end");
    times.push_back(world().time());
  }
  // Has no end of its own: it runs until it is stopped or its object is deactivated or removed.
  Routine ticking() {
    for (;;) {
      steps.push_back("tick");
      co_await nextFrame();
    }
  }
  Routine hideSelfThenContinue() {
    steps.push_back("hiding");
    object().setActive(false);  // ends this very routine
    steps.push_back("after hide");
    co_await nextFrame();
    steps.push_back("never");
  }
};
PLAT_COMPONENT(Runner)

using Routines = vctest::WorldFixture;

}  // namespace

TEST_F(Routines, TheFirstStepRunsInsideTheStartCall) {
  auto& r = make("A").addComponent<Runner>();
  r.startRoutine(r.timed(1.0));
  EXPECT_EQ(r.steps, (std::vector<std::string>{"start"}));
}

TEST_F(Routines, AWaitInSecondsEndsOnTheFirstFramePastItInScaledTime) {
  auto& r = make("A").addComponent<Runner>();
  simulate(0.1);
  r.startRoutine(r.timed(0.5));
  // 0.45 s is short of the 0.5 s wait. The 3 s at scale 0 add nothing, and the last 0.1 s brings
  // the total to about 0.55 s.
  simulate(0.45);
  EXPECT_EQ(r.steps.size(), 1u);
  world.setTimeScale(0);
  simulate(3.0);
  EXPECT_EQ(r.steps.size(), 1u);
  world.setTimeScale(1);
  simulate(0.1);
  ASSERT_EQ(r.steps.size(), 2u);
  // The small tolerance covers rounding in the summed clock. The upper bound allows for the wait
  // ending on a frame and not at the exact time.
  EXPECT_GE(r.times[1] - r.times[0], 0.5 - 1e-9);
  EXPECT_LT(r.times[1] - r.times[0], 0.5 + 2 * kFrame);
}

TEST_F(Routines, FrameWaitsGoOnAtTimeScaleZero) {
  auto& r = make("A").addComponent<Runner>();
  world.setTimeScale(0);
  r.startRoutine(r.ticking());
  simulate(5 * kFrame);
  // One tick comes from the start call and five from the frames.
  EXPECT_EQ(r.steps.size(), 6u);
}

TEST_F(Routines, StoppingAllRoutinesEndsThemAndOthersKeepRunning) {
  auto& a = make("A").addComponent<Runner>();
  auto& b = make("B").addComponent<Runner>();
  a.startRoutine(a.ticking());
  a.startRoutine(a.timed(0.1));
  b.startRoutine(b.ticking());
  a.stopAllRoutines();
  simulate(0.5);
  // Both first steps ran inside the start calls, before the stop. The 0.1 s wait would have ended
  // well within the 0.5 s, so a missing "end" shows that it was cancelled.
  EXPECT_EQ(a.steps, (std::vector<std::string>{"tick", "start"}));
  EXPECT_GT(b.steps.size(), 20u);
}

TEST_F(Routines, StoppingOneRoutineByItsIdLeavesTheOthers) {
  auto& a = make("A").addComponent<Runner>();
  RoutineId tick = a.startRoutine(a.ticking());
  a.startRoutine(a.timed(0.1));
  a.stopRoutine(tick);
  simulate(0.3);
  EXPECT_EQ(std::count(a.steps.begin(), a.steps.end(), "tick"), 1);
  EXPECT_EQ(a.steps.back(), "end");
}

TEST_F(Routines, RoutinesEndWhenTheirObjectIsDeactivatedOrRemoved) {
  auto& oa = make("A");
  auto& a = oa.addComponent<Runner>();
  a.startRoutine(a.timed(0.2));
  oa.setActive(false);
  // Switching the object on again does not revive the routine; it would have to be started anew.
  oa.setActive(true);
  simulate(0.5);
  EXPECT_EQ(a.steps, (std::vector<std::string>{"start"}));

  auto& ob = make("B");
  auto& b = ob.addComponent<Runner>();
  b.startRoutine(b.ticking());
  world.remove(ob);
  simulate(0.2);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsSafelyAtItsNextWait) {
  auto& r = make("A").addComponent<Runner>();
  // The object goes inactive while its routine is in the middle of a step. That step still runs on
  // to the co_await, so "after hide" is recorded and "never" is not.
  r.startRoutine(r.hideSelfThenContinue());
  simulate(0.2);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"hiding", "after hide"}));
  EXPECT_EQ(world.routineCount(), 0u);
}
