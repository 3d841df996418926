// Activation, enable switches, first frames and removal.
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Frames are counted apart from the list, so seen.back() still names the last change of state
// after many frames.
struct Moments : Component {
  PLAT_COMPONENT_BODY(Moments)
  std::vector<std::string> seen;
  // Read when the first frame runs, so a test can still set it after addComponent has returned.
  bool disableInFirstFrame = false;
  int frames = 0;
  void onCreate() override { seen.push_back("create"); }
  void onEnable() override { seen.push_back("enable"); }
  void onDisable() override { seen.push_back("disable"); }
  void onFirstFrame() override {
    seen.push_back("first");
    // This runs onDisable inside the call, so "disable" lands right after "first".
    if (disableInFirstFrame) setEnabled(false);
  }
  void onFrame() override { ++frames; }
};
PLAT_COMPONENT(Moments)

// Writes into a shared list so the order across objects shows.
std::vector<std::string>* gOrder = nullptr;
struct Named : Component {
  PLAT_COMPONENT_BODY(Named)
  void onEnable() override {
    // The list exists just while a test has set it; without one the component stays silent.
    if (gOrder) gOrder->push_back("enable " + name());
  }
  void onDisable() override {
    if (gOrder) gOrder->push_back("disable " + name());
  }
};
PLAT_COMPONENT(Named)

using Lifecycle = vctest::WorldFixture;

}  // namespace

TEST_F(Lifecycle, SwitchingAnObjectRunsTheMomentsOfItsSubtreeInsideTheCall) {
  std::vector<std::string> order;
  gOrder = &order;
  auto& root = make("Root");
  auto& a = make("A", &root);
  auto& b = make("B", &a);
  root.addComponent<Named>();
  a.addComponent<Named>();
  b.addComponent<Named>();
  // Adding the components to active objects has already logged their enables, which are not part
  // of this check.
  order.clear();

  // The calls go from the parent down to its children. B's own flag stays on, though it is
  // inactive through its parent.
  root.setActive(false);
  EXPECT_EQ(order, (std::vector<std::string>{"disable Root", "disable A", "disable B"}));
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_TRUE(b.activeSelf());

  order.clear();
  b.setActive(false);  // own flag only; nothing runs under an inactive parent
  root.setActive(true);
  EXPECT_EQ(order, (std::vector<std::string>{"enable Root", "enable A"}));
  // The list is a local of this test, so a later enable or disable must not write to it through
  // the pointer.
  gOrder = nullptr;
}

TEST_F(Lifecycle, AnObjectCreatedInactiveGetsItsCreationAtFirstActivation) {
  auto& o = make("Late");
  o.setActive(false);
  // On an inactive object the add runs neither onCreate nor onEnable, and passing frames do not
  // bring them on.
  auto& m = o.addComponent<Moments>();
  EXPECT_TRUE(m.seen.empty());
  simulate(0.1);
  EXPECT_TRUE(m.seen.empty());
  o.setActive(true);
  EXPECT_EQ(m.seen, (std::vector<std::string>{"create", "enable"}));
  frame();
  EXPECT_EQ(m.seen.back(), "first");
}

TEST_F(Lifecycle, ASwitchedOffComponentGetsNoFrameCalls) {
  auto& m = make("A").addComponent<Moments>();
  frame();
  frame();
  // The first frame call and the first onFrame fall in the same frame, so two frames count 2.
  EXPECT_EQ(m.frames, 2);
  m.setEnabled(false);
  simulate(0.5);
  EXPECT_EQ(m.frames, 2);
  EXPECT_EQ(m.seen.back(), "disable");
  EXPECT_FALSE(m.isActiveAndEnabled());
}

TEST_F(Lifecycle, AComponentThatSwitchesItselfOffInItsFirstFrameNeverRunsAFrame) {
  auto& o = make("A");
  auto& m = o.addComponent<Moments>();
  // The add has already run create and enable, but the first frame waits for the loop, so the flag
  // is set in time.
  m.disableInFirstFrame = true;
  simulate(0.2);
  EXPECT_EQ(m.frames, 0);
  EXPECT_EQ(m.seen, (std::vector<std::string>{"create", "enable", "first", "disable"}));
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsFirstFrameGetsItWhenEnabled) {
  auto& m = make("A").addComponent<Moments>();
  m.setEnabled(false);
  // The first frame is put off while the component is disabled, not lost.
  simulate(0.1);
  EXPECT_FALSE(m.hasStarted());
  m.setEnabled(true);
  frame();
  EXPECT_TRUE(m.hasStarted());
  EXPECT_EQ(m.frames, 1);
}

TEST_F(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  auto& parent = make("P");
  auto& child = make("C", &parent);
  // These references are taken before the removal to show that removing the parent also empties
  // those to its child and the child's components.
  Ref<SceneObject> pr = parent.ref();
  Ref<Transform> ct = child.transform().ref();
  auto& m = child.addComponent<Moments>();
  Ref<Moments> mr = m.ref<Moments>();

  world.remove(parent);
  world.remove(parent);  // a second request changes nothing
  EXPECT_TRUE(pr);  // still there until the frame ends
  EXPECT_TRUE(world.findObject("P/C"));
  frame();
  EXPECT_FALSE(pr);
  EXPECT_FALSE(ct);
  EXPECT_FALSE(mr);
  EXPECT_EQ(world.findObject("P"), nullptr);
  world.remove(pr);  // removing what is gone does nothing
  frame();
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(Lifecycle, DelayedRemovalCountsScaledTime) {
  auto& o = make("Shot");
  Ref<SceneObject> r = o.ref();
  world.remove(o, 0.5);
  // This uses 0.3 of the 0.5 s. The pause adds nothing, so the last 0.25 s covers the remaining
  // 0.2 s.
  simulate(0.3);
  EXPECT_TRUE(r);
  world.setTimeScale(0);
  simulate(2.0);  // paused: the delay does not run out
  EXPECT_TRUE(r);
  world.setTimeScale(1);
  simulate(0.25);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, RemovingAComponentLeavesItsObject) {
  auto& o = make("A");
  auto& m = o.addComponent<Moments>();
  auto r = m.ref<Moments>();
  world.removeComponent(m);
  // Like that of an object, the removal of a component is complete once the frame has ended.
  frame();
  EXPECT_FALSE(r);
  EXPECT_EQ(o.getComponent<Moments>(), nullptr);
  EXPECT_TRUE(world.findObject("A"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
  auto& off = make("Off");
  off.setActive(false);
  auto& o = make("O");
  auto& m = o.addComponent<Moments>();
  o.transform().setPosition({1, 2, 3});
  off.transform().setPosition({10, 0, 0});
  // The switch to inactive happens inside this call. The world position stays at x = 1, so the
  // local one becomes 1 - 10 = -9.
  o.transform().setParent(&off.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(m.seen.back(), "disable");
  EXPECT_NEAR(o.transform().position().x, 1, 1e-5);  // world pose kept
  EXPECT_NEAR(o.transform().localPosition().x, -9, 1e-5);
  EXPECT_EQ(o.path(), "Off/O");
}
