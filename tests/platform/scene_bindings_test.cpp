// Scene bindings that carry one constant argument: each parameter type reaches
// the operation, clones rebind references to their own objects, and a binding
// that does not fit its operation stops the load naming where and why.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/events.h"
#include "platform/scene_file.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Loads small scenes whose event list holds one or two listeners written as JSON, invokes the list
// and checks what the called operation stored in its component. A listener that should be accepted
// goes through load, one that should be refused through loadError, and both wrap it with
// sceneWith. Loading only binds: an operation runs when onEvent is invoked, so a test loads, then
// invokes, then reads the fields. The loops run their cases in one world, so it has to be empty
// again before the next case loads.
struct Armour : Component {
  PLAT_COMPONENT_BODY(Armour)
  float rating = 3;
};
PLAT_COMPONENT(Armour)

// Records what each operation received.
struct Receiver : Component {
  PLAT_COMPONENT_BODY(Receiver)
  static void describe(TypeBuilder<Receiver>& t) {
    // The names given here are the ones scene text uses: onEvent as a field key, the rest as a
    // listener's "method". The parameter type of each operation decides which argument it accepts,
    // so Damage takes 30 and 12.5 alike while SetCount refuses 2.5.
    t.field("onEvent", &Receiver::onEvent)
        .method("Ping", &Receiver::Ping)
        .method("SetOn", &Receiver::SetOn)
        .method("SetCount", &Receiver::SetCount)
        .method("Damage", &Receiver::Damage)
        .method("Say", &Receiver::Say)
        .method("Look", &Receiver::Look)
        .method("Follow", &Receiver::Follow)
        .method("Wear", &Receiver::Wear)
        // A callable with a parameter binds the same way as a member function.
        .method("Scale", [](Receiver& r, double f) { r.number = f * 2; });
  }
  EventList onEvent;
  int pings = 0;
  bool on = false;
  int count = 0;
  // Written by both Damage and Scale. A double holds every float value exactly, so 12.5 sent
  // through Damage can be compared with ==.
  double number = 0;
  std::string text;
  Ref<SceneObject> looked;
  Ref<Transform> followed;
  Ref<Armour> worn;
  void Ping() { ++pings; }
  void SetOn(bool v) { on = v; }
  void SetCount(int v) { count = v; }
  void Damage(float v) { number = v; }
  void Say(const std::string& v) { text = v; }
  void Look(Ref<SceneObject> o) { looked = o; }
  void Follow(Ref<Transform> t) { followed = t; }
  void Wear(Ref<Armour> a) { worn = a; }
};
PLAT_COMPONENT(Receiver)

