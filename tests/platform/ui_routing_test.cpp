// Routing of pointer events: which element is topmost, who handles a press,
// press capture, pointer ids, and clicks by object path.
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui_test_scene.h"

using namespace plat;
using vctest::expectNear;
using vctest::UiPointerRecorder;

namespace vctest {
// Drives the UiSystem with presses, drags, releases and clicks, partly by direct calls and partly
// through whole input frames, and checks which element receives what. A point is first resolved to
// the topmost element, then to the nearest object at or above it that handles pointer moments.
// That object is captured under the pointer's id and gets the later drags and the release wherever
// they happen. Recorders on the elements keep the delivered events, so the tests compare both the
// order of the moments and their positions. Coordinates are screen pixels with y pointing up, laid
// out around the centre (640, 360).
PLAT_COMPONENT(UiPointerRecorder)
}

namespace {

// Handles only drags; enough to make its object a pointer target.
class DragOnly : public Component {
 public:
  PLAT_COMPONENT_BODY(DragOnly)
  int drags = 0;
  void onDrag(const PointerEvent&) override { ++drags; }
};
PLAT_COMPONENT(DragOnly)

// Overrides nothing of the pointer.
class FrameCounter : public Component {
 public:
  PLAT_COMPONENT_BODY(FrameCounter)
  int frames = 0;
  void onFrame() override { ++frames; }
};
PLAT_COMPONENT(FrameCounter)

constexpr Vec2 kCentre{640, 360};

// Every test starts with one enabled canvas named "UI" at sort order 0. Paths such as "UI/Stick"
// and the sort order comparisons below rely on that.
class UiRouting : public vctest::UiFixture {
 protected:
  SceneObject* canvas = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    canvas = &makeCanvas("UI").object();
  }
  // Turns a null hit into "(none)", so a miss can be compared as text and never dereferences a
  // null object.
  std::string hitName(Vec2 at) const {
    SceneObject* o = ui.raycast(at);
    return o ? o->name() : "(none)";
  }
};

// No canvas and no rectangle are involved here: the answer depends on the component's type.
// UiImage counts as no handler although it can block a press, because being hit and handling the
// event are separate questions.
TEST_F(UiRouting, OnlyComponentsThatOverridePointerMomentsCountAsHandlers) {
  SceneObject& o = make("O");
  EXPECT_TRUE(UiSystem::handlesPointer(o.addComponent<UiPointerRecorder>()));
  EXPECT_TRUE(UiSystem::handlesPointer(o.addComponent<DragOnly>()));
  EXPECT_TRUE(UiSystem::handlesPointer(o.addComponent<UiButton>()));
  EXPECT_TRUE(UiSystem::handlesPointer(o.addComponent<UiSlider>()));
  EXPECT_FALSE(UiSystem::handlesPointer(o.addComponent<FrameCounter>()));
  EXPECT_FALSE(UiSystem::handlesPointer(o.addComponent<UiImage>()));
  EXPECT_FALSE(UiSystem::handlesPointer(o.addComponent<UiRect>()));
}

