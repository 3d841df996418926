// Pointer moments bound to operations by name in a scene file.
#include <string>
#include <vector>

#include "platform/scene_file.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

using namespace plat;

namespace {

// Loads a scene whose pad names three operations of a listener object, then plays pointer input
// through whole frames and compares the names the listener collected. The names given to the type
// builder are the strings the scene's bindings refer to, so the two must match exactly. Control
// runs from an input frame to the UiSystem, to the pad's UiPointerEvents component, and through
// its bindings to the lambda that appends to the shared list.
struct PointerListener : Component {
  PLAT_COMPONENT_BODY(PointerListener)
  static void describe(TypeBuilder<PointerListener>& t) {
    t.method("Down", [](PointerListener& l) { l.seen.push_back("down"); })
        .method("Drag", [](PointerListener& l) { l.seen.push_back("drag"); })
        .method("Up", [](PointerListener& l) { l.seen.push_back("up"); });
  }
  std::vector<std::string> seen;
};
PLAT_COMPONENT(PointerListener)

class BoundPointerEvents : public vctest::WorldFixture {
 protected:
  // The world takes ownership of the system and hands back a reference. The initializer can use
  // `world` because the base fixture is constructed before this member.
  UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));
};

}  // namespace

TEST_F(BoundPointerEvents, PressDragAndReleaseCallTheBoundOperationsInOrder) {
  SceneLoader::loadString(world, R"({"objects": [
    {"name": "Listener", "components": [{"type": "PointerListener"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pad", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
        {"type": "UiPointerEvents",
         "onPointerDown": [{"target": "Listener", "component": "PointerListener", "method": "Down"}],
         "onDrag": [{"target": "Listener", "component": "PointerListener", "method": "Drag"}],
         "onPointerUp": [{"target": "Listener", "component": "PointerListener", "method": "Up"}]}]}]}]})",
                          "pad.json");
  auto* listener = world.findObject("Listener")->getComponent<PointerListener>();

  // At one unit per pixel the pad spans 100 to 300 on both axes, so (150, 150) hits it while (20,
  // 20) and (600, 500) do not.
  InputFrame press, drag, release, outside;
  outside.add(InputEvent::pointerDown(20, 20));  // misses the pad
  outside.add(InputEvent::pointerUp(20, 20));
  press.add(InputEvent::pointerDown(150, 150));
  drag.add(InputEvent::pointerDrag(600, 500));  // the press keeps the drag
  release.add(InputEvent::pointerUp(600, 500));
  // The missing press goes first, so anything it wrongly delivered would stand ahead of "down" in
  // the exact comparison below.
  frame(outside);
  frame(press);
  frame(drag);
  frame(release);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"down", "drag", "up"}));
}