class SceneBindings : public vctest::WorldFixture {
 protected:
  // A scene whose "Hub" carries a Receiver whose event list holds `listener`,
  // next to "Gear" (with Armour) and "Bare" (without).
  std::string sceneWith(const std::string& listener) {
    // The listener is pasted in unescaped as the only element of onEvent, so it must be one
    // complete JSON object. That is also why the refusals speak of listener 0.
    return R"({"objects": [
      {"name": "Gear", "components": [{"type": "Armour"}]},
      {"name": "Bare"},
      {"name": "Hub", "components": [{"type": "Receiver", "onEvent": [)" +
           listener + R"(]}]}]})";
  }
  Receiver& load(const std::string& listener) {
    SceneLoader::loadString(world, sceneWith(listener), "bind.json");
    // Dereferenced without a check, since sceneWith always supplies a Hub with a Receiver. The
    // reference is good only until that object is removed.
    return *world.findObject("Hub")->getComponent<Receiver>();
  }
  std::string loadError(const std::string& listener) {
    return vctest::loadErrorOf(world, sceneWith(listener), "bind.json");
  }
};

std::string call(const std::string& method, const std::string& argument) {
  // The argument is raw JSON, so a text must bring its own quotes: 30 arrives as a number, "30"
  // with its quotes as a string. An empty argument leaves the key out altogether, which is not the
  // same as passing null.
  return R"({"target": "Hub", "component": "Receiver", "method": ")" + method + "\"" +
         (argument.empty() ? "" : ", \"argument\": " + argument) + "}";
}

TEST_F(SceneBindings, EachArgumentTypeReachesItsOperation) {
  struct Case {
    const char* method;
    const char* argument;
    std::function<bool(const Receiver&, World&)> received;
  };
  // The expected values differ from the fields' defaults, so a call that never arrives fails its
  // case; Follow with null is the exception, as followed starts out empty. Scale turns 1.25 into
  // 2.5, which shows that the callable itself ran.
  const Case cases[] = {
      {"Ping", "", [](const Receiver& r, World&) { return r.pings == 1; }},
      {"SetOn", "true", [](const Receiver& r, World&) { return r.on; }},
      {"SetCount", "-7", [](const Receiver& r, World&) { return r.count == -7; }},
      {"Damage", "30", [](const Receiver& r, World&) { return r.number == 30; }},
      {"Damage", "12.5", [](const Receiver& r, World&) { return r.number == 12.5; }},
      {"Scale", "1.25", [](const Receiver& r, World&) { return r.number == 2.5; }},
      {"Say", R"("SCORPION")", [](const Receiver& r, World&) { return r.text == "SCORPION"; }},
      {"Look", R"("Bare")", [](const Receiver& r, World& w) { return r.looked.get() == w.findObject("Bare"); }},
      {"Follow", R"("Gear")",
       [](const Receiver& r, World& w) { return r.followed.get() == &w.findObject("Gear")->transform(); }},
      {"Follow", "null", [](const Receiver& r, World&) { return !r.followed; }},
      {"Wear", R"("Gear")",
       [](const Receiver& r, World& w) { return r.worn.get() == w.findObject("Gear")->getComponent<Armour>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.argument);
    Receiver& r = load(call(c.method, c.argument));
    // Nothing is called while loading; the event calls it.
    EXPECT_EQ(r.pings + r.count, 0);
    r.onEvent.invoke();
    EXPECT_TRUE(c.received(r, world));
    // Empties the world for the next case, where a leftover Hub could be the one that findObject
    // returns. The root list is copied first because removal changes the list being walked.
    for (SceneObject* o : std::vector<SceneObject*>(world.roots())) world.removeImmediately(*o);
  }
}

TEST_F(SceneBindings, AReferenceArgumentThatIsRemovedArrivesEmpty) {
  Receiver& r = load(call("Follow", R"("Gear")"));
  world.remove(*world.findObject("Gear"));
  frame();
  // Puts a live reference into the field first. If the call were skipped, Hub's transform would
  // still be there, so an empty field proves that the call was made and passed an empty reference.
  r.followed = world.findObject("Hub")->transform().ref();
  r.onEvent.invoke();
  EXPECT_FALSE(r.followed);
}

TEST_F(SceneBindings, AClonePassesItsOwnObjectsAndKeepsOutsideOnes) {
  SceneLoader::loadString(world, R"({"objects": [{"name": "Sun"},
    {"name": "Car", "components": [{"type": "Receiver", "onEvent": [
        {"target": "Car", "component": "Receiver", "method": "Follow", "argument": "Car/Camera"},
        {"target": "Car", "component": "Receiver", "method": "Look", "argument": "Sun"}]}],
     "children": [{"name": "Camera"}]}]})",
                          "clone.json");
  SceneObject& copy = world.clone(*world.findObject("Car"), {5, 0, 0}, Quat());
  Receiver& r = *copy.getComponent<Receiver>();
  r.onEvent.invoke();
  // The camera is looked up beneath the copy, because the path Car/Camera leads to the original's
  // child.
  EXPECT_EQ(r.followed.get(), &copy.transform().find("Camera")->object().transform());
  EXPECT_NE(r.followed.get(), &world.findObject("Car/Camera")->transform());
  // Sun lies outside the cloned subtree and has no counterpart in it, so the copy keeps the
  // original target.
  EXPECT_EQ(r.looked.get(), world.findObject("Sun"));
  // The dump writes the argument back as the scene would.
  Json dumped;
  FieldTraits<EventList>::dump(world.findObject("Car")->getComponent<Receiver>()->onEvent, dumped);
  EXPECT_EQ(dumped[0]["argument"], "Car/Camera");
  EXPECT_EQ(dumped[1]["argument"], "Sun");
}

TEST_F(SceneBindings, ABindingThatDoesNotFitItsOperationStopsTheLoad) {
  struct Case {
    // Owns its text, because call returns a temporary that a plain pointer would outlive.
    std::string listener;
    const char* expected;
  };
  const std::string at = "bind.json: Hub: Receiver.onEvent: ";
  // Types are matched without conversion: 1 is no bool, 2.5 no integer and a quoted "30" no float.
  // The two references that cannot be resolved, Nowhere and Bare, are named by their own text
  // instead of by a listener number.
  const Case cases[] = {
      {call("Damage", ""), "listener 0: 'Receiver.Damage' needs an \"argument\": a float"},
      {call("Ping", "1"), "listener 0: 'Receiver.Ping' takes no argument"},
      {call("SetOn", "1"), "listener 0: 'Receiver.SetOn' argument: expected a bool"},
      {call("SetCount", "2.5"), "listener 0: 'Receiver.SetCount' argument: expected an integer"},
      {call("Damage", R"("30")"), "listener 0: 'Receiver.Damage' argument: expected a float"},
      {call("Say", "3"), "listener 0: 'Receiver.Say' argument: expected a text"},
      {call("Look", "3"), "listener 0: 'Receiver.Look' argument: expected an object reference"},
      {call("Follow", R"("Nowhere")"), "reference 'Nowhere' names no object"},
      {call("Wear", R"("Bare")"), "reference 'Bare': argument: the object has no Armour"},
      {R"({"target": "Hub", "component": "Receiver", "method": "Damage", "argument": 1, "value": 2})",
       "listener 0: unknown key 'value'"},
  };
  for (const Case& c : cases) {
    std::string msg = loadError(c.listener);
    // rfind from position 0 gives 0 only when the message starts with the expected text, so
    // further detail after it is allowed.
    EXPECT_EQ(msg.rfind(at + c.expected, 0), 0u) << "got: " << msg << "\nexpected: " << at << c.expected;
    EXPECT_TRUE(world.roots().empty()) << c.listener;
  }
}

}  // namespace