// On x, A spans 540 to 740, B 590 to 790 and AChild 550 to 570. The probes at 715, 580 and 560
// therefore lie on both, on A alone, and on the child over A.
TEST_F(UiRouting, LaterSiblingsAndChildrenLieOverEarlierOnes) {
  auto& a = makeTarget("A", *canvas, {0, 0}, {200, 200});
  auto& b = makeTarget("B", *canvas, {50, 0}, {200, 200});
  auto& child = makeTarget("AChild", a.object(), {-80, 0}, {20, 20});

  EXPECT_EQ(hitName(kCentre + Vec2{75, 0}), "B");       // both A and B
  EXPECT_EQ(hitName(kCentre + Vec2{-60, 0}), "A");      // only A
  EXPECT_EQ(hitName(kCentre + Vec2{-80, 0}), "AChild");  // child over its parent
  EXPECT_EQ(hitName(kCentre + Vec2{0, 150}), "(none)");

  // A handles presses too and lies under this point, yet gets nothing: an event is not passed down
  // to covered siblings.
  ui.pointerDown(kCentre + Vec2{75, 0});
  ui.pointerUp(kCentre + Vec2{75, 0});
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(b.moments(), (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(child.received.empty());
}

// The canvases are created in the order UI (0), Overlay (5), Back (-1), so creation order alone
// would put Back on top.
TEST_F(UiRouting, HigherSortOrderCanvasLiesOnTopWhateverItsCreationOrder) {
  SceneObject& overlay = makeCanvas("Overlay", 5).object();
  SceneObject& back = makeCanvas("Back", -1).object();
  makeTarget("InOverlay", overlay, {0, 0}, {100, 100});
  makeTarget("InBack", back, {0, 0}, {100, 100});
  makeTarget("InUI", *canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hitName(kCentre), "InOverlay");

  // The new order counts from the next query on, with no rebuild step in between. The stack is now
  // Overlay -5, Back -1, UI 0.
  overlay.getComponent<Canvas>()->sortOrder = -5;
  EXPECT_EQ(hitName(kCentre), "InUI");
  // A switched-off canvas takes nothing.
  canvas->getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(hitName(kCentre), "InBack");

  // The draw list runs from back to front, the reverse of hit priority, and leaves out the
  // switched-off canvas together with its children.
  std::vector<std::string> order;
  for (SceneObject* o : ui.drawList()) order.push_back(o->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Overlay", "InOverlay", "Back", "InBack"}));
}

// Covers two separate switches: the active flag of an object, which also hides its children, and
// the enabled flag of a single component.
TEST_F(UiRouting, InactiveObjectsAndSwitchedOffComponentsAreSeenThrough) {
  makeTarget("Under", *canvas, {0, 0}, {100, 100});
  auto& over = makeTarget("Over", *canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hitName(kCentre), "Over");

  over.object().setActive(false);
  EXPECT_EQ(hitName(kCentre), "Under");

  over.object().setActive(true);
  // The object stays active here. With its one handler off, the rectangle has nothing left to take
  // the pointer.
  over.setEnabled(false);
  EXPECT_EQ(hitName(kCentre), "Under");

  // Under an inactive parent, the child is gone too.
  over.setEnabled(true);
  // Hidden comes after Over among the siblings, so its child would win the hit if the parent's
  // state were not considered.
  SceneObject& hidden = makeCentred("Hidden", *canvas, {0, 0}, {300, 300}).object();
  hidden.setActive(false);
  makeTarget("InHidden", hidden, {0, 0}, {100, 100});
  EXPECT_EQ(hitName(kCentre), "Over");

  // Drawing follows the same activity rule as hit testing: Hidden and InHidden are both absent.
  std::vector<std::string> drawn;
  for (SceneObject* o : ui.drawList()) drawn.push_back(o->name());
  EXPECT_EQ(drawn, (std::vector<std::string>{"UI", "Under", "Over"}));
}

// With sort order 10 and a rectangle over the whole screen, Bar would win each hit if its canvas
// were considered at all.
TEST_F(UiRouting, WorldSpaceCanvasesTakeNoPointerEvents) {
  auto& hud = makeTarget("Hud", *canvas, {0, 0}, {100, 100});
  Canvas& bars = makeCanvas("Bars", 10);
  bars.renderMode = CanvasRenderMode::WorldSpace;
  bars.referenceResolution = {4000, 4000};  // its plane covers any screen point
  makeTarget("Bar", bars.object(), {0, 0}, {4000, 4000});

  EXPECT_EQ(hitName(kCentre), "Hud");
  ui.pointerDown(kCentre);
  EXPECT_EQ(hud.moments(), (std::vector<std::string>{"down"}));
  // World-space content is kept out of this draw list as well as out of the hit test.
  for (SceneObject* o : ui.drawList()) EXPECT_NE(o->name(), "Bar");
}

// The sort order of 100 has no effect because this canvas sits below another one. Sibling order
// decides, so Later covers Nested and is drawn after it.
TEST_F(UiRouting, CanvasInsideAnotherKeepsItsPlaceInTheOuterOrder) {
  auto& nested = makeTarget("Nested", *canvas, {0, 0}, {100, 100});
  nested.object().addComponent<Canvas>().sortOrder = 100;
  makeTarget("Later", *canvas, {0, 0}, {100, 100});
  EXPECT_EQ(hitName(kCentre), "Later");
  std::vector<std::string> drawn;
  for (SceneObject* o : ui.drawList()) drawn.push_back(o->name());
  EXPECT_EQ(drawn, (std::vector<std::string>{"UI", "Nested", "Later"}));
}

// The four rectangles are stacked on the same spot in the order Under, Image, Label, Plain, so
// each flag change shows which one is now the topmost target.
TEST_F(UiRouting, OnlyRaycastTargetsBlockWhatLiesBelow) {
  auto& under = makeTarget("Under", *canvas, {0, 0}, {100, 100});
  UiImage& image = makeCentred("Image", *canvas, {0, 0}, {100, 100}).object().addComponent<UiImage>();
  UiText& label = makeCentred("Label", *canvas, {0, 0}, {100, 100}).object().addComponent<UiText>();
  makeCentred("Plain", *canvas, {0, 0}, {100, 100});  // a bare rectangle takes nothing

  // Texts are not targets by default; images are.
  EXPECT_EQ(hitName(kCentre), "Image");
  image.raycastTarget = false;
  EXPECT_EQ(hitName(kCentre), "Under");
  label.raycastTarget = true;
  EXPECT_EQ(hitName(kCentre), "Label");
  label.setEnabled(false);
  EXPECT_EQ(hitName(kCentre), "Under");

  // An image over a handler swallows the press: nobody above it handles it.
  image.raycastTarget = true;
  // Label is off by now, so Image is hit. The search for a handler climbs from Image to its
  // parents and never goes sideways to Under; the canvas handles nothing, so the press has no
  // target.
  ui.pointerDown(kCentre);
  ui.pointerUp(kCentre);
  EXPECT_TRUE(under.received.empty());
  EXPECT_EQ(ui.pressTargetAt(kCentre), nullptr);
}

// The hit and the receiver differ here. The search climbs Icon, Group, Panel and stops at the
// first object with a handling component.
TEST_F(UiRouting, PressOnAnImageGoesToTheNearestHandlingParent) {
  SceneObject& panel = makeCentred("Panel", *canvas, {0, 0}, {400, 400}).object();
  auto& handler = panel.addComponent<UiPointerRecorder>();
  SceneObject& group = makeCentred("Group", panel, {0, 0}, {200, 200}).object();
  makeCentred("Icon", group, {0, 0}, {50, 50}).object().addComponent<UiImage>();

  EXPECT_EQ(hitName(kCentre), "Icon");
  EXPECT_EQ(ui.pressTargetAt(kCentre), &panel);
  ui.pointerDown(kCentre);
  ASSERT_EQ(handler.moments(), (std::vector<std::string>{"down"}));
  // The event names the object found by the climb, Panel, and not the Icon under the pointer. An
  // element can thus compare hoveredTarget with itself even when a child was hit.
  EXPECT_EQ(handler.received[0].event.hoveredTarget, &panel);

  // A handler in between takes it instead.
  ui.pointerUp(kCentre);
  // Ends Panel's capture before Group becomes a handler, so that the next press is resolved
  // afresh.
  auto& nearer = group.addComponent<DragOnly>();
  EXPECT_EQ(ui.pressTargetAt(kCentre), &group);
  ui.pointerDown(kCentre);
  ui.pointerDrag(kCentre + Vec2{3, 0});
  EXPECT_EQ(nearer.drags, 1);
  // DragOnly does not override the press moment, yet its object captured the press. Panel
  // therefore saw neither the second press nor the drag.
  EXPECT_EQ(handler.moments(), (std::vector<std::string>{"down", "up"}));
}

// Positions are (540, 370) on A, (740, 360) on B and (5, 5) outside. The press lies 10 pixels off
// A's centre, so reporting the centre as the press position would fail.
TEST_F(UiRouting, PressedElementKeepsThePointerUntilRelease) {
  auto& a = makeTarget("A", *canvas, {-100, 0}, {100, 100});
  auto& b = makeTarget("B", *canvas, {100, 0}, {100, 100});
  const Vec2 onA = kCentre + Vec2{-100, 10}, onB = kCentre + Vec2{100, 0}, outside{5, 5};

  ui.pointerDown(onA);
  ui.pointerDrag(onB);
  ui.pointerDrag(outside);
  ui.pointerUp(onB);

  EXPECT_TRUE(b.received.empty());
  ASSERT_EQ(a.moments(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
  const auto& r = a.received;
  expectNear(r[0].event.position, onA);
  expectNear(r[0].event.delta, {0, 0});
  expectNear(r[1].event.position, onB);
  // Each delta is measured from the previous event of the pointer, not from the press: (200, -10)
  // here, then (-735, -355), then (735, 355) on release.
  expectNear(r[1].event.delta, onB - onA);
  expectNear(r[2].event.delta, outside - onB);
  expectNear(r[3].event.position, onB);
  expectNear(r[3].event.delta, onB - outside);
  // A tolerance of 0 demands that the press position is carried through each later event
  // unchanged.
  for (const auto& e : r) expectNear(e.event.pressPosition, onA, 0, e.moment);
  // Where the pointer is now, for elements that care.
  EXPECT_EQ(r[0].event.hoveredTarget, &a.object());
  EXPECT_EQ(r[1].event.hoveredTarget, &b.object());
  EXPECT_EQ(r[2].event.hoveredTarget, nullptr);

  // Released: further drags go nowhere.
  ui.pointerDrag(onA);
  // The release ended the capture, so this drag is dropped even though it is over A again.
  EXPECT_EQ(a.received.size(), 4u);
  EXPECT_EQ(ui.capturedBy(0), nullptr);
}

// Each id has a capture of its own. The two pointers swap places while held, which would mix up
// the recorders if capture were shared or looked up by position.
TEST_F(UiRouting, PointersAreCapturedIndependentlyById) {
  auto& a = makeTarget("A", *canvas, {-100, 0}, {100, 100});
  auto& b = makeTarget("B", *canvas, {100, 0}, {100, 100});
  const Vec2 onA = kCentre + Vec2{-100, 0}, onB = kCentre + Vec2{100, 0};

  ui.pointerDown(onA, 1);
  ui.pointerDown(onB, 2);
  EXPECT_EQ(ui.capturedBy(1), &a.object());
  EXPECT_EQ(ui.capturedBy(2), &b.object());
  ui.pointerDrag(onB, 1);
  ui.pointerDrag(onA, 2);
  ui.pointerUp(onA, 1);

  EXPECT_EQ(a.moments(), (std::vector<std::string>{"down", "drag", "up"}));
  EXPECT_EQ(b.moments(), (std::vector<std::string>{"down", "drag"}));
  for (const auto& e : a.received) EXPECT_EQ(e.event.pointerId, 1);
  for (const auto& e : b.received) EXPECT_EQ(e.event.pointerId, 2);
  // Releasing pointer 1 must not disturb what pointer 2 holds.
  EXPECT_EQ(ui.capturedBy(2), &b.object());
}

TEST_F(UiRouting, SecondPressOfAHeldPointerReleasesTheFirstAndStrayMovesAreIgnored) {
  auto& a = makeTarget("A", *canvas, {-100, 0}, {100, 100});
  auto& b = makeTarget("B", *canvas, {100, 0}, {100, 100});
  const Vec2 onB = kCentre + Vec2{100, 0};

  // A drag or release without a preceding press has no captured element. It is dropped and not
  // given to whatever lies under the pointer.
  ui.pointerDrag(onB);  // never pressed
  ui.pointerUp(onB);
  EXPECT_TRUE(b.received.empty());

  ui.pointerDown(kCentre + Vec2{-100, 0});
  // Pointer 0 is still held by A. The system closes that press first, so A gets its "up" and is
  // not left pressed, and only then does B get "down".
  ui.pointerDown(onB);
  ASSERT_EQ(a.moments(), (std::vector<std::string>{"down", "up"}));
  // The release made up for A carries the position of the new press, since no real release took
  // place.
  expectNear(a.received[1].event.position, onB);
  EXPECT_EQ(b.moments(), (std::vector<std::string>{"down"}));
}

// Capture belongs to the object, and delivery goes to its components one by one. Here two of the
// three are enabled, and DragOnly hears the drag although the press meant nothing to it.
TEST_F(UiRouting, EveryEnabledComponentOfTheTargetReceivesTheEvent) {
  SceneObject& o = makeCentred("O", *canvas, {0, 0}, {100, 100}).object();
  auto& first = o.addComponent<UiPointerRecorder>();
  auto& off = o.addComponent<UiPointerRecorder>();
  auto& drags = o.addComponent<DragOnly>();
  off.setEnabled(false);

  ui.pointerDown(kCentre);
  ui.pointerDrag(kCentre + Vec2{1, 1});
  ui.pointerUp(kCentre);
  EXPECT_EQ(first.moments(), (std::vector<std::string>{"down", "drag", "up"}));
  EXPECT_TRUE(off.received.empty());
  EXPECT_EQ(drags.drags, 1);
}

// A captured object can be deactivated or removed between press and release. Later events must
// then reach nothing.
TEST_F(UiRouting, CapturedTargetThatGoesAwayStopsReceiving) {
  auto& a = makeTarget("A", *canvas, {0, 0}, {100, 100});
  ui.pointerDown(kCentre);
  a.object().setActive(false);
  ui.pointerDrag(kCentre + Vec2{5, 0});
  EXPECT_EQ(a.moments(), (std::vector<std::string>{"down"}));

  a.object().setActive(true);
  world.remove(a.object());
  // After this frame the test asks only the UiSystem and leaves `a` alone, because the object it
  // belonged to has been removed.
  frame();  // removal takes effect
  ui.pointerDrag(kCentre);
  ui.pointerUp(kCentre);
  EXPECT_EQ(ui.capturedBy(0), nullptr);
}

// One frame can hold a whole gesture. Its events are delivered one by one in the order they were
// added, without merging the drag into the release.
TEST_F(UiRouting, FramePointerEventsAreRoutedBeforeTheFrameCalls) {
  auto& a = makeTarget("A", *canvas, {0, 0}, {100, 100});
  frame(InputFrame{}
            .add(InputEvent::pointerDown(640, 360))
            .add(InputEvent::pointerDrag(700, 300))
            .add(InputEvent::pointerUp(700, 300)));
  ASSERT_EQ(a.moments(), (std::vector<std::string>{"down", "drag", "up"}));
  expectNear(a.received[1].event.position, {700, 300});
  EXPECT_EQ(a.received[1].event.pointerId, 0);
  // The next frame has no events of its own.
  frame();
  EXPECT_EQ(a.received.size(), 3u);
}

// Stick is centred at (340, 360) and Fire at (940, 360), each 200 pixels wide, so the two do not
// overlap.
TEST_F(UiRouting, TwoFingersOfOneFrameHoldTwoElementsApart) {
  // A steering stick on the left, a fire button on the right, both held.
  auto& stick = makeTarget("Stick", *canvas, {-300, 0}, {200, 200});
  auto& fire = makeTarget("Fire", *canvas, {300, 0}, {200, 200});
  const Vec2 onStick = kCentre + Vec2{-300, 0}, onFire = kCentre + Vec2{300, 0};

  frame(InputFrame{}.add(InputEvent::pointerDown(onStick.x, onStick.y, 1))
            .add(InputEvent::pointerDown(onFire.x, onFire.y, 2)));
  EXPECT_EQ(ui.capturedBy(1), &stick.object());
  EXPECT_EQ(ui.capturedBy(2), &fire.object());

  // The steering finger slides, even across the fire button: only the stick hears it.
  frame(InputFrame{}.add(InputEvent::pointerDrag(onStick.x + 40, onStick.y, 1))
            .add(InputEvent::pointerDrag(onFire.x, onFire.y, 1)));
  // The second drag ended exactly on Fire's centre, but capture decides the receiver and Fire's
  // list stays as it was.
  EXPECT_EQ(stick.moments(), (std::vector<std::string>{"down", "drag", "drag"}));
  EXPECT_EQ(fire.moments(), (std::vector<std::string>{"down"}));

  // Lifting the steering finger leaves fire held; its finger still moves from where it was.
  frame(InputFrame{}.add(InputEvent::pointerUp(onFire.x, onFire.y, 1)));
  EXPECT_EQ(ui.capturedBy(1), nullptr);
  EXPECT_EQ(ui.capturedBy(2), &fire.object());
  frame(InputFrame{}.add(InputEvent::pointerDrag(onFire.x + 5, onFire.y - 5, 2)));
  ASSERT_EQ(fire.moments(), (std::vector<std::string>{"down", "drag"}));
  // Measured from Fire's own press at (940, 360) to (945, 355). The steering finger's moves must
  // not change the last position kept for pointer 2.
  expectNear(fire.received[1].event.delta, {5, -5});
  expectNear(fire.received[1].event.pressPosition, onFire);
  ASSERT_EQ(stick.moments(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
  expectNear(stick.received[3].event.pressPosition, onStick);
  // The finger was lifted at the point of its last drag, so the release carries no movement.
  expectNear(stick.received[3].event.delta, {0, 0});
  // These id checks have to come before the mouse press and the click below, which add events with
  // other ids to Stick.
  for (const auto& e : stick.received) EXPECT_EQ(e.event.pointerId, 1) << e.moment;
  for (const auto& e : fire.received) EXPECT_EQ(e.event.pointerId, 2) << e.moment;

  // The mouse (pointer 0) is yet another pointer, and a click by path leaves fire held.
  frame(InputFrame{}.add(InputEvent::pointerDown(onStick.x, onStick.y)).add(InputEvent::click("UI/Stick")));
  // The click presses and releases Stick under an id of its own, so the mouse capture on the same
  // element survives it.
  EXPECT_EQ(ui.capturedBy(0), &stick.object());
  EXPECT_EQ(ui.capturedBy(2), &fire.object());
  EXPECT_EQ(fire.moments(), (std::vector<std::string>{"down", "drag"}));
}

// Covers events arriving through an input frame. The id used for clicks by path is refused there,
// and -7 shows that the rule covers other negative ids too.
TEST_F(UiRouting, InputEventsWithANegativePointerIdAreDropped) {
  auto& a = makeTarget("A", *canvas, {0, 0}, {100, 100});
  frame(InputFrame{}.add(InputEvent::pointerDown(640, 360, UiSystem::kClickPointer)));
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(ui.capturedBy(UiSystem::kClickPointer), nullptr);
  frame(InputFrame{}.add(InputEvent::pointerDown(640, 360, -7)).add(InputEvent::pointerUp(640, 360, -7)));
  EXPECT_TRUE(a.received.empty());
}

// Ignoring the rotation would put the centre at (340, 335), outside the turned button, and the
// recorder would stay empty.
TEST_F(UiRouting, ClickByPathPressesAndReleasesAtTheRectangleCentre) {
  SceneObject& panel = makeCentred("Panel", *canvas, {-200, 100}, {300, 300}).object();
  UiRect& button = makeRect("Button", panel, {0, 0}, {0, 0}, {100, 50});
  button.setRotation(90);  // pivot at its bottom-left: the centre swings left
  // Turned, the button covers x 240 to 290, just left of Panel. It can still be hit, so a parent's
  // rectangle does not clip its children here.
  auto& rec = button.object().addComponent<UiPointerRecorder>();

  // Panel spans (290, 310)-(590, 610); the button's pivot sits at (290, 310)
  // and its local centre (50, 25) turns to (-25, 50).
  const Vec2 centre{265, 360};
  expectNear(UiSystem::screenCenterOf(button), centre);

  frame(InputFrame{}.add(InputEvent::click("UI/Panel/Button")));
  ASSERT_EQ(rec.moments(), (std::vector<std::string>{"down", "up"}));
  for (const auto& e : rec.received) {
    expectNear(e.event.position, centre, 1e-3f, e.moment);
    // Events from a click by path carry the reserved id, which lets a receiver tell them from a
    // mouse or a finger.
    EXPECT_EQ(e.event.pointerId, UiSystem::kClickPointer);
  }
  EXPECT_EQ(logs.count(LogLevel::warning), 0u);
}

// A click by path acts like a real press at that spot: the path supplies the position, and the hit
// test still picks the receiver.
TEST_F(UiRouting, ClickGoesToWhateverLiesTopmostAtTheCentre) {
  auto& covered = makeTarget("Covered", *canvas, {0, 0}, {100, 100});
  auto& cover = makeTarget("Cover", *canvas, {0, 0}, {200, 200});
  // True means that the path led to an element that could be clicked, not that this element
  // received the click.
  EXPECT_TRUE(ui.click("UI/Covered"));
  EXPECT_TRUE(covered.received.empty());
  EXPECT_EQ(cover.moments(), (std::vector<std::string>{"down", "up"}));

  // A click leaves a held pointer alone.
  ui.pointerDown(kCentre);
  ui.click("UI/Cover");
  EXPECT_EQ(ui.capturedBy(0), &cover.object());
}

// A is larger than the screen, so a press sent to any fallback point on it would show up in its
// recorder.
TEST_F(UiRouting, ClickOnAnUnknownPathOrAnObjectWithoutRectIsWarned) {
  auto& a = makeTarget("A", *canvas, {0, 0}, {2000, 2000});
  // Loose exists but has no UiRect and therefore no centre to press. It is refused like a path
  // that leads nowhere.
  make("Loose", canvas);
  frame(InputFrame{}.add(InputEvent::click("UI/Missing")).add(InputEvent::click("UI/Loose")));
  EXPECT_TRUE(a.received.empty());
  // Each warning has to contain the path that failed and appear exactly once.
  EXPECT_EQ(logs.count(LogLevel::warning, "UI/Missing"), 1u);
  EXPECT_EQ(logs.count(LogLevel::warning, "UI/Loose"), 1u);
  EXPECT_FALSE(ui.click("Nowhere"));
}

}  // namespace
