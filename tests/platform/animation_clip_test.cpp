// The animation controller's clip player: transitions on triggers and
// booleans, keyed poses, events at clip times, the return to the default
// state, looping, and scaled time.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// What the clips' events called, with the clip time at the call.
struct EventLog : Component {
  PLAT_COMPONENT_BODY(EventLog)
  static void describe(TypeBuilder<EventLog>& t) {
    t.method("Open", &EventLog::Open).method("Note", &EventLog::Note);
  }
  std::vector<std::string> calls;
  Animator* animator = nullptr;
  void Open() { Note("open"); }
  void Note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(static_cast<int>(animator->stateTime() * 60 + 0.5)));
  }
};
PLAT_COMPONENT(EventLog)

// A tail: "Strike" (0.49 s, not looping) reached by the trigger "Hit",
// "Sway" (0.5 s, looping) by the boolean "Swaying"; "Rest" is the default.
const char* kTail = R"({"objects": [{"name": "Tail", "components": [
  {"type": "EventLog"},
  {"type": "Animator", "triggerParameters": ["Hit"], "boolParameters": ["Swaying"],
   "stateMachine": {"defaultState": "Rest",
    "states": [
      {"name": "Rest", "loop": true, "clip": {"tracks": [
        {"path": "Arm", "position": [[0, [0, 1, 0]]], "rotation": [[0, [0, 0, 0]]]}]}},
      {"name": "Strike", "clip": {"length": 0.49,
        "tracks": [
          {"path": "Arm", "position": [[0, [0, 1, 0]], [0.25, [0, 0, 3]]], "rotation": [[0, [0, 0, 0]], [0.25, [0, 90, 0]]]},
          {"path": "Arm/Tip", "scale": [[0, [1, 1, 1]], [0.45, [3, 3, 3]]]}],
        "events": [
          {"time": 0.11, "target": "Tail", "component": "EventLog", "method": "Open"},
          {"time": 0.31, "target": "Tail", "component": "EventLog", "method": "Note", "argument": "close"}]}},
      {"name": "Sway", "loop": true, "clip": {"length": 0.5,
        "tracks": [{"path": "Arm", "position": [[0, [-1, 1, 0]], [0.25, [1, 1, 0]], [0.5, [-1, 1, 0]]]}],
        "events": [{"time": 0.11, "target": "Tail", "component": "EventLog", "method": "Note", "argument": "sway"}]}}],
    "transitions": [
      {"from": "Rest", "to": "Strike", "trigger": "Hit"},
      {"from": "*", "to": "Sway", "bool": "Swaying", "value": true},
      {"from": "Sway", "to": "Rest", "bool": "Swaying", "value": false}]}}],
  "children": [{"name": "Arm", "children": [{"name": "Tip"}]}]}]})";

class ClipPlayer : public vctest::WorldFixture {
 protected:
  Animator* anim = nullptr;
  EventLog* events = nullptr;
  Transform* arm = nullptr;
  Transform* tip = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    SceneLoader::loadString(world, kTail, "tail.json");
    SceneObject* tail = world.findObject("Tail");
    anim = tail->getComponent<Animator>();
    events = tail->getComponent<EventLog>();
    events->animator = anim;
    arm = &world.findObject("Tail/Arm")->transform();
    tip = &world.findObject("Tail/Arm/Tip")->transform();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

TEST_F(ClipPlayer, ATriggerPlaysTheClipCallsItsEventsAndReturnsToTheDefault) {
  // The first frame enters the default state and writes its pose.
  frame();
  EXPECT_EQ(anim->currentState(), "Rest");
  EXPECT_NEAR(arm->localPosition().y, 1, 1e-5);

  // The trigger is taken by its transition and consumed in the same frame.
  anim->setTrigger("Hit");
  frame();
  EXPECT_EQ(anim->currentState(), "Strike");
  EXPECT_FALSE(anim->isTriggerSet("Hit"));
  EXPECT_DOUBLE_EQ(anim->stateTime(), 0);

  // Halfway to the first key: positions lerp, rotations slerp, scales lerp.
  frames(15);  // 0.25 s
  EXPECT_NEAR(anim->stateTime(), 0.25, 1e-9);
  EXPECT_NEAR(arm->localPosition().z, 3, 1e-4);
  EXPECT_NEAR(arm->localRotation().eulerAngles().y, 90, 1e-2);
  EXPECT_NEAR(tip->localScale().x, 1 + 2 * 0.25 / 0.45, 1e-4);
  EXPECT_EQ(events->calls, std::vector<std::string>{"open@7"});

  // A trigger with no transition out of this state waits.
  anim->setTrigger("Hit");
  frames(6);  // 0.35 s
  EXPECT_EQ(anim->currentState(), "Strike");
  EXPECT_EQ(events->calls, (std::vector<std::string>{"open@7", "close@19"}));

  // The end of the clip writes its last pose, then the default state's pose.
  frames(7);  // 0.4667 s: still playing
  EXPECT_EQ(anim->currentState(), "Strike");
  frame();  // 0.4833 s
  frame();  // 0.5 s: past the end
  EXPECT_EQ(anim->currentState(), "Rest");
  EXPECT_NEAR(tip->localScale().x, 3, 1e-4);  // no key in Rest: the clip's last pose stays
  EXPECT_NEAR(arm->localPosition().z, 0, 1e-5);
  EXPECT_NEAR(arm->localRotation().eulerAngles().y, 0, 1e-3);

  // The waiting trigger now starts the strike again; each event came once per play.
  frame();
  EXPECT_EQ(anim->currentState(), "Strike");
  EXPECT_FALSE(anim->isTriggerSet("Hit"));
  EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(ClipPlayer, AtTimeScaleZeroNothingMovesOrFires) {
  frame();
  anim->setTrigger("Hit");
  frames(10);
  const Vec3 pose = arm->localPosition();
  const double t = anim->stateTime();

  world.setTimeScale(0);
  anim->setBool("Swaying", true);
  frames(60);
  EXPECT_EQ(anim->currentState(), "Strike");
  EXPECT_EQ(anim->stateTime(), t);
  EXPECT_EQ(arm->localPosition(), pose);
  EXPECT_EQ(events->calls, std::vector<std::string>{"open@7"});

  // Held still at the very start too: a trigger set while time stands waits.
  world.setTimeScale(1);
  anim->setBool("Swaying", false);
  frames(30);
  ASSERT_EQ(anim->currentState(), "Rest");
  world.setTimeScale(0);
  anim->setTrigger("Hit");
  frames(30);
  EXPECT_EQ(anim->currentState(), "Rest");
  EXPECT_TRUE(anim->isTriggerSet("Hit"));
  world.setTimeScale(1);
  frame();
  EXPECT_EQ(anim->currentState(), "Strike");
}

TEST_F(ClipPlayer, ALoopingClipWrapsAndCallsItsEventsEveryTurn) {
  frame();
  anim->setBool("Swaying", true);
  frame();
  ASSERT_EQ(anim->currentState(), "Sway");
  EXPECT_NEAR(arm->localPosition().x, -1, 1e-5);

  frames(15);  // 0.25 s: the far key
  EXPECT_NEAR(arm->localPosition().x, 1, 1e-4);
  frames(30);  // 0.75 s: a quarter past the wrap is the far key again
  EXPECT_NEAR(anim->stateTime(), 0.25, 1e-6);
  EXPECT_NEAR(arm->localPosition().x, 1, 1e-4);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"sway@7", "sway@7"}));
  EXPECT_EQ(anim->currentState(), "Sway");
}

TEST_F(ClipPlayer, BooleansLeadInAndOutWithoutRestartingTheState) {
  frame();
  anim->setBool("Swaying", true);
  frames(10);
  ASSERT_EQ(anim->currentState(), "Sway");
  // Still true: the state plays on rather than starting over.
  anim->setBool("Swaying", true);
  frames(5);
  EXPECT_NEAR(anim->stateTime(), 14 / 60.0, 1e-9);

  // "from": "*" reaches Sway from the strike as well.
  anim->setBool("Swaying", false);
  frame();
  EXPECT_EQ(anim->currentState(), "Rest");
  anim->setTrigger("Hit");
  frame();
  anim->setBool("Swaying", true);
  frame();
  EXPECT_EQ(anim->currentState(), "Sway");
}

TEST_F(ClipPlayer, AControllerWithoutStatesOnlyRecordsItsParameters) {
  SceneObject& player = make("Player");
  Animator& a = player.addComponent<Animator>();
  SceneObject& child = make("Arm", &player);
  child.transform().setLocalPosition({1, 2, 3});
  a.setTrigger("Jump");
  frames(5);
  EXPECT_TRUE(a.isTriggerSet("Jump"));
  EXPECT_EQ(a.currentState(), "");
  EXPECT_EQ(child.transform().localPosition(), Vec3(1, 2, 3));
}

TEST_F(ClipPlayer, AStateMachineThatDoesNotHoldTogetherStopsTheLoad) {
  struct Case {
    const char* machine;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"states": [{"name": "A"}]})", "needs \"defaultState\""},
      {R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState: no state 'B'"},
      {R"({"defaultState": "A", "states": [{"name": "A"}, {"name": "A"}]})", "state 'A': a second state of that name"},
      {R"({"defaultState": "A", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "trigger": "T"}]})",
       "transition 0: to: no state 'C'"},
      {R"({"defaultState": "A", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "transition 0: give either \"trigger\" or \"bool\""},
      {R"({"defaultState": "A", "states": [{"name": "A", "clip": {"tracks": [{"path": "X", "position": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}]}}]})",
       "state 'A': clip: tracks 0: position: key 1: keys must be in time order"},
      {R"({"defaultState": "A", "states": [{"name": "A", "clip": {"length": 0.1, "events": [{"time": 0.3, "target": "T", "component": "EventLog", "method": "Open"}]}}]})",
       "state 'A': clip: length: expected seconds, at least the last key's or event's time"},
      {R"({"defaultState": "A", "states": [{"name": "A", "clip": {"events": [{"time": 0.3, "target": "T", "component": "EventLog", "method": "Note"}]}}]})",
       "state 'A': clip: event 0: 'EventLog.Note' needs an \"argument\": a text"},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"objects": [{"name": "T", "components": [{"type": "EventLog"}, {"type": "Animator", "stateMachine": )") +
                       c.machine + "}]}]}";
    std::string msg = "(loaded)";
    World other;
    try {
      SceneLoader::loadString(other, text, "anim.json");
    } catch (const SceneLoadError& e) {
      msg = e.what();
    }
    const std::string want = std::string("anim.json: T: Animator.stateMachine: ") + c.expected;
    EXPECT_EQ(msg.rfind(want, 0), 0u) << "got: " << msg << "\nexpected: " << want;
  }
}

}  // namespace
